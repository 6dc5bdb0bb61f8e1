/*
 * Shows a grid in which goods are chosen, priced, checked against stock and saved as a purchase
 * receipt. A cell button and a typed code both end in FillLine, which fills the row's clsMtl
 * object, writes it to the grid and shows its stock. Pricing, stock display and the receipt total
 * work on those objects, reached through mdlMtl::LineOfRow, and not on the cell text. The customer
 * box serves twice: its code goes along when a line is filled, and saving looks it up among the
 * vendors.
 */
#include "frmGridDemo.h"

#include "AccountSet.h"
#include "BillText.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "LineCellEdits.h"
#include "dlgPrice.h"
#include "grid/CodeListPopups.h"
#include "grid/mdlGridExSetup.h"
#include "grid/popParms.h"
#include "lists/OrderNumbering.h"
#include "mdlMtl.h"
#include "posting/GoodsBillCommands.h"
#include "posting/mdlJxc.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// The lines are those of a stock bill (grid type 1431).
constexpr long kStockLineGrid = 1431;
constexpr int kDemoLines = 8;
// A sales issue: lines start at the sale price and leave the warehouse.
constexpr long kSalesBusiness = 2;
constexpr long kIssue = -1;

} // namespace

frmGridDemo::frmGridDemo(QWidget* parent)
    : QWidget(parent)
    , mGrid(new GridControl(this))
    , mGoodsCode(new QLineEdit(this))
    , mCustomer(new QLineEdit(this))
    , mCK(new QComboBox(this))
    , mStock(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmGridDemo"));
    setWindowTitle(QStringLiteral("商品选择演示"));
    mGrid->setObjectName(QStringLiteral("grdLines"));
    mGoodsCode->setObjectName(QStringLiteral("txtGoodsCode"));
    mCustomer->setObjectName(QStringLiteral("txtCustomer"));
    mCK->setObjectName(QStringLiteral("cboCK"));
    mStock->setObjectName(QStringLiteral("txtStock"));
    mStock->setReadOnly(true);
    mStock->setMaximumHeight(90);

    // This comes first because the column lookups and ClearLines below work on the grid it sets
    // up.
    mdlGridEx::InitGridByType(*mGrid, kStockLineGrid, true, 0);
    mGrid->SetEditable(platform::grid::EditKbdMouse);
    for (const char* key : {"CLCode", "Price", "CJPrice"}) {
        // The test skips a column the grid does not have as well as column 0, which ClearLines
        // uses for the line numbers.
        const int col = mGrid->ColIndex(QString::fromLatin1(key));
        if (col > 0)
            mGrid->SetColComboList(col, QStringLiteral("..."));
    }
    ClearLines();

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* stockButton = button("cmdCheckStock", "检查出库库存(&K)");
    QPushButton* exportButton = button("cmdExportPrice", "导出价格(&D)");
    QPushButton* importButton = button("cmdImportPrice", "导入价格(&R)");
    QPushButton* saveButton = button("cmdSaveReceipt", "保存为采购入库单(&S)");

    auto* boxes = new QFormLayout();
    boxes->addRow(QStringLiteral("商品编码："), mGoodsCode);
    boxes->addRow(QStringLiteral("客户编码："), mCustomer);
    boxes->addRow(QStringLiteral("出货仓库："), mCK);
    auto* commands = new QHBoxLayout();
    commands->addWidget(stockButton);
    commands->addWidget(exportButton);
    commands->addWidget(importButton);
    commands->addWidget(saveButton);
    commands->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(commands);
    layout->addWidget(mGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("当前商品的库存："), this));
    layout->addWidget(mStock);
    layout->addWidget(new QLabel(QStringLiteral("单击商品编码单元格的按钮选择商品，单价单元格的按钮计算单价；"
                                                "输入不存在的编码后回车可从列表中选择。"),
                                 this));
    resize(960, 520);
    LoadWarehouses();

    // Connected after the grid is set up and its rows are made, so those changes reach none of the
    // handlers.
    connect(mGrid, &GridControl::CellButtonClick, this, &frmGridDemo::CellButtonClick);
    connect(mGrid, &GridControl::AfterEdit, this, &frmGridDemo::AfterEdit);
    connect(mGrid, &GridControl::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) {
                // The stock text depends on the row alone, so moving between cells of one row does
                // not look it up again.
                if (newRow != oldRow)
                    ShowStock(newRow);
            });
    connect(mGoodsCode, &QLineEdit::returnPressed, this, &frmGridDemo::GoodsCodeEntered);
    connect(mCustomer, &QLineEdit::returnPressed, this, &frmGridDemo::CustomerEntered);
    connect(stockButton, &QPushButton::clicked, this, [this] { CheckStock(); });
    connect(exportButton, &QPushButton::clicked, this, &frmGridDemo::ExportPrices);
    connect(importButton, &QPushButton::clicked, this, &frmGridDemo::ImportPrices);
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveAsReceipt(); });
}

frmGridDemo::~frmGridDemo() = default;

// The accessors hand out references to child widgets, which are valid only as long as the form
// exists.
GridControl& frmGridDemo::grdLines() const { return *mGrid; }
QLineEdit& frmGridDemo::txtGoodsCode() const { return *mGoodsCode; }
QLineEdit& frmGridDemo::txtCustomer() const { return *mCustomer; }
QComboBox& frmGridDemo::cboCK() const { return *mCK; }
QPlainTextEdit& frmGridDemo::txtStock() const { return *mStock; }

void frmGridDemo::LoadWarehouses()
{
    try {
        const auto rs = bills::Query(QStringLiteral("Select Name From JXC_CK Order By OrderNo"));
        // QComboBox makes the first item added to an empty list the current one, so the warehouse
        // with the lowest OrderNo is preselected. If reading fails halfway, the names already
        // added stay.
        for (; !rs->Eof(); rs->MoveNext())
            mCK->addItem(bills::ValueText(rs->Value(0)));
    } catch (...) {
        // Without an account set the window still opens; the list stays empty.
    }
}

// Handles the button of three columns: the two price columns open dlgPrice, the code column opens
// the goods choice, and other columns do nothing.
void frmGridDemo::CellButtonClick(int row, int col)
{
    const QString key = mGrid->ColKey(col);
    if (key.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("CJPrice"), Qt::CaseInsensitive) == 0) {
        const clsMtlPtr line = mdlMtl::LineOfRow(*mGrid, row);
        // A row without a line has nothing to price, and a line marked as saved keeps its prices;
        // both return without a message.
        if (!line || line->IsSaved)
            return;
        dlgPrice dialog(this);
        dialog.Init(line);
        controls::ShowModal(dialog);
        // On OK the dialog has already changed the line object, so only the row needs redrawing.
        // Otherwise the line is unchanged and so is the grid.
        if (dialog.mRet == 1)
            mdlMtl::UpdateMtlToGrid(*mGrid, line, row, true);
        return;
    }
    if (col != mGrid->ColIndex(QStringLiteral("CLCode")))
        return;
    QString result = mGrid->TextMatrix(row, col);
    // The cell's text goes in as the starting value and the choice comes back in the same
    // variable. When the popup returns false, the row stays as it is.
    if (!mdlGridEx::ShowPopEditor(*mGrid, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2))
        return;
    // Here the popup's answer is a request for the full goods list and not a code, so the code
    // comes from a second popup.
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
    // Only the code column can change which goods the row holds; an edit in another column goes to
    // ApplyCellEdit.
    if (col != mGrid->ColIndex(QStringLiteral("CLCode"))) {
        bills::ApplyCellEdit(*mGrid, row, col);
        return;
    }
    // No result means the typed text did not lead to a code, and FillLine is not called.
    if (const std::optional<QString> code = bills::ResolveTypedCode(*mGrid, row, col))
        FillLine(row, *code);
}

// A code that exists leaves the box as typed. Otherwise the list opens, and the box then takes
// whatever code holds afterwards: the choice, or the trimmed entry if the popup left it alone.
void frmGridDemo::GoodsCodeEntered()
{
    QString code = mGoodsCode->text().trimmed();
    if (mdlMtl::IsExistMtl(code))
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
    // The condition 1=1 is true for every row, so the list is not narrowed. The name is required
    // by the call but not used here.
    mdlGridEx::ShowPopTableListByTextBox(*mCustomer, code, table, name, QStringLiteral(" 1=1"));
    mCustomer->setText(code);
}

void frmGridDemo::FillLine(int row, const QString& code)
{
    // Cleared first, so that a code that yields no line does not leave the previous goods' stock
    // on display.
    mStock->clear();
    const clsMtlPtr line = bills::FillLineByCode(*mGrid, row, code, kSalesBusiness, mCustomer->text().trimmed());
    if (!line)
        return;
    // The warehouse must be set before the row is written, so that the grid gets the line with it.
    line->CKName = mCK->currentText();
    mdlMtl::UpdateMtlToGrid(*mGrid, line, row, true);
    ShowStock(row);
}

void frmGridDemo::ShowStock(int row)
{
    const clsMtlPtr line = mdlMtl::LineOfRow(*mGrid, row);
    // A row without a line empties the box.
    mStock->setPlainText(line ? mdlMtl::GetCKAmountText(*line, true) : QString());
}

bool frmGridDemo::CheckStock()
{
    const QString ck = mCK->currentText();
    if (ck.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("请选择仓库！"), platform::ui::vbExclamation);
        return false;
    }
    // The result is the row that was refused, or nothing when every line passed. The cursor moves
    // to the refused row so the user can see which line it is.
    const std::optional<int> refused = mdlMtl::CheckGridStock(*mGrid, ck, kIssue);
    if (refused) {
        mGrid->SetRow(*refused);
        return false;
    }
    platform::ui::MsgBox(QStringLiteral("库存足够，所有商品都可以出库。"), platform::ui::vbInformation);
    return true;
}

void frmGridDemo::ClearLines()
{
    // Cutting the grid down to its fixed rows first drops the old lines; setting the final count
    // directly would keep them in a grid that already has that many rows. With one fixed row the
    // grid ends at 9 rows, and rows 1 to 8 are numbered 1 to 8.
    mGrid->SetRows(mGrid->FixedRows());
    mGrid->SetRows(mGrid->FixedRows() + kDemoLines);
    for (int r = mGrid->FixedRows(); r < mGrid->Rows(); ++r)
        mGrid->SetTextMatrix(r, 0, QString::number(r - mGrid->FixedRows() + 1));
}

// Returns the new receipt's number, or nothing when it was not saved. The checks come before a
// number is requested, so a missing warehouse or an empty grid uses none. The lines are cleared
// only after a successful save, so a refused receipt can be corrected and tried again.
std::optional<QString> frmGridDemo::SaveAsReceipt()
{
    const QString ck = mCK->currentText();
    if (ck.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("请选择仓库！"), platform::ui::vbExclamation);
        return std::nullopt;
    }
    double total = 0;
    bool hasLines = false;
    for (int row = mGrid->FixedRows(); row < mGrid->Rows(); ++row) {
        // Rows without a line object or with an empty code count neither as goods nor towards the
        // total.
        if (const clsMtlPtr line = mdlMtl::LineOfRow(*mGrid, row); line && !line->Code.isEmpty()) {
            hasLines = true;
            total += line->SumP();
        }
    }
    if (!hasLines) {
        platform::ui::MsgBox(QStringLiteral("请先输入商品明细！"), platform::ui::vbExclamation);
        return std::nullopt;
    }
    constexpr int kReceipt = 31;
    clsOrder bill;
    bill.SetOrderType(kReceipt);
    mdlJxc::OrderInfo kind;
    mdlJxc::InitOrderInfo(kReceipt, kind);
    bill.OrderCaption = kind.caption.isEmpty() ? QStringLiteral("采购入库单") : kind.caption;
    bill.BillDate = bills::TodayText();
    // The number is requested for the bill's date, so BillDate has to be set before this line.
    bill.Code = mdlSystem::GetOrderCode(kReceipt, kind.preCode, kind.format, bill.BillDate);
    bill.BillMan = core::gUserName;
    bill.EmpMan = core::gUserName;
    bill.InCK = ck;
    bill.InOutType = 1;
    // The total is rounded once, after adding up, so rounding differences of single lines do not
    // pile up.
    bill.TotalPrice = bills::RoundMoney(total);
    bill.TotalSumHK = bill.TotalPrice;
    bill.Remark = QStringLiteral("商品选择（试用单据）");
    const QString vendorCode = mCustomer->text().trimmed();
    // An empty or unknown code gives a receipt without vendor; code and name are set together or
    // not at all. The code is bound to the placeholder, so a quote typed in the box cannot break
    // the statement.
    if (!vendorCode.isEmpty()) {
        try {
            const auto rs = bills::Query(QStringLiteral("Select Name From Pub_Vender Where Code = ?"), {vendorCode});
            if (!rs->Eof()) {
                bill.CustomerCode = vendorCode;
                bill.Vender = bills::ValueText(rs->Value(0));
            }
        } catch (...) {
            // Without the vendor the receipt is still stored.
        }
    }
    QString refusal;
    bool saved = false;
    // Without a number nothing is posted: saved stays false, and the message below appears with no
    // reason attached. The wait cursor lives only inside this block, so it is gone before a
    // message box opens.
    if (!bill.Code.isEmpty()) {
        const platform::ui::WaitCursor busy; // the posting runs to its end before the window takes input again
        saved = mdlJxc::SaveGoodsBill(bill, *mGrid, &refusal);
    }
    if (!saved) {
        platform::ui::MsgBox(QStringLiteral("采购入库单保存失败！") + refusal, platform::ui::vbExclamation);
        return std::nullopt;
    }
    ClearLines();
    mStock->clear();
    platform::ui::MsgBox(QStringLiteral("已保存为采购入库单[") + bill.Code + QStringLiteral("]，库存和成本价已更新。"),
                         platform::ui::vbInformation);
    return bill.Code;
}

// The last argument picks the direction: -1 exports, and 1 in ImportPrices imports.
void frmGridDemo::ExportPrices() { mdlMtl::ProcImpExpPrice(*mGrid, -1); }

void frmGridDemo::ImportPrices() { mdlMtl::ProcImpExpPrice(*mGrid, 1); }

namespace bills {

void ShowGridDemo(QMdiArea& mdiArea)
{
    // Every call opens another window; one already open is not looked for. The form needs no
    // parent here because addSubWindow takes it over.
    auto* demo = new frmGridDemo();
    demo->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdiArea.addSubWindow(demo); // the area owns the window
    sub->show();
}

} // namespace bills
