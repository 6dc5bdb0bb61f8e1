#include "LanguageLayer.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SysIni.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include <optional>
#include <vector>

namespace mdlReg {

namespace {

enum class Mode { Record, Apply };

// One caption of a window: the window itself or one of its labels, check
// boxes, buttons and frames, keyed by its name.
struct Element {
    QWidget* widget;
    bool isWindow;
    QString key;
};

bool IsOne(const QVariant& flag) { return flag.toDouble() == 1; }

bool IsCaptionControl(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QGroupBox*>(&widget);
}

std::vector<Element> ElementsOf(QWidget& window) {
    std::vector<Element> elements{{&window, true, window.objectName()}};
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (IsCaptionControl(*child))
            elements.push_back({child, false, child->objectName()});
    }
    return elements;
}

QString TextOf(const Element& element) {
    if (element.isWindow)
        return element.widget->windowTitle();
    if (auto* label = qobject_cast<QLabel*>(element.widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(element.widget))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(element.widget))
        return frame->title();
    return {};
}

void SetTextOf(const Element& element, const QString& text) {
    if (element.isWindow)
        element.widget->setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(element.widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(element.widget))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(element.widget))
        frame->setTitle(text);
}

// The replacement text recorded first: the element's name without the
// prefixes that make it a control's name, so frmGoods reads Goods and
// cmdOK reads OK.
QString TitleOf(const Element& element) {
    QString title = element.key;
    if (element.isWindow)
        return title.remove(QStringLiteral("frm"));
    for (const char* prefix : {"lblframeParent", "lbl", "chk", "cmd"})
        title.remove(QString::fromLatin1(prefix));
    return title;
}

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

// The stored form of the key: found, or made when recording; none when
// applying to a window that was never recorded.
std::optional<int> StoredForm(platform::db::DbGate11& db, QWidget& obj, const QString& key, const QString& name,
                              Mode mode) {
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select * From FrmList Where Code = ?"), {key});
    if (!rs)
        RaiseDatabaseError(db);
    if (rs->Eof()) {
        if (mode == Mode::Apply)
            return std::nullopt;
        const int id = NewID(db, QStringLiteral("FrmList"));
        rs->AddNew();
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ID"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("OrderNo"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Code"), key); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), name); });
        rs->Update();
        return id;
    }
    // The bill editor's stored form follows its latest caption.
    if (mode == Mode::Record && obj.inherits("dlgOrder")) {
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), name); });
        rs->Update();
    }
    return core::IntegerOf(rs->Value(QStringLiteral("ID")));
}

void RecordElement(platform::db::DbGate11& db, int formId, const Element& element) {
    const QString sql = QStringLiteral("Select * From FrmDetail Where Code = ? And ObjID = ?");
    try {
        const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, {element.key, formId});
        if (!rs)
            RaiseDatabaseError(db);
        if (!rs->Eof())
            return; // recorded texts are never changed
        const int id = NewID(db, QStringLiteral("FrmDetail"));
        const QString text = TextOf(element);
        rs->AddNew();
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ID"), id); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("ObjID"), formId); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Code"), element.key); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Name"), text); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Caption"), text); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("Title"), TitleOf(element)); });
        SkippingMissingFields([&] { rs->SetValue(QStringLiteral("OrderNo"), id); });
        rs->Update();
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("SetLanCtrlCaption"), sql,
                               core::CurrentError().Description);
    }
}

// Code -> Title of a stored form's elements; the first row of a code wins.
QHash<QString, QString> StoredCaptions(platform::db::DbGate11& db, int formId) {
    QHash<QString, QString> captions;
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select * From FrmDetail Where ObjID = ?"), {formId});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Value(QStringLiteral("Code")).toString();
        if (!captions.contains(code))
            captions.insert(code, rs->Value(QStringLiteral("Title")).toString());
    }
    return captions;
}

platform::db::DbGate11* OpenLanguageDb() {
    platform::db::DbGate11* db = core::gDbLan.get();
    if (!db || (!db->IsOpen() && !db->OpenDB()))
        return nullptr;
    return db;
}

void SerialLan(QWidget& obj, const QString& key, const QString& name, Mode mode) {
    try {
        platform::db::DbGate11* db = OpenLanguageDb();
        if (!db)
            return;
        const std::optional<int> formId = StoredForm(*db, obj, key, name, mode);
        if (!formId)
            return;
        const std::vector<Element> elements = ElementsOf(obj);
        if (mode == Mode::Record) {
            for (const Element& element : elements)
                RecordElement(*db, *formId, element);
            return;
        }
        const QHash<QString, QString> captions = StoredCaptions(*db, *formId);
        for (const Element& element : elements) {
            if (const auto found = captions.constFind(element.key); found != captions.constEnd())
                SetTextOf(element, *found);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("SerialLan"), QString(), core::CurrentError().Description);
    }
}

} // namespace

void SetLanCtrl(QWidget& obj, const QString& key, const QString& name) {
    if (IsOne(core::gLanDebug) && IsOne(core::gLanKind))
        SerialLan(obj, key, name, Mode::Record);
    if (IsOne(core::gLanMul) && IsOne(core::gLanKind))
        SerialLan(obj, key, name, Mode::Apply);
}

} // namespace mdlReg
