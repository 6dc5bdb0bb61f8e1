// The record's detail lines between the grid and the sub-table. A save
// keeps the stored lines in step with the grid inside the record's
// transaction: a line the grid still shows is updated in place (it keeps its
// ID), a new line is added, a line no longer shown is deleted.
#include "InputFormState.h"

#include "grid/GridRowOperations.h"

#include "controls/ControlItems.h"
#include "controls/DateText.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/mdlIndex.h"
#include "grid/GridRowOperations.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExLoad.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "core/FieldKinds.h"
#include "records/EquipAmounts.h"

#include <map>
#include <optional>
#include <set>

namespace {

// A cell's text as the value of a field of the given ADO type; nothing when
// a number cell holds no number.
std::optional<QVariant> LineValue(int adoType, const QString& text) {
    switch (mdlDoc::GetFieldType(adoType)) {
    case 1: {
        if (text.trimmed().isEmpty())
            return platform::Null();
        const std::optional<double> number = core::ReadNumber(text);
        return number ? std::optional<QVariant>(*number) : std::nullopt;
    }
    case 2: {
        if (text.isEmpty())
            return platform::Null();
        const QDateTime date = controls::ReadDate(text);
        return date.isValid() ? QVariant(date) : platform::Null();
    }
    case 3:
        return text.isEmpty() ? false : mdlDoc::StrToBool(text);
    default:
        return text;
    }
}

// Lines of a card's attached equipment (record type 5106) hold what each
// piece of equipment has been accepted into; the equipment's own quantities
// follow them.
constexpr long kAttachedEquipment = 5106;

qlonglong LineEquipment(const platform::grid::GridControl& grid, int row) {
    const int col = grid.ColIndex(QStringLiteral("ObjID"));
    return col > 0 ? qlonglong(core::RoundHalfEven(core::LeadingNumber(grid.TextMatrix(row, col)))) : 0;
}

// Recomputes the quantities of each piece of equipment; a failure ends the
// save whose transaction it was part of.
void RecalculateEquipment(const std::set<qlonglong>& equipment) {
    for (const qlonglong id : equipment)
        if (id > 0 && !mdlDoc::CalcEquipSBAmount(long(id), kAttachedEquipment, 0).written)
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("设备数量更新失败"));
}

} // namespace

void dlgInputEx::LoadProp() {
    core::LoggedSteps steps(this, QStringLiteral("LoadProp"));
    steps.Run([&] {
        const long id = mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("ID"))
                            ? long(core::LeadingNumber(mAdoRs->Value(QStringLiteral("ID")).toString()))
                            : 0;
        d->mlngID = id;
        if (id <= 0)
            return;
        if (mstrTableSubView.isEmpty())
            mstrTableSubView = mstrTableSub;
        auto* db = RecordDb();
        if (!db || !inputform::IsPlainName(mstrTableSubView) || !inputform::IsPlainName(d->mstrRelField))
            return;
        mdlGridEx::LoadGridBySQL(*grdPage, *db,
                                 QStringLiteral("Select * From ") + mstrTableSubView + QStringLiteral(" Where ") +
                                     d->mstrRelField + QStringLiteral("=") + QString::number(id),
                                 true, 0, false);
    });
}

bool dlgInputEx::SaveProp() {
    auto* db = RecordDb();
    const long parent = d->mlngID;
    if (parent < 1)
        return true;
    if (!db || !inputform::IsPlainName(mstrTableSub) || !inputform::IsPlainName(d->mstrRelField))
        throw platform::AppError(platform::errnum::InvalidArgument, mstrTableSub);
    const QString& relField = d->mstrRelField;
    const auto rs = db->OpenRsParams(
        QStringLiteral("Select * From ") + mstrTableSub + QStringLiteral(" Where ") + relField + QStringLiteral("=?"),
        {qlonglong(parent)});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());

    // Columns the sub-table stores, by grid column; the key and the parent
    // key are the save's own.
    const int idField = rs->FieldIndex(QStringLiteral("ID"));
    const bool autoID = idField >= 0 && rs->FieldAt(idField).autoIncrement;
    std::map<int, int> fieldOfCol;
    for (int col = grdPage->FixedCols(); col < grdPage->Cols(); ++col) {
        const int field = rs->FieldIndex(grdPage->ColKey(col));
        if (field >= 0 && field != idField && rs->FieldAt(field).name.compare(relField, Qt::CaseInsensitive) != 0)
            fieldOfCol[col] = field;
    }
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));

    std::map<long, QVariant> stored; // line ID -> bookmark
    // The equipment the lines named before the save and after it: a line
    // dropped or moved to other equipment changes the old one's count too.
    const bool attached = mlngGridType == kAttachedEquipment;
    const int objField = rs->FieldIndex(QStringLiteral("ObjID"));
    std::set<qlonglong> equipment;
    for (; !rs->Eof(); rs->MoveNext()) {
        stored[long(core::LeadingNumber(rs->Value(idField).toString()))] = rs->Bookmark();
        if (attached && objField >= 0)
            equipment.insert(qlonglong(core::RoundHalfEven(core::LeadingNumber(rs->Value(objField).toString()))));
    }

    const auto writeCells = [&](int row) {
        for (const auto& [col, field] : fieldOfCol) {
            const std::optional<QVariant> value = LineValue(rs->FieldAt(field).type, grdPage->TextMatrix(row, col));
            if (!value)
                throw platform::AppError(platform::errnum::TypeMismatch,
                                         QStringLiteral("第%1行%2必须是数字！")
                                             .arg(row - grdPage->FixedRows() + 1)
                                             .arg(grdPage->TextMatrix(0, col)));
            rs->SetValue(field, *value);
        }
        rs->SetValue(relField, qlonglong(parent));
    };
    for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row) {
        const long lineID = idCol > 0 ? long(core::LeadingNumber(grdPage->TextMatrix(row, idCol))) : 0;
        const auto existing = stored.find(lineID);
        if (lineID > 0 && existing != stored.end()) {
            rs->SetBookmark(existing->second);
            writeCells(row);
            rs->Update();
            stored.erase(existing);
            continue;
        }
        rs->AddNew();
        writeCells(row);
        long newID = 0;
        if (autoID) {
            rs->Update();
            newID = long(core::LeadingNumber(rs->Value(idField).toString()));
        } else {
            const auto id = mdlIndex::InsertWithNewID(db, mstrTableSub, QStringLiteral("ID"), [&](int candidate) {
                rs->SetValue(idField, candidate);
                rs->Update();
                return true;
            });
            if (!id)
                throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
            newID = *id;
        }
        if (idCol > 0)
            grdPage->SetTextMatrix(row, idCol, QString::number(newID));
    }
    for (const auto& [lineID, bookmark] : stored) {
        rs->SetBookmark(bookmark);
        rs->Delete();
    }
    if (attached) {
        for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row)
            equipment.insert(LineEquipment(*grdPage, row));
        RecalculateEquipment(equipment);
    }
    return true;
}

void dlgInputEx::DelProp() {
    core::LoggedSteps steps(this, QStringLiteral("DelProp"));
    // How many lines name each piece of equipment, to find those whose
    // lines the deletion took.
    const auto linesPerEquipment = [&] {
        std::map<qlonglong, int> count;
        if (mlngGridType == kAttachedEquipment)
            for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row)
                ++count[LineEquipment(*grdPage, row)];
        return count;
    };
    const std::map<qlonglong, int> before = linesPerEquipment();
    steps.Run([&] {
        if (auto* db = RecordDb(); db && inputform::IsPlainName(mstrTableSub))
            mdlGridEx::GridDelFromDB(*grdPage, db, mstrTableSub, true, false, 0);
    });
    // The deletion is final at once, so the equipment it took lines from
    // is counted again at once.
    const std::map<qlonglong, int> after = linesPerEquipment();
    for (const auto& [id, lines] : before)
        if (const auto left = after.find(id); id > 0 && (left == after.end() || left->second < lines))
            mdlDoc::CalcEquipSBAmount(long(id), kAttachedEquipment, 0); // logs its own failure
    CalcPropTotal();
}

void dlgInputEx::CalcPropTotal() {
    ControlItems* items = d->mCtrlItems.get();
    if (!items)
        return;
    const auto sum = [&](const char* key) { return mdlGridEx::GetGridColSum(*grdPage, QString::fromLatin1(key)); };
    core::LoggedSteps steps(this, QStringLiteral("CalcPropTotal"));
    const auto put = [&](const char* field, const QString& text) {
        if (ControlItem* item = items->GetItem(QString::fromLatin1(field)))
            steps.Run([&] { item->SetText(text); });
    };
    static const std::pair<const char*, const char*> totals[] = {
        {"TotalPrice", "SumP"},      {"TotalAmount", "Amount"},     {"TotalPricePD", "SumPD"},
        {"TotalAmountPD", "PDAmount"}, {"TotalPriceEx", "SumPrice"}, {"TotalAmountEx", "AmountEx"},
        {"TotalPriceBJ", "BJMoney"},
    };
    for (const auto& [field, column] : totals)
        put(field, inputform::ShortText(sum(column)));

    // The money split by where its funds come from.
    for (const char* funding : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21",
                                "TotalPrice22"})
        put(funding, QString());
    const double lines = sum("SumP");
    ControlItem* source = items->GetItem(QStringLiteral("JFFrom"));
    if (!source) {
        put("TotalPrice1", inputform::ShortText(sum("SumP1")));
        put("TotalPrice2", inputform::ShortText(sum("SumP2")));
    } else {
        ControlItem* kind = items->GetItem(QStringLiteral("LYType"));
        const bool supplied = kind && kind->Text() == QStringLiteral("供应部队");
        if (source->Text() == QStringLiteral("上级调拨")) {
            put("TotalPrice1", inputform::ShortText(lines));
            put(supplied ? "TotalPrice11" : "TotalPrice12", inputform::ShortText(lines));
        } else if (source->Text() == QStringLiteral("本级自筹")) {
            put("TotalPrice2", inputform::ShortText(lines));
            put(supplied ? "TotalPrice21" : "TotalPrice22", inputform::ShortText(lines));
        }
    }

    // Repairs and maintenance: labour lines (kind 1) apart from materials.
    // Lines whose kind cannot be read are not guessed: the four fields stay.
    const int sumCol = grdPage->ColIndex(QStringLiteral("SumP"));
    const int kindCol = grdPage->ColIndex(QStringLiteral("MtlType"));
    if (mlngGridTypeC == 6051 && sumCol >= 0 && kindCol >= 0) {
        double labour = sum("SumP1");
        double material = sum("SumP2");
        for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row) {
            const double money = core::LeadingNumber(grdPage->TextMatrix(row, sumCol));
            const bool isLabour = core::LeadingNumber(grdPage->TextMatrix(row, kindCol)) == 1;
            (isLabour ? labour : material) += money;
        }
        for (const char* field : {"WXRGF", "BYRGF"})
            put(field, inputform::ShortText(labour));
        for (const char* field : {"WXCLF", "BYCLF"})
            put(field, inputform::ShortText(material));
    }
}
