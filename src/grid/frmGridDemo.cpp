/*
 * Builds a form with two code boxes and an eight-line goods grid, and turns what the user enters
 * there into goods lines or chosen codes. The constructor lays the grid out from a column table
 * and wires the widget signals to four handlers. The two grid handlers settle on a goods code, by
 * picker, code list or table lookup, and pass it to FillLine, which rewrites the row. The two box
 * handlers just put a code back into their box. FillLine works through the goods-line services
 * when their callbacks are installed and otherwise queries the goods table itself.
 */
#include "frmGridDemo.h"

#include "CodeListPopups.h"
#include "GridCopyRows.h"
#include "core/Connections.h"
#include "core/SqlLookup.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "popParms.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

struct LineColumn {
    const char* key;
    const char* caption;
    int width;
};

// Array order is column order, shifted by one for the row-number column: CLCode is column 1,
// Remark column 6. The constructor sizes the grid from this array, but FillLine has its own list
// of keys to clear, so a new goods column must be added there too.
constexpr LineColumn kLineColumns[] = {
    {"CLCode", "商品编码", 1500}, {"Name", "商品名称", 2400}, {"Unit", "单位", 800},
    {"Amount", "数量", 1100},     {"Price", "单价", 1100},     {"Remark", "备注", 2000},
};
constexpr int kDemoLines = 8;
const QString kGoodsTable = QStringLiteral("Pub_CJB");

QString FieldText(const QVariant& value)
{
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

} // namespace

frmGridDemo::frmGridDemo(QWidget* parent)
    : QWidget(parent)
    , mGrid(new GridControl(this))
    , mGoodsCode(new QLineEdit(this))
    , mCustomer(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmGridDemo"));
    setWindowTitle(QStringLiteral("商品选择演示"));
    mGrid->setObjectName(QStringLiteral("grdLines"));
    mGoodsCode->setObjectName(QStringLiteral("txtGoodsCode"));
    mCustomer->setObjectName(QStringLiteral("txtCustomer"));

    // Six data columns plus the fixed column 0 make 7; eight lines plus the caption row make 9
    // rows.
    mGrid->SetCols(static_cast<int>(std::size(kLineColumns)) + 1);
    mGrid->SetFixedCols(1);
    mGrid->SetRows(kDemoLines + 1);
    mGrid->SetFixedRows(1);
    mGrid->SetEditable(platform::grid::EditKbdMouse);
    for (int i = 0; i < static_cast<int>(std::size(kLineColumns)); ++i) {
        const int col = i + 1;
        mGrid->SetColKey(col, QString::fromUtf8(kLineColumns[i].key));
        // The captions are narrow literals decoded as UTF-8, so this file must be saved and
        // compiled as UTF-8.
        mGrid->SetTextMatrix(0, col, QString::fromUtf8(kLineColumns[i].caption));
        mGrid->SetColWidth(col, kLineColumns[i].width);
    }
    // This has to follow the key loop above, because ColIndex finds the column by the key set
    // there.
    mGrid->SetColComboList(mGrid->ColIndex(QStringLiteral("CLCode")), QStringLiteral("..."));
    for (int r = 1; r < mGrid->Rows(); ++r)
        mGrid->SetTextMatrix(r, 0, QString::number(r));

    // Created without a parent; addLayout below hands it to the main layout, which belongs to the
    // window.
    auto* boxes = new QFormLayout();
    boxes->addRow(QStringLiteral("商品编码："), mGoodsCode);
    boxes->addRow(QStringLiteral("客户编码："), mCustomer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(mGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("单击商品编码单元格的按钮选择商品；输入不存在的编码后回车可从列表中选择。"), this));
    resize(760, 420);

    connect(mGrid, &GridControl::CellButtonClick, this, &frmGridDemo::CellButtonClick);
    connect(mGrid, &GridControl::AfterEdit, this, &frmGridDemo::AfterEdit);
    connect(mGoodsCode, &QLineEdit::returnPressed, this, &frmGridDemo::GoodsCodeEntered);
    connect(mCustomer, &QLineEdit::returnPressed, this, &frmGridDemo::CustomerEntered);
}

// The grid and both boxes are children of this widget, so QWidget deletes them.
frmGridDemo::~frmGridDemo() = default;

GridControl& frmGridDemo::grdLines() const { return *mGrid; }
QLineEdit& frmGridDemo::txtGoodsCode() const { return *mGoodsCode; }
QLineEdit& frmGridDemo::txtCustomer() const { return *mCustomer; }

void frmGridDemo::CellButtonClick(int row, int col)
{
    if (col != mGrid->ColIndex(QStringLiteral("CLCode")))
        return;
    // The cell's present text goes in as the starting value, and the picker's answer comes back in
    // the same variable.
    QString result = mGrid->TextMatrix(row, col);
    if (!mdlGridEx::ShowPopEditor(*mGrid, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2))
        return;
    // "Find" is an answer of the picker, not a goods code: it sends the user on to the full code
    // list. Cancelling that list leaves the row as it was.
    if (result == QLatin1String("Find")) {
        QString code;
        if (mdlGridEx::ShowPopCodeList(*mGrid, code, QString()))
            FillLine(row, code);
        return;
    }
    FillLine(row, result);
}

void frmGridDemo::AfterEdit(int row, int col)
{
    if (col != mGrid->ColIndex(QStringLiteral("CLCode")))
        return;
    QString code = mGrid->TextMatrix(row, col).trimmed();
    // An empty code also goes to FillLine, which clears the line, so deleting the code never opens
    // the list.
    if (code.isEmpty() || mdlSystem::IsExistRs(kGoodsTable, code, QStringLiteral("Code"))) {
        FillLine(row, code);
        return;
    }
    // When no goods are chosen, the cell gets the trimmed code, or whatever the list left in it,
    // and the other cells of the row stay untouched.
    if (mdlGridEx::ShowPopCodeList(*mGrid, code, QString()))
        FillLine(row, code);
    else
        mGrid->SetTextMatrix(row, col, code);
}

void frmGridDemo::GoodsCodeEntered()
{
    QString code = mGoodsCode->text().trimmed();
    // A known code needs no list, and the box keeps its text exactly as typed.
    if (mdlSystem::IsExistRs(kGoodsTable, code, QStringLiteral("Code")))
        return;
    mdlGridEx::ShowPopCodeListByTextBox(*mGoodsCode, code, QString());
    mGoodsCode->setText(code);
}

void frmGridDemo::CustomerEntered()
{
    QString code = mCustomer->text().trimmed();
    const QString table = QStringLiteral("Pub_Customer");
    if (mdlSystem::IsExistRs(table, code, QStringLiteral("Code")))
        return;
    QString name;
    mdlGridEx::ShowPopTableListByTextBox(*mCustomer, code, table, name, QStringLiteral(" 1=1"));
    mCustomer->setText(code);
}

void frmGridDemo::FillLine(int row, const QString& code)
{
    const QStringList keys{QStringLiteral("CLCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                           QStringLiteral("Amount"), QStringLiteral("Price")};
    // Clearing comes before any lookup, so a code that is not found leaves an empty line, not the
    // old goods under a new code. Remark is not in the list and survives a change of goods.
    for (const QString& key : keys)
        mGrid->SetTextMatrix(row, mGrid->ColIndex(key), QString());
    mGrid->SetRowData(row, QVariant());
    if (code.isEmpty())
        return;
    const grid::GoodsLineServices& lines = grid::GoodsLines();
    // All four callbacks are tested, since calling an empty one would fail; if one is missing, the
    // direct query below is used.
    if (lines.exists && lines.lineByCode && lines.setValue && lines.writeToRow) {
        // With the bill library present the row keeps its goods line, as a bill's rows do.
        if (!lines.exists(code))
            return;
        const QVariant line = lines.lineByCode(code);
        // The amount is set on the line before writeToRow, so that the line already holds it when
        // the row is written.
        lines.setValue(line, QStringLiteral("Amount"), QStringLiteral("1"));
        lines.writeToRow(*mGrid, line, row);
        return;
    }
    if (!core::gDbAdo)
        return;
    auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From Pub_CJB Where Code=?"), {code});
    if (!rs || rs->Eof())
        return;
    mGrid->SetTextMatrix(row, mGrid->ColIndex(QStringLiteral("CLCode")), FieldText(rs->Value(QStringLiteral("Code"))));
    mGrid->SetTextMatrix(row, mGrid->ColIndex(QStringLiteral("Name")), FieldText(rs->Value(QStringLiteral("Name"))));
    mGrid->SetTextMatrix(row, mGrid->ColIndex(QStringLiteral("Unit")), FieldText(rs->Value(QStringLiteral("Unit"))));
    mGrid->SetTextMatrix(row, mGrid->ColIndex(QStringLiteral("Amount")), QStringLiteral("1"));
    mGrid->SetTextMatrix(row, mGrid->ColIndex(QStringLiteral("Price")), FieldText(rs->Value(QStringLiteral("SalePrice"))));
}

namespace grid {

void ShowGridDemo(QMdiArea& mdiArea)
{
    // Each call builds a new window; one that is already open is not looked for.
    auto* demo = new frmGridDemo();
    demo->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdiArea.addSubWindow(demo); // the area owns the window
    sub->show();
}

} // namespace grid
