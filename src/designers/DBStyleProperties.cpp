/*
 * Lists the properties of one placed field in grdPropEx, a row for each, and stores a changed
 * value in that field's record. LoadFieldProp builds the rows from a record ID; the first row then
 * holds this ID, and grdPropEx_ValidateEdit reads it back to address its update. Coded properties
 * use two tables: ShownTexts turns a stored code into text on loading, PropertyList turns a chosen
 * text into a code on saving. The choice list is set on the value column when an edit begins and
 * removed when it ends.
 */
#include "dlgDBStyle.h"

#include "DesignerSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "grid/mdlGridExSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridControl.h"

#include <map>

using platform::grid::GridControl;

namespace {

constexpr int kNameCol = 1;
constexpr int kValueCol = 2;

// The properties in their rows; the statement's column for each one stored.
struct Property {
    // The name is shown in the grid and used to read the record; column is the form written into
    // the update, with brackets where the statement uses them.
    const char* name;
    const char* column; // empty: shown only
    // True stores the typed text as it is; false requires a number or an entry of the property's
    // list.
    bool text;
};
// The order is the row order in the grid. ID must stay first, because grdPropEx_ValidateEdit takes
// the record's ID from the first row below the fixed ones.
const std::vector<Property>& Properties() {
    static const std::vector<Property> properties{
        {"ID", "", false},           {"Title", "Title", true},         {"Code", "", false},
        {"Row", "", false},          {"Col", "", false},               {"RowCount", "[RowCount]", false},
        {"ColCount", "ColCount", false}, {"Style", "Style", false},    {"HasButton", "HasButton", false},
        {"IsMultiLine", "IsMultiLine", false}, {"CmbStyle", "CmbStyle", false}, {"IsLocked", "IsLocked", false},
        {"NotNull", "[NotNull]", false}, {"DataFormat", "DataFormat", false}, {"DataType", "DataType", false}};
    return properties;
}

const Property* FindProperty(const QString& name) {
    for (const Property& p : Properties())
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// What a stored code shows on loading; codes without an entry show as numbers.
const std::map<QString, std::map<long, QString>>& ShownTexts() {
    static const std::map<QString, std::map<long, QString>> shown{
        {QStringLiteral("style"),
         {{0, QStringLiteral("文本型")}, {1, QStringLiteral("下拉框型")}, {2, QStringLiteral("日期型")},
          {5, QStringLiteral("图片型")}, {7, QStringLiteral("富文本")}, {8, QStringLiteral("备注说明行")}}},
        {QStringLiteral("hasbutton"),
         {{0, QStringLiteral("无按钮")}, {1, QStringLiteral("Button按钮")}, {2, QStringLiteral("UpDown按钮")}}},
        {QStringLiteral("dataformat"),
         {{0, QStringLiteral("短整型2008-08-08")}, {1, QStringLiteral("长整型 2008-08-08 08:08:08")}}},
        {QStringLiteral("datatype"), {{0, QStringLiteral("普通文本型")}, {1, QStringLiteral("数字型")}}}};
    return shown;
}

// The editor's list of a coded property: its entries' texts, so that the
// cell keeps the text the user chose.
QString EntryTexts(const QString& list) {
    QString texts;
    const platform::grid::ComboList parsed = platform::grid::ComboList::Parse(list);
    for (const auto& item : parsed.Items())
        texts += QLatin1Char('|') + item.text;
    // Drops the separator that the loop puts before the first text. A property without a list
    // gives an empty string.
    return texts.mid(1);
}

} // namespace

// Gives the codes and texts that can be chosen for a property, or an empty string if its value is
// not coded. Callers use the empty result to tell free values from coded ones.
QString dlgDBStyle::PropertyList(const QString& property) {
    const QString p = property.toLower();
    // Code 5 stands for two entries, so the stored number can't tell which was chosen; after
    // reloading, ShownTexts gives the first of the two texts.
    if (p == QLatin1String("style"))
        return QStringLiteral("|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#5;图片型|#5;上传图片型|#7;富文本|#8;备注说明行");
    if (p == QLatin1String("hasbutton"))
        return QStringLiteral("|#0;无按钮|#1;Button按钮|#2;UpDown按钮|");
    if (p == QLatin1String("dataformat"))
        return QStringLiteral("|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|");
    if (p == QLatin1String("datatype"))
        return QStringLiteral("|#0;普通文本型|#1;数字型|");
    return QString();
}

// A property without a table keeps its stored text. Otherwise the code is looked up: datatype 1
// shows 数字型, while style 3 has no entry here and shows as 3.
QString dlgDBStyle::PropertyShownText(const QString& property, const QString& stored) {
    const auto table = ShownTexts().find(property.toLower());
    if (table == ShownTexts().end())
        return stored;
    const long code = long(core::LeadingNumber(stored));
    const auto text = table->second.find(code);
    return text == table->second.end() ? QString::number(code) : text->second;
}

// Rebuilds the panel for one record. The rows are cleared before the tests, so a cell without a
// record leaves an empty panel and not the properties of the field shown before.
void dlgDBStyle::LoadFieldProp(long id) {
    GridControl& grid = *grdPropEx;
    grid.SetRows(grid.FixedRows());
    if (!core::gDbSys || id <= 0)
        return;
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
        QStringLiteral("Select * From ") + mstrTableField + QStringLiteral(" Where ID=?"), {qlonglong(id)});
    if (!rs || rs->Eof())
        return;
    for (const Property& p : Properties()) {
        const QString name = QString::fromLatin1(p.name);
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        grid.SetTextMatrix(row, kNameCol, name);
        // The field table varies with mstrTableField, so a property whose column is absent from
        // the record gets an empty value, and its row still appears.
        const QString value = rs->HasField(name) ? designers::FieldText(rs->Value(name)) : QString();
        grid.SetTextMatrix(row, kValueCol, PropertyList(name).isEmpty() ? value : PropertyShownText(name, value));
    }
}

// Allows editing in the value column alone. The list belongs to the column, but the rows need
// different ones, so it is set again for the row about to be edited.
void dlgDBStyle::grdPropEx_BeforeEdit(int row, int col, bool& cancel) {
    GridControl& grid = *grdPropEx;
    if (row < grid.FixedRows() || col != kValueCol) {
        cancel = true;
        return;
    }
    grid.SetColComboList(kValueCol, EntryTexts(PropertyList(grid.TextMatrix(row, kNameCol))));
}

// Checks the new value and writes it to one column of the record. A refused value or a failed
// update puts the old text back.
void dlgDBStyle::grdPropEx_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdPropEx;
    const QString before = grid.TextMatrix(row, col);
    try {
        // An empty panel has no first row to read the ID from, so nothing can be stored.
        if (col != kValueCol || row < grid.FixedRows() || !core::gDbSys || grid.Rows() <= grid.FixedRows())
            return;
        const long id = long(core::LeadingNumber(grid.TextMatrix(grid.FixedRows(), kValueCol)));
        const QString name = grid.TextMatrix(row, kNameCol);
        const Property* property = FindProperty(name);
        // ID, Code, Row and Col have no column to write to; they are for display, and an edit of
        // them is undone without a message.
        if (!property || QLatin1String(property->column).isEmpty()) {
            PutBackCell(grid, row, col, before);
            return;
        }
        const QString text = grid.EditText();
        QVariant value;
        if (property->text) {
            value = text;
        } else {
            const QString list = PropertyList(name);
            // A chosen text is turned into its code: 数字型 for DataType becomes "1" and is then read
            // as the number 1. A property without a list, such as RowCount, uses the typed text
            // directly.
            const QString typed = list.isEmpty() ? text : platform::grid::ComboList::Parse(list).StoredValue(text);
            const std::optional<double> number = designers::TypedNumber(typed);
            // Being a number is not enough for a coded property: 9 typed for DataType is numeric
            // but stands in no entry, and is refused.
            if (!number || (!list.isEmpty() && platform::grid::ComboList::Parse(list).IndexOfStored(typed) < 0)) {
                PutBackCell(grid, row, col, before);
                designers::TellNotStored(QStringLiteral("[") + text + QStringLiteral("]不是有效的值，修改没有保存！"));
                return;
            }
            value = *number;
        }
        // The column name comes from the fixed table above and not from the grid; the value and
        // the ID are passed as parameters.
        const QString sql = QStringLiteral("Update ") + mstrTableField + QStringLiteral(" Set ") +
                            QLatin1String(property->column) + QStringLiteral("=? Where ID=?");
        if (!core::gDbSys->ExecSqlParams(sql, {value, qlonglong(id)})) {
            PutBackCell(grid, row, col, before);
            designers::TellNotStored(QStringLiteral("修改没有保存：") + core::gDbSys->ErrorText());
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPropEx_ValidateEdit"));
        PutBackCell(grid, row, col, before);
    }
}

// Puts back the old text if the edit was refused, then clears both the request and the list, so
// that neither carries over to the next cell.
void dlgDBStyle::grdPropEx_AfterEdit(int row, int col) {
    GridControl& grid = *grdPropEx;
    if (mRestore.grid == &grid && mRestore.row == row && mRestore.col == col)
        grid.SetTextMatrix(row, col, mRestore.text);
    mRestore = {};
    grid.SetColComboList(kValueCol, QString());
}
