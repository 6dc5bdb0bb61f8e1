// The search bar: one goods column, then a date range for a date column, a
// value from the column's list for a choice field, or a text matched
// anywhere in the column; the condition is built with its value quoted by
// the shared condition builder.
#include "GoodsState.h"
#include "frmGoods.h"

#include "admin/dlgAdvSql.h"
#include "controls/ModalShow.h"
#include "controls/WhereConditions.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookup.h"
#include "grid/SearchValueList.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <optional>

using namespace goods;

namespace {

constexpr int kDateType = 7;
constexpr int kDateMode = 0;
constexpr int kValueMode = 1;

// The input style of the goods field in its input-form definition (0 a text
// box, anything else a choice field); none when the field has no definition.
std::optional<long> FieldInputStyle(const QString& fieldKey) {
    if (!core::gDbSys)
        return std::nullopt;
    const auto rs = core::gDbSys->OpenRsParams(
        QStringLiteral("Select DBTblField.Style From DBTblList Inner Join DBTblField On DBTblList.ID = DBTblField.ObjID "
                       "Where DBTblField.ObjID=? And DBTblField.Code=? Order By DBTblField.[Row], DBTblField.Col"),
        {qlonglong(kGoodsGridType), fieldKey});
    if (!rs || rs->Eof())
        return std::nullopt;
    return long(core::LeadingNumber(rs->Value(0).toString()));
}

} // namespace

// Each step goes on whatever the one before met: a failed step leaves the
// controls as they were at that point.
void frmGoods::cmbField_Click() {
    const QString chosen = d->cmbField->currentText();
    // A column that cannot be set up for searching leaves the search controls as they were.
    core::PassOver([&] {
        const clsGridCol* column = grid::FirstColumnCaptioned(kGoodsGridType, chosen);
        if (!column)
            return;
        grid::ResetSearchValues(*d->cmbValue);
        if (column->DataType == kDateType) {
            d->frameDates->setVisible(true);
            d->frameValue->setVisible(false);
            d->searchMode = kDateMode;
        } else {
            grid::AddSearchValues(*d->cmbValue, column->Key);
            d->cmbValue->setCurrentIndex(0);
            d->frameDates->setVisible(false);
            d->frameValue->setVisible(true);
            d->searchMode = kValueMode;
        }
        d->fieldKey = column->Key;
    });
    // Likewise for the value box's input style.
    core::PassOver([&] {
        const std::optional<long> style = FieldInputStyle(d->fieldKey);
        if (!style)
            return;
        const bool choice = *style != 0;
        if (!choice)
            d->txtValue->clear();
        d->txtValue->setVisible(!choice);
        d->cmbValue->setVisible(choice);
    });
}

QString frmGoods::GetSqlContent() {
    const QString& tag = d->fieldKey;
    if (tag.isEmpty())
        return QString();
    controls::WhereConditions conditions(controls::SqlFormOf(d->db ? d->db->DBType : 0));
    if (d->searchMode == kDateMode) {
        conditions.AddDays(tag, d->dtpStart->date(), d->dtpEnd->date());
        // A date range stands between blanks, as the statements it joins expect.
        return QLatin1Char(' ') + conditions.Text().trimmed() + QLatin1Char(' ');
    } else if (!d->cmbValue->isHidden()) {
        const QString text = d->cmbValue->currentText();
        if (text == grid::SearchAllEntry())
            return QString();
        // A card type is the number of the entry picked, matched exactly.
        if (tag.toLower() == QLatin1String("memcardtype")) {
            const QVariant number = d->cmbValue->currentData();
            if (!number.isValid())
                throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
            conditions.Add(tag, controls::Compare::Equal, controls::ColumnType::Number, number);
        } else {
            if (text.isEmpty())
                return QString();
            conditions.Add(tag, controls::Compare::Contains, controls::ColumnType::Text, text);
        }
    } else {
        const QString text = d->txtValue->text();
        if (text.isEmpty())
            return QString();
        conditions.Add(tag, controls::Compare::Contains, controls::ColumnType::Text, text);
    }
    return conditions.Text().trimmed();
}

// The advanced query over the goods grid type's condition columns, given the
// goods item of the current row (or, without one, the table's columns) so it
// knows which columns are numeric; confirmed, its condition reloads the grid.
void frmGoods::ProcAdvSearch() {
    try {
        platform::db::DbGate11* db = d->db;
        if (!db)
            return;
        const platform::grid::GridControl& grid = *d->grdPage;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long id =
            grid.Row() >= grid.FixedRows() && idCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(grid.Row(), idCol))) : 0;
        platform::db::RecordsetPtr current =
            id > 0 ? mdlJxc::GetRsByID(int(id), db, d->table)
                   : db->OpenRs(QStringLiteral("Select * From ") + d->table + QStringLiteral(" Where 1=0"));
        dlgAdvSql dialog(this);
        dialog.Init(kGoodsGridType, d->msgID, current.get(), d->groupTable);
        dialog.Form_Load();
        controls::ShowModal(dialog);
        if (dialog.mRet != 1)
            return;
        platform::ui::WaitCursor wait;
        LoadMainRSToGrid(dialog.mstrSqlCont);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAdvSearch"));
    }
}
