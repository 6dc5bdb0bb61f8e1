// Lines entered above the grid: the scanning panel (barcodes with
// quantities, scale barcodes, batch numbers, anti-counterfeit codes) and
// the manual panel (goods code, quantity, price).
#include "LineRules.h"
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/BarcodeScale.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "grid/CodeListPopups.h"
#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// Adds a caption label and an edit box to the row and returns the box. A width of 0 sets no
// maximum, so the box may grow with the row. The parent widget owns both, so callers keep the
// pointer without deleting it.
QLineEdit* PanelBox(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption, int width)
{
    row->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        box->setMaximumWidth(width);
    row->addWidget(box);
    return box;
}

// Calls the handler when Enter is pressed in the box.
void OnPanelEnter(QLineEdit* box, QObject* context, std::function<void()> handler)
{
    // The context object bounds the connection: once it is destroyed the handler is no longer
    // called, so lambdas capturing the dialog cannot outlive it.
    QObject::connect(box, &QLineEdit::returnPressed, context, std::move(handler));
}

// Gives a negative index when the grid has no such column; callers test for that before they touch
// a cell.
int ScanColOf(const GridControl& grid, const char* key) { return grid.ColIndex(QString::fromLatin1(key)); }

// The first data row whose cell under the key holds the text; -1 when none.
// Without such a column the rows' lines are asked (barcodes and batch
// numbers are line fields a layout need not show).
int ScanRowWith(const GridControl& grid, const char* key, const QString& text)
{
    // An empty text would match the first blank cell or unset field, so it is answered as not
    // found.
    if (text.isEmpty())
        return -1;
    const int col = ScanColOf(grid, key);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (col >= 0) {
            if (grid.TextMatrix(row, col) == text)
                return row;
            continue;
        }
        // A row without a line object is skipped, not treated as the end of the data.
        const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line)
            continue;
        // A key other than these three yields an empty field, which never equals the non-empty
        // text. So a search for "AntiCode" in a grid that lacks this column ends with -1.
        const QString field = qstrcmp(key, "BarCode") == 0 ? line->BarCode
                              : qstrcmp(key, "PiHao") == 0 ? line->PiHao
                              : qstrcmp(key, "CLCode") == 0 ? line->Code
                                                            : QString();
        if (field == text)
            return row;
    }
    return -1;
}

} // namespace

// Needs the dialog's layout with grdPage already in it, because the entry row goes in at the
// grid's position. Without that it returns early and creates no boxes, which is why
// FocusBarCodeBox tests txtBarCode for null.
void dlgOrder::BuildInputPanels()
{
    auto* box = static_cast<QVBoxLayout*>(layout());
    const int at = box ? box->indexOf(d->grdPage) : -1;
    if (at < 0)
        return;
    // The entry row: the input modes and their panels, shown by 辅助输入.
    d->entryRow = new QWidget(this);
    d->entryRow->setObjectName(QStringLiteral("elcEntryRow"));
    auto* modes = new QHBoxLayout(d->entryRow);
    modes->setContentsMargins(0, 0, 0, 0);
    d->optInputMode[0] = new QRadioButton(QStringLiteral("条码扫描模式"), d->entryRow);
    d->optInputMode[1] = new QRadioButton(QStringLiteral("手工模式"), d->entryRow);
    d->optInputMode[0]->setObjectName(QStringLiteral("optInputMode0"));
    d->optInputMode[1]->setObjectName(QStringLiteral("optInputMode1"));
    modes->addWidget(d->optInputMode[0]);
    modes->addWidget(d->optInputMode[1]);

    d->frameInput[0] = new QFrame(d->entryRow);
    d->frameInput[0]->setObjectName(QStringLiteral("frameInput0"));
    d->frameInput[0]->setToolTip(QStringLiteral("F3定位条码输入,F4定位数量"));
    auto* scan = new QHBoxLayout(d->frameInput[0]);
    scan->setContentsMargins(0, 0, 0, 0);
    d->txtBarCode = PanelBox(d->frameInput[0], scan, "txtBarCode", "条码", 0);
    scan->addWidget(new QLabel(QStringLiteral("条码数量分隔符："), d->frameInput[0]));
    d->cmbSep = new QComboBox(d->frameInput[0]);
    d->cmbSep->setObjectName(QStringLiteral("cmbSep"));
    // The item texts double as values: the chosen text is stored in mstrBarCodeSep, and
    // eventFilter compares it with the same literal "Tab键". Changing a caption here means changing
    // it there and checking SplitScannedText, which receives the same text.
    d->cmbSep->addItems({QStringLiteral("Tab键"), QStringLiteral("逗号")});
    scan->addWidget(d->cmbSep);
    d->chkBarCodeMode = new QCheckBox(QStringLiteral("带防伪码混合输入"), d->frameInput[0]);
    d->chkBarCodeMode->setObjectName(QStringLiteral("chkBarCodeMode"));
    scan->addWidget(d->chkBarCodeMode);
    modes->addWidget(d->frameInput[0], 1);

    d->frameInput[1] = new QFrame(d->entryRow);
    d->frameInput[1]->setObjectName(QStringLiteral("frameInput1"));
    auto* manual = new QHBoxLayout(d->frameInput[1]);
    manual->setContentsMargins(0, 0, 0, 0);
    d->txtCLCode = PanelBox(d->frameInput[1], manual, "txtCLCode", "商品编码", 120);
    // The goods catalogue as a picker for the code box (cmdBrow_Click).
    auto* browse = new QPushButton(QStringLiteral("..."), d->frameInput[1]);
    browse->setObjectName(QStringLiteral("cmdBrow"));
    // Without focus the button stays out of the Tab order, and clicking it does not take the
    // cursor from the code box.
    browse->setFocusPolicy(Qt::NoFocus);
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    manual->addWidget(browse);
    d->txtAmount = PanelBox(d->frameInput[1], manual, "txtAmount", "数量", 80);
    d->txtPrice = PanelBox(d->frameInput[1], manual, "txtPrice", "单价", 80);
    d->txtCLName = PanelBox(d->frameInput[1], manual, "txtCLName", "名称", 0);
    // The name is output only; txtCLCode_Enter fills it from the goods found.
    d->txtCLName->setReadOnly(true);
    manual->addWidget(new QLabel(QStringLiteral("单位"), d->frameInput[1]));
    d->cmbUnit = new QComboBox(d->frameInput[1]);
    d->cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    manual->addWidget(d->cmbUnit);
    modes->addWidget(d->frameInput[1], 1);
    // Inserting at the grid's own index pushes the grid down by one, so the entry row ends up
    // directly above it.
    box->insertWidget(at, d->entryRow);

    // A scanner ends each code with Enter; a typed Tab separates a quantity.
    OnPanelEnter(d->txtBarCode, this, [this] { InsertMtlByCode(); });
    // Connected after the items were added, so filling the list does not overwrite mstrBarCodeSep;
    // only a later change of the selection does.
    connect(d->cmbSep, &QComboBox::currentTextChanged, this, [this](const QString& text) { d->mstrBarCodeSep = text; });
    connect(d->chkBarCodeMode, &QCheckBox::toggled, this, [this](bool on) {
        d->mlngBarCodeMode = on ? 1 : 0;
        ApplyPaneRules();
    });
    OnPanelEnter(d->txtCLCode, this, [this] { txtCLCode_Enter(); });
    // With gKeyEnter set, Enter on the quantity goes on to an emptied price box, and the line is
    // inserted by Enter there. Otherwise the line goes in at once with the price txtCLCode_Enter
    // has shown. Either way the code box is then cleared and focused for the next goods.
    OnPanelEnter(d->txtAmount, this, [this] {
        if (core::gKeyEnter != 0) {
            d->txtPrice->clear();
            d->txtPrice->setFocus();
            return;
        }
        InsertMtlByInput();
        d->txtCLCode->clear();
        d->txtCLCode->setFocus();
    });
    OnPanelEnter(d->txtPrice, this, [this] {
        InsertMtlByInput();
        d->txtCLCode->clear();
        d->txtCLCode->setFocus();
    });
    const auto showMode = [this](bool manualMode) {
        d->frameInput[0]->setVisible(!manualMode);
        d->frameInput[1]->setVisible(manualMode);
    };
    // The two radio buttons share a parent and exclude each other, so watching the second one
    // covers switches in both directions.
    connect(d->optInputMode[1], &QRadioButton::toggled, this, showMode);
    d->optInputMode[0]->setChecked(true);
    // Checking the first button does not toggle the second, which was unchecked already, so no
    // signal arrives and the starting panel has to be shown by hand.
    showMode(false);
}

// The order matters: WatchUnitFocus sees each event, then a command key may consume it, and only
// then is Tab looked at. Qt would otherwise use Tab to move the focus, so the character is
// inserted at the cursor and the event is stopped. With another separator chosen, Tab keeps its
// usual meaning.
bool dlgOrder::eventFilter(QObject* watched, QEvent* event)
{
    WatchUnitFocus(watched, event);
    if (TakeCommandKey(watched, event))
        return true;
    // The Tab between a barcode and its quantity belongs to the box.
    if (watched == d->txtBarCode && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && d->mstrBarCodeSep == QStringLiteral("Tab键")) {
        d->txtBarCode->insert(QStringLiteral("\t"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Dereferences the pointer without a test, so it may be called only after BuildInputPanels has
// created the box.
QLineEdit& dlgOrder::txtBarCode() const { return *d->txtBarCode; }

void dlgOrder::FocusBarCodeBox()
{
    if (!d->txtBarCode)
        return;
    d->txtBarCode->clear();
    // Switching the mode makes the scanning panel visible through the toggled handler before its
    // box is given the focus.
    d->optInputMode[0]->setChecked(true);
    d->txtBarCode->setFocus();
}

// The common way into the goods grid for scanned and typed lines. It returns the line held by the
// grid row, and callers must go on with that one, since changes to the object they passed in would
// not reach the grid. A null line, or a grid without columns, is handed back untouched.
clsMtlPtr dlgOrder::InsertScannedLine(const clsMtlPtr& line)
{
    GridControl& grid = *d->grdPage;
    if (!line || grid.Cols() == 0)
        return line;
    // A scanned or typed line goes in as a picked one does: priced by the
    // bill's rules, discounted by the goods' own flag, batch data filled.
    InsertMtl(*line, true);
    // While a bill is still being loaded, inserting lines does not count as an edit.
    if (d->mbLoaded)
        d->mbChanged = true;
    // The row holds a copy: later scans change that one.
    const clsMtlPtr inserted = mdlMtl::LineOfRow(grid, grid.Row());
    return inserted ? inserted : line;
}

// Runs on Enter in the barcode box and picks one of four readings. gAnitCodeMode 2 means batch
// numbers and wins over the check box; with the box ticked, the text is one anti-counterfeit code
// or goods barcode, read by the Ex variant in mode 1; otherwise it is split into barcodes with
// quantities.
void dlgOrder::InsertMtlByCode()
{
    try {
        if (core::gAnitCodeMode == 2) {
            InsertMtlByPiHao();
            return;
        }
        const QString text = d->txtBarCode->text();
        if (d->mlngBarCodeMode != 0) {
            if (core::gAnitCodeMode == 1)
                InsertMtlByAntiCodeEx(text);
            else
                InsertMtlByAntiCode(text);
        } else {
            bool bad = false;
            const std::vector<billeditor::ScannedCode> codes =
                billeditor::SplitScannedText(text, d->mstrBarCodeSep, &bad);
            for (const billeditor::ScannedCode& code : codes)
                InsertMtlByCodeOne(code.barCode, code.quantity);
            if (bad) {
                // The lines before the unreadable quantity stay; the box keeps its text.
                mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByCode"), text);
                return;
            }
        }
        // Prices are recalculated once after the whole input, not per code. The batch branch has
        // returned before this and clears the box itself.
        CalcOrderMtlPrice();
        d->txtBarCode->clear();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByCode"));
    }
}

// Tries three things in turn: a row already holding the barcode, goods with this barcode in the
// database, and finally a scale barcode that carries the goods code with quantity or money. When
// none of them fits, nothing is added.
void dlgOrder::InsertMtlByCodeOne(const QString& barCode, double quantity)
{
    try {
        // An Enter on an empty box stands for no goods.
        if (barCode.trimmed().isEmpty())
            return;
        GridControl& grid = *d->grdPage;
        const int row = ScanRowWith(grid, "BarCode", barCode);
        if (const clsMtlPtr line = row >= 0 ? mdlMtl::LineOfRow(grid, row) : nullptr) {
            if (d->mlngOrderType == 56) {
                // For order type 56 the scanned quantity replaces PDAmount; for other types it is
                // added to Amount. Scanning 3 on a line that holds 2 gives 3 in the first case and
                // 5 in the second.
                line->PDAmount = quantity;
                ControlItem* ck = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("InCK")) : nullptr;
                mdlMtl::UpdateCKKC(grid, ck ? ck->Text() : QString(), *line, row, d->txtCode->text());
                mdlMtl::UpdateTailGridByRow(grid, row);
            } else {
                line->SetAmount(line->Amount() + quantity);
                mdlMtl::UpdateMtlToGrid(grid, line, row, true);
            }
            if (d->mbLoaded)
                d->mbChanged = true;
            return;
        }
        clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(barCode, d->mlngBusinessType, QString(), QStringLiteral("BarCode"));
        if (line && !line->Code.isEmpty()) {
            line->SetAmount(quantity);
        } else {
            QString wareCode;
            double number = 0;
            double money = 0;
            // The quantity now comes from the barcode itself; the quantity passed in is not used
            // on this path.
            mdlSystem::ParseBarCode(barCode, wareCode, number, money);
            line = mdlMtl::GetMtlFromDBByCode(wareCode, d->mlngBusinessType, QString(), QStringLiteral("Code"));
            if (!line || line->Code.isEmpty())
                return;
            line->SetAmount(number);
            // With both figures given, the unit price follows from them: 0.5 and 6.00 make 12 per
            // unit. With a quantity but no money, the price from the database stands.
            if (number != 0 && money != 0) {
                line->SalePrice = money / number;
                line->SetCJPrice(money / number);
            } else if (number == 0 && money != 0) {
                // Only money is known, so the quantity is money divided by the goods' price: 6.00
                // at 12 gives 0.5. A price of 0 allows no quantity, and the line is dropped before
                // the division.
                if (line->OriginPrice() == 0)
                    return;
                line->SetAmount(money / line->OriginPrice());
            }
        }
        InsertScannedLine(line);
    } catch (...) {
        // The exception ends here, so the loop in InsertMtlByCode goes on with the next code.
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByCodeOne"), barCode);
    }
}

// The length alone decides the meaning: 8 characters are a batch number, 10 or 11 set mstrPosCode,
// and any other length just clears the box.
void dlgOrder::InsertMtlByPiHao()
{
    try {
        const QString text = d->txtBarCode->text();
        if (text.length() == 8) {
            // A batch already in the grid is not added a second time.
            if (ScanRowWith(*d->grdPage, "PiHao", text) >= 0)
                return;
            const clsMtlPtr line = mdlMtl::GetMtlFromDBByField(text, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PiHao"));
            if (line && !line->Code.isEmpty()) {
                // The code scanned earlier applies to each batch that follows until another one
                // replaces it; while there is none, the line keeps the PosCode it was loaded with.
                if (!d->mstrPosCode.isEmpty())
                    line->PosCode = d->mstrPosCode;
                InsertScannedLine(line);
            }
        } else if (text.length() == 10 || text.length() == 11) {
            // The eleventh character, if present, is cut off.
            d->mstrPosCode = text.left(10);
        }
        d->txtBarCode->clear();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByPiHao"));
    }
}

// Looks in the detail grid, not in the goods grid. Before RecordAntiCode has set up its columns
// there is no "AntiCode" column, and the answer is false.
bool dlgOrder::IsAntiCodeRecorded(const QString& code) const
{
    return ScanRowWith(*d->grdDetail, "AntiCode", code) >= 0;
}

// Appends one detail row for a code. It does not check for duplicates or touch the line's
// quantity, so callers ask IsAntiCodeRecorded first and see to the amount themselves.
void dlgOrder::RecordAntiCode(const clsMtl& line, const QString& code, int pieces)
{
    GridControl& detail = *d->grdDetail;
    if (detail.ColIndex(QStringLiteral("AntiCode")) < 0) {
        // A detail grid without a layout of its own gets the five columns it needs.
        const char* keys[] = {"BillCode", "CLCode", "AntiCode", "BarCode", "Amount"};
        const char* captions[] = {"单据编号", "商品编码", "防伪码", "条码", "数量"};
        // Six columns for five keys: column 0 gets no key, and the keys fill columns 1 to 5.
        detail.SetCols(6);
        detail.SetRows(1);
        detail.SetFixedRows(1);
        for (int i = 0; i < 5; ++i) {
            detail.SetColKey(i + 1, QString::fromLatin1(keys[i]));
            detail.SetTextMatrix(0, i + 1, QString::fromUtf8(captions[i]));
        }
    }
    detail.SetRows(detail.Rows() + 1);
    // The appended row is the last one: a grid with only its header grows from 1 row to 2, and the
    // code goes into row 1.
    const int row = detail.Rows() - 1;
    // Skips keys the layout does not have, so a detail grid with its own layout needs no column
    // but "AntiCode".
    const auto put = [&](const char* key, const QString& text) {
        const int col = ScanColOf(detail, key);
        if (col >= 0)
            detail.SetTextMatrix(row, col, text);
    };
    put("BillCode", d->mcOrder ? d->mcOrder->Code : QString());
    put("CLCode", line.Code);
    put("AntiCode", code);
    put("BarCode", line.BarCode);
    put("Amount", QString::number(pieces));
}

// Stock-in bills: a goods barcode picks its line (adding it with quantity 0).
void dlgOrder::PickUpBarCodeLine(const QString& barCode)
{
    GridControl& grid = *d->grdPage;
    const int row = ScanRowWith(grid, "BarCode", barCode);
    if (row >= 0) {
        d->mcMtl = mdlMtl::LineOfRow(grid, row);
        // The cursor is what links the two scans: AddAntiCodeToCurrentLine credits the following
        // codes to the row it stands on.
        grid.SetRow(row);
        return;
    }
    const clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(barCode, d->mlngBusinessType, QString(), QStringLiteral("BarCode"));
    // An unknown barcode is no goods: no empty line is added for it.
    if (!line || line->Code.isEmpty())
        return;
    // Starts at 0 because the codes scanned next add their pieces to this line.
    line->SetAmount(0);
    d->mcMtl = InsertScannedLine(line);
    grid.SetRow(ScanRowWith(grid, "BarCode", barCode));
}

// Stock-in bills: a code for the line under the cursor.
void dlgOrder::AddAntiCodeToCurrentLine(const QString& code, int pieces)
{
    GridControl& grid = *d->grdPage;
    const clsMtlPtr current = mdlMtl::LineOfRow(grid, grid.Row());
    // A line without a barcode takes no codes, and a code already recorded is not counted again.
    if (!current || current->BarCode.isEmpty() || IsAntiCodeRecorded(code))
        return;
    d->mcMtl = current;
    RecordAntiCode(*current, code, pieces);
    // The pieces go to the first row with the same goods code. If the goods stand in rows 2 and 5
    // and the cursor is on 5, row 2 is raised and mcMtl moves to its line.
    const int row = ScanRowWith(grid, "CLCode", current->Code);
    if (const clsMtlPtr line = row >= 0 ? mdlMtl::LineOfRow(grid, row) : nullptr) {
        line->SetAmount(line->Amount() + pieces);
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        d->mcMtl = line;
    }
}

// Stock-in bills scan in two steps, a 13-character goods barcode and then its codes. On other
// bills the code alone finds the goods, adds or raises their line and is then recorded. The result
// is 0 on each path and tells the caller nothing.
long dlgOrder::InsertMtlByAntiCode(const QString& text)
{
    try {
        const bool stockIn = d->mlngInOutType == 1;
        const int pieces = billeditor::AntiCodePieces(text);
        if (stockIn) {
            if (text.length() == 13)
                PickUpBarCodeLine(text);
            else if (pieces > 0)
                AddAntiCodeToCurrentLine(text, pieces);
            return 0;
        }
        // No pieces means the text is not a code; a recorded code must not raise the quantity
        // twice.
        if (pieces == 0 || IsAntiCodeRecorded(text))
            return 0;
        QString barCode;
        clsMtlPtr received;
        QString goodsCode = mdlMtl::GetMtlCodeByAntiCode(text, barCode, received);
        // A second try without the last two characters, so 10 become 8 and 11 become 9. The pieces
        // still come from the full text, and the full text is what gets recorded.
        if (goodsCode.isEmpty() && (text.length() == 10 || text.length() == 11))
            goodsCode = mdlMtl::GetMtlCodeByAntiCode(text.left(text.length() - 2), barCode, received);
        if (goodsCode.isEmpty())
            return 0;
        GridControl& grid = *d->grdPage;
        // Uses the barcode the lookup filled in, not the scanned text. If it is empty no row
        // matches, and a new line is built from the goods code.
        const int row = ScanRowWith(grid, "BarCode", barCode);
        clsMtlPtr line = row >= 0 ? mdlMtl::LineOfRow(grid, row) : nullptr;
        if (line) {
            line->SetAmount(line->Amount() + pieces);
            mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        } else {
            line = mdlMtl::GetMtlFromDBByCode(goodsCode, d->mlngBusinessType,
                                              d->mcOrder ? d->mcOrder->Customer : QString(), QStringLiteral("Code"));
            if (!line || line->Code.isEmpty())
                return 0;
            line->SetAmount(pieces);
            if (received) {
                line->CusText1 = received->CusText1;
                line->CusText2 = received->CusText2;
                line->CusText3 = received->CusText3;
            }
            line = InsertScannedLine(line);
        }
        d->mcMtl = line;
        // Recorded only once a line exists, so a code whose goods were not found can be scanned
        // again later.
        RecordAntiCode(*line, text, pieces);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByAntiCode"), text);
    }
    return 0;
}

// Unlike InsertMtlByAntiCode, a code on bills other than stock-in does not look up its goods: it
// belongs to the line under the cursor. Only lengths 8, 10 and 12 count as codes; on stock-in
// bills any other length is taken as a goods barcode, elsewhere it is ignored.
long dlgOrder::InsertMtlByAntiCodeEx(const QString& text)
{
    try {
        const bool stockIn = d->mlngInOutType == 1;
        const int length = static_cast<int>(text.length());
        const bool isCode = length == 8 || length == 10 || length == 12;
        const int pieces = billeditor::AntiCodePiecesEx(text, stockIn);
        if (stockIn) {
            if (isCode)
                AddAntiCodeToCurrentLine(text, pieces);
            else
                PickUpBarCodeLine(text);
            return 0;
        }
        if (!isCode)
            return 0;
        GridControl& grid = *d->grdPage;
        // With the cursor on the header the last row is taken: with 1 fixed row and 5 rows in all,
        // row 4.
        if (grid.Row() < grid.FixedRows())
            grid.SetRow(grid.Rows() - 1);
        const clsMtlPtr line = mdlMtl::LineOfRow(grid, grid.Row());
        d->mcMtl = line;
        // A code is also refused when a shorter or "00" form of it is recorded. For 123456780102
        // the check covers the code itself, 12345678 and 123456780100.
        if (!line || IsAntiCodeRecorded(text) || IsAntiCodeRecorded(text.left(8))
            || (length == 12 && !text.endsWith(QLatin1String("00")) && IsAntiCodeRecorded(text.left(10) + QStringLiteral("00"))))
            return 0;
        RecordAntiCode(*line, text, pieces);
        // The quantity is not added here but left to this call, which has to come after the new
        // detail row has been written.
        UpdateMtlAmountByDetail(line->Code);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByAntiCodeEx"), text);
    }
    return 0;
}

// ---- The manual panel --------------------------------------------------------

void dlgOrder::txtCLCode_Enter()
{
    for (int round = 0; round < 2; ++round) {
        const clsMtlPtr goods =
            mdlMtl::GetMtlFromDBByCode(d->txtCLCode->text().trimmed(), 1, QString(), QStringLiteral("Code"));
        const bool found = goods && !goods->Code.isEmpty();
        // The box keeps the unit dictionary as its list; the goods' unit is
        // only shown in it.
        billeditor::ShowUnit(*d->cmbUnit, found ? goods->Unit : QString());
        // Unknown goods blank the name and set the price to 0, so nothing from the previous goods
        // stays on show.
        d->txtCLName->setText(found ? goods->name : QString());
        d->txtPrice->setText(bills::NumText(found ? (d->mlngInOutType == 1 ? goods->CostPrice : goods->SalePrice) : 0));
        d->txtAmount->clear();
        if (found) {
            d->txtAmount->setFocus();
            return;
        }
        QString code = d->txtCLCode->text().trimmed();
        if (round > 0 || !mdlGridEx::ShowPopCodeListByTextBox(*d->txtCLCode, code, d->txtCLCode->text()))
            return;
        d->txtCLCode->setText(code);
    }
}

void dlgOrder::InsertMtlByInput()
{
    try {
        const QString customer = d->mcOrder ? d->mcOrder->Customer : QString();
        QString code = d->txtCLCode->text().trimmed();
        // An unknown code opens the code list. If nothing is picked there, the lookup below
        // decides and an empty result adds no line.
        if (!mdlMtl::IsExistMtl(code)) {
            if (mdlGridEx::ShowPopCodeListByTextBox(*d->txtCLCode, code, d->txtCLCode->text()))
                d->txtCLCode->setText(code);
        }
        const clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(code, d->mlngBusinessType, customer, QStringLiteral("Code"));
        if (!line || line->Code.isEmpty())
            return;
        line->SetAmount(core::LeadingNumber(d->txtAmount->text()));
        const double price = core::LeadingNumber(d->txtPrice->text());
        line->SetOriginPrice(price);
        // The typed price goes to the cost price for mlngInOutType 1 and 0, and to the sale price
        // for other values.
        if (d->mlngInOutType == 1 || d->mlngInOutType == 0)
            line->CostPrice = price;
        else
            line->SalePrice = price;
        line->UpdatePrice(price);
        if (d->txtBarCode)
            line->BarCode = d->txtBarCode->text();
        InsertScannedLine(line);
        CalcOrderMtlPrice();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByInput"));
    }
}
