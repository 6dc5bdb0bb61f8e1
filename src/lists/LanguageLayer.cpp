#include "LanguageLayer.h"

#include "CaptionElements.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SysIni.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QObject>

#include <optional>
#include <vector>

namespace mdlReg {

namespace {

bool IsOne(const QVariant& flag) { return flag.toDouble() == 1; }

// Runs one step; a field the table lacks (error 3265) skips the step, any
// other error goes on to the caller.
template <typename Step>
void SkippingMissingFields(Step step) {
    try {
        step();
    } catch (const platform::AppError& e) {
        if (e.Number() != platform::errnum::ItemNotFound)
            throw;
    }
}

[[noreturn]] void RaiseDatabaseError(platform::db::DbGate11& db) {
    throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
}

int NewID(platform::db::DbGate11& db, const QString& table) {
    const std::optional<int> id = mdlIndex::GetNewID(&db, table, QStringLiteral("ID"));
    if (!id)
        RaiseDatabaseError(db);
    return *id;
}

platform::db::DbGate11* OpenLanguageDb() {
    platform::db::DbGate11* db = core::gDbLan.get();
    if (!db || (!db->IsOpen() && !db->OpenDB()))
        return nullptr;
    return db;
}

// The stored form of the code: found, or made when recording; none when
// applying to an object that was never recorded.
std::optional<int> StoredForm(platform::db::DbGate11& db, QObject& obj, const QString& code, const QString& name,
                              bool applyCaptions) {
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select * From FrmList Where Code = ?"), {code});
    if (!rs)
        RaiseDatabaseError(db);
    if (rs->Eof()) {
        if (applyCaptions)
            return std::nullopt;
        const int id = NewID(db, QStringLiteral("FrmList"));
        rs->AddNew();
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ID"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("OrderNo"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Code"), code); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), name); });
        rs->Update();
        return id;
    }
    // The bill editor's stored form follows its latest caption.
    if (!applyCaptions && obj.inherits("dlgOrder")) {
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), name); });
        rs->Update();
    }
    return core::IntegerOf(rs->Value(QStringLiteral("ID")));
}

} // namespace

void SetLanCtrl(QObject& obj, const QString& code, const QString& name) {
    if (IsOne(core::gLanDebug) && IsOne(core::gLanKind))
        SerialLan(obj, code, name, false);
    if (IsOne(core::gLanMul) && IsOne(core::gLanKind))
        SerialLan(obj, code, name, true);
}

void SerialLan(QObject& obj, const QString& code, const QString& name, bool applyCaptions) {
    try {
        platform::db::DbGate11* db = OpenLanguageDb();
        if (!db)
            return;
        const std::optional<int> formID = StoredForm(*db, obj, code, name, applyCaptions);
        if (formID)
            SerialLanCtrl(obj, *formID, applyCaptions);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("SerialLan"), QString(), core::CurrentError().Description);
    }
}

void SerialLanCtrl(QObject& obj, int formID, bool applyCaptions) {
    std::vector<lists::CaptionElement> elements;
    // The walk reports nothing: a window whose elements cannot be listed keeps its own captions.
    core::PassOver([&] { elements = lists::CaptionElementsOf(obj, formID); });
    if (!applyCaptions) {
        for (const lists::CaptionElement& element : elements)
            // An element that cannot be recorded is left out; the rest are recorded.
            core::PassOver([&] { SetLanCtrlCaption(formID, element.key, element.text, element.title); });
        return;
    }
    QHash<QString, QString> captions;
    // Captions that cannot be read apply nothing: the window keeps its own texts.
    core::PassOver([&] { captions = GetLanCaptions(formID); });
    const bool marking = IsOne(core::gLanDebug);
    for (const lists::CaptionElement& element : elements) {
        const auto found = captions.constFind(element.key);
        if (found == captions.constEnd())
            continue;
        // An element that refuses its caption keeps its own text.
        core::PassOver([&] { element.write(marking ? *found + element.debugMarker : *found); });
    }
}

void SetLanCtrlCaption(int formID, const QString& key, const QString& text, const QString& title) {
    const QString sql = QStringLiteral("Select * From FrmDetail Where Code = ? And ObjID = ?");
    try {
        platform::db::DbGate11* db = OpenLanguageDb();
        if (!db)
            return;
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, {key, formID});
        if (!rs)
            RaiseDatabaseError(*db);
        if (!rs->Eof())
            return; // recorded texts are never changed
        const int id = NewID(*db, QStringLiteral("FrmDetail"));
        rs->AddNew();
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ID"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ObjID"), formID); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Code"), key); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), text); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Caption"), text); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Title"), title); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("OrderNo"), id); });
        rs->Update();
    } catch (...) {
        // The log names the element: the look-up as it reads with its values.
        const QString context = QStringLiteral("Select * From FrmDetail Where Code='") + key +
                                QStringLiteral("' And ObjID=") + QString::number(formID);
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("SetLanCtrlCaption"), context,
                               core::CurrentError().Description);
    }
}

QHash<QString, QString> GetLanCaptions(int formID) {
    QHash<QString, QString> captions;
    platform::db::DbGate11* db = OpenLanguageDb();
    if (!db)
        return captions;
    const platform::db::RecordsetPtr rs =
        db->OpenRsParams(QStringLiteral("Select * From FrmDetail Where  ObjID = ?"), {formID});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Value(QStringLiteral("Code")).toString();
        if (!captions.contains(code))
            captions.insert(code, rs->Value(QStringLiteral("Title")).toString());
    }
    return captions;
}

} // namespace mdlReg
