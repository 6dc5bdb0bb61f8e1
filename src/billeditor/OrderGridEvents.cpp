// The line grid's events: date cells edited in a date picker laid over the
// cell, the tip beside goods names and remarks, no scrolling or resizing
// under an open picker or tip, and the voucher lines' subject and memo
// pickers.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/CellDatePicker.h"
#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QTableView>

namespace {

using platform::grid::GridControl;

// Compared with a column's ColDataType: cells in columns of this type are edited through the
// picker, never through the grid's own cell editor.
constexpr int kDateColumn = 7;

// The cell's rectangle in the grid's own coordinates.
QRect CellRect(const GridControl& grid, int row, int col)
{
    const QTableView* view = grid.View();
    // visualRect answers in viewport coordinates, but the picker and the tip are children of the
    // grid itself. Without the mapping both would be shifted by the space the headers take. mapTo
    // needs the grid to be an ancestor of the viewport.
    const QRect inViewport = view->visualRect(view->model()->index(row, col));
    return QRect(view->viewport()->mapTo(&grid, inViewport.topLeft()), inViewport.size());
}

// Midnight counts as "no time given": 5 March 2024 00:00:00 becomes "2024-03-05", while 14:30 on
// that day becomes "2024-03-05 14:30:00". A time of exactly midnight therefore can't be told from
// a plain date in the cell.
QString PickedText(const QDateTime& value)
{
    return value.time() == QTime(0, 0) ? value.toString(QStringLiteral("yyyy-MM-dd"))
                                       : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What a dictionary picker hands back: the chosen entry's code and name.
class DictionaryChoice : public shell::ListPickReceiver {
public:
    void SetControlText(const QString& sCode, const QString& sText, long) override
    {
        code = sCode;
        text = sText;
        chosen = true;
    }
    QString code;
    QString text;
    // Tells a picker closed without a choice from one that handed back empty texts; only
    // SetControlText sets it.
    bool chosen = false;
};

} // namespace

// Both accessors dereference unchecked, so they may be called only after ConnectGridEvents has
// created the two widgets.
QDateTimeEdit& dlgOrder::dtPick() const { return *d->dtPick; }
QLabel& dlgOrder::lblTip() const { return *d->lblTip; }

// Creates the picker and the tip once and wires the grid to them. The guard on dtPick makes a
// second call do nothing; otherwise every handler would be connected twice. The line grid must
// exist before the first call.
void dlgOrder::ConnectGridEvents()
{
    if (d->dtPick)
        return;
    GridControl& grid = *d->grdPage;
    d->dtPick = new controls::CellDatePicker(&grid);
    d->dtPick->hide();
    d->lblTip = new QLabel(QStringLiteral("提示"), &grid);
    d->lblTip->setObjectName(QStringLiteral("lblTip"));
    d->lblTip->setAutoFillBackground(true);
    d->lblTip->setStyleSheet(QStringLiteral("background-color: #FFFFC0; border: 1px solid gray;"));
    d->lblTip->setWordWrap(true);
    d->lblTip->hide();
    connect(&grid, &GridControl::StartEdit, this, &dlgOrder::grdPage_StartEdit);
    connect(&grid, &GridControl::AfterSelChange, this,
            [this](int, int, int row, int col) { grdPage_AfterSelChange(row, col); });
    // The picker is placed once, when it opens, and would not follow its cell, so scrolling is
    // refused while it shows. A visible tip alone does not stop a scroll.
    connect(&grid, &GridControl::BeforeScroll, this,
            [this](int, int, int, int, bool& cancel) { cancel = d->dtPick->isVisible(); });
    // Resizing is also refused under a tip, whose position and, for remarks, width were taken from
    // the cell's rectangle.
    connect(&grid, &GridControl::BeforeUserResize, this,
            [this](int, int, bool& cancel) { cancel = d->dtPick->isVisible() || d->lblTip->isVisible(); });
    connect(&grid, &GridControl::ComboCloseUp, this, [](int, int, bool& finish) { finish = true; });
    connect(&grid, &GridControl::CellButtonClick, this, &dlgOrder::grdPage_VoucherCellButtonClick);
    connect(d->dtPick, &QDateTimeEdit::dateTimeChanged, this, [this] { dtPick_Change(); });
    connect(d->dtPick, &controls::CellDatePicker::KeyDown, this, [this](int key) { dtPick_KeyDown(key); });
    // A choice is already in the cell when the focus leaves, because dtPick_Change writes at once,
    // so hiding is enough. Text that reads as no date is handled by RefuseTypedPickDate, which
    // hides the picker itself.
    connect(d->dtPick, &controls::CellDatePicker::LostFocus, this, [this] {
        if (!RefuseTypedPickDate())
            d->dtPick->hide();
    });
}

// Runs before a cell goes into editing. Columns of other types return with cancel untouched and
// keep the normal editor; for a date column the edit is cancelled and the picker opens over the
// cell with the cell's date.
void dlgOrder::grdPage_StartEdit(int row, int col, bool& cancel)
{
    GridControl& grid = *d->grdPage;
    if (!d->dtPick || col < 0 || grid.ColDataType(col) != kDateColumn)
        return;
    cancel = true;
    const QString text = grid.TextMatrix(row, col);
    QDateTime value = bills::IsDateText(text) ? bills::ParseDateText(text) : QDateTime();
    // Text that yields no valid date opens the picker one day back: on 10 March at 09:15 it offers
    // 9 March 09:15. The cell keeps its text until the user changes the value.
    if (!value.isValid())
        value = QDateTime::currentDateTime().addDays(-1);
    else if (value.date() == QDate(1901, 1, 1))
        value = QDateTime::currentDateTime(); // the stored empty date
    d->dtPick->setGeometry(CellRect(grid, row, col));
    // The flag silences dtPick_Change while the value is loaded. mlngPickRow and mlngPickCol still
    // name the previously opened cell at this point, so the signal would otherwise write this date
    // there.
    d->pickOpening = true;
    d->dtPick->setDateTime(value);
    d->pickOpening = false;
    // The cell's text as it was before editing, kept unparsed; Escape and a refused entry both
    // write it back.
    d->dtPick->setProperty("Tag", text);
    d->mlngPickRow = row;
    d->mlngPickCol = col;
    // The order matters: a hidden widget can't take the focus, so the picker is shown and raised
    // before setFocus and the drop-down.
    d->dtPick->show();
    d->dtPick->raise();
    d->dtPick->setFocus();
    d->dtPick->DropDown();
}

// Writes each change of the picker straight into the remembered cell, so closing the picker needs
// no separate commit. It ignores values loaded by the code itself and calls made before a cell was
// remembered.
void dlgOrder::dtPick_Change()
{
    if (d->pickOpening || d->mlngPickRow < 0 || d->mlngPickCol < 0)
        return;
    GridControl& grid = *d->grdPage;
    // The grid may have lost rows or columns since the picker opened, so the remembered cell is
    // checked again.
    if (d->mlngPickRow >= grid.Rows() || d->mlngPickCol >= grid.Cols())
        return;
    grid.SetTextMatrix(d->mlngPickRow, d->mlngPickCol, PickedText(d->dtPick->dateTime()));
    if (d->mlngPropType == 1 && grid.Row() >= grid.FixedRows())
        if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, grid.Row()))
            mdlMtl::UpdateGridRowToMtl(grid, grid.Row(), *line);
    // Cells written while the bill is still loading do not mark it as changed.
    if (d->mbLoaded)
        d->mbChanged = true;
}

// Returns true when the typed text was no date and has been dealt with: old text restored, picker
// and tip hidden, message shown. False means the picker is hidden or its text reads as a date, and
// the caller goes on to close it as usual.
bool dlgOrder::RefuseTypedPickDate()
{
    if (!d->dtPick->isVisible() || d->dtPick->TypedDateTime())
        return false;
    GridControl& grid = *d->grdPage;
    const int row = d->mlngPickRow;
    const int col = d->mlngPickCol;
    // Tested once for all later steps: if the remembered cell is gone, the picker still closes and
    // the message still appears, only without the column's heading and without a cell being
    // restored.
    const bool onCell = row >= grid.FixedRows() && row < grid.Rows() && col >= 0 && col < grid.Cols();
    const QString caption = onCell ? grid.TextMatrix(0, col) : QString();
    // The cell's own text back, and the line follows it as after a choice.
    d->pickOpening = true;
    const QString before = d->dtPick->property("Tag").toString();
    // If the old text was no date either, the picker keeps its last value; the cell still gets the
    // old text exactly, from the saved Tag.
    d->dtPick->setDateTime(bills::IsDateText(before) ? bills::ParseDateText(before) : d->dtPick->dateTime());
    d->pickOpening = false;
    d->dtPick->hide();
    d->lblTip->hide();
    if (onCell) {
        grid.SetTextMatrix(row, col, before);
        if (d->mlngPropType == 1)
            if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
                mdlMtl::UpdateGridRowToMtl(grid, row, *line);
    }
    // The picker is hidden and the grid has the focus before the modal message appears, so the
    // message never stands over an open picker.
    grid.setFocus();
    platform::ui::MsgBox(caption + controls::NotADateComplaint(), platform::ui::vbExclamation);
    return true;
}

// Enter (13) closes and keeps what dtPick_Change has written, Escape (27) closes and restores the
// cell's text, and other keys leave the picker open.
void dlgOrder::dtPick_KeyDown(int keyCode)
{
    GridControl& grid = *d->grdPage;
    // Enter on text that is no date must stop here: RefuseTypedPickDate has already closed the
    // picker and moved the focus.
    if (keyCode == 13 && RefuseTypedPickDate())
        return;
    if (keyCode == 27) {
        // The undo puts the cell's text back; the line keeps what the change wrote.
        if (grid.Row() >= 0 && grid.Col() >= 0)
            grid.SetTextMatrix(grid.Row(), grid.Col(), d->dtPick->property("Tag").toString());
    } else if (keyCode != 13) {
        return;
    }
    d->dtPick->hide();
    d->lblTip->hide();
    grid.setFocus();
}

void dlgOrder::grdPage_AfterSelChange(int row, int col)
{
    GridControl& grid = *d->grdPage;
    if (!d->lblTip || col < 0 || col >= grid.Cols() || row < 0 || row >= grid.Rows())
        return;
    const QString key = grid.ColKey(col);
    QLabel& tip = *d->lblTip;
    const QFontMetrics metrics(font());
    const QRect cell = CellRect(grid, row, col);
    // Below the cell, or ending at its bottom edge where the grid has no room.
    const auto topFor = [&](int tipHeight) {
        // In a grid 400 high, a tip 60 high under a cell ending at 200 starts at 201. For a cell
        // ending at 380 it would need 441, so it starts at 321 and ends at 380.
        return grid.height() < tipHeight + cell.bottom() + 1 ? cell.bottom() + 1 - tipHeight : cell.bottom() + 1;
    };
    try {
        if (key.compare(QLatin1String("CLName"), Qt::CaseInsensitive) == 0) {
            // The front desk sells what it holds: no stock tip there.
            const clsMtlPtr line = row >= grid.FixedRows() ? mdlMtl::LineOfRow(grid, row) : nullptr;
            if (!line || IsHotelMode() || line->name.isEmpty())
                return;
            tip.move(cell.right() + 1, topFor(tip.height()));
            tip.setText(mdlMtl::GetCKAmountText(*line, true));
            const QSize text = metrics.size(0, tip.text());
            // The tip only grows here, with 8 pixels to spare: at 100 wide, a text of 150 makes it
            // 158, while a text of 60 leaves it at 100.
            tip.resize(std::max(tip.width(), text.width() + 8), std::max(tip.height(), text.height() + 8));
            tip.show();
            tip.raise();
        } else if (key.compare(QLatin1String("Remark"), Qt::CaseInsensitive) == 0) {
            const QString text = grid.TextMatrix(row, col);
            if (text.isEmpty())
                return;
            tip.setText(text);
            // The remark is wrapped to the cell's width and the height follows: wrapped text 48
            // high gives a tip of 88. The resize precedes the move because topFor needs the final
            // height.
            tip.resize(cell.width(), metrics.boundingRect(QRect(0, 0, cell.width(), 0), Qt::TextWordWrap, text).height() + 40);
            tip.move(cell.left(), topFor(tip.height()));
            tip.show();
            tip.raise();
        } else {
            tip.hide();
        }
    } catch (...) {
        // The tip is help only: a failing stock read leaves it as it was.
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_AfterSelChange"));
    }
}

// Opens the dictionary for a subject or memo column and writes the choice into the clicked row.
// Other columns, and a window without a table name, are left alone.
void dlgOrder::grdPage_VoucherCellButtonClick(int row, int col)
{
    GridControl& grid = *d->grdPage;
    if (d->mstrTableName.isEmpty() || col < 0 || col >= grid.Cols())
        return;
    try {
        const QString key = grid.ColKey(col).toLower();
        const bool subject = key == QLatin1String("subcode") || key == QLatin1String("subname");
        if (!subject && key != QLatin1String("certmemo"))
            return;
        DictionaryChoice choice;
        std::vector<shell::SetUpCall> setUp{
            {QStringLiteral("Init"),
             {subject ? QStringLiteral("191K") : QStringLiteral("193K"), shell::AccountSetDatabaseArg(),
              subject ? QStringLiteral("CW_SubjectNew") : QStringLiteral("Pub_TypeDetail"), false}}};
        if (subject)
            setUp.push_back({QStringLiteral("SetGridShowTree"), {1}});
        // The window has to be modal: its receiver is the local choice object, which must outlive
        // it, and choice.chosen is read as soon as OpenWindow returns.
        shell::WindowRequest request = shell::MakeWindowRequest(shell::WindowKind::Dictionary, QStringLiteral("字典设置"),
                                                                std::move(setUp), shell::WindowShow::Modal,
                                                                shell::WindowInstance::New);
        request.receiver = static_cast<shell::ListPickReceiver*>(&choice);
        shell::OpenWindow(request);
        if (!choice.chosen)
            return;
        // A grid layout may lack one of the columns; that value is then skipped and the others are
        // still written.
        const auto put = [&](const char* column, const QString& text) {
            const int at = grid.ColIndex(QString::fromLatin1(column));
            if (at >= 0)
                grid.SetTextMatrix(row, at, text);
        };
        // Code and name are written together whichever of the two cells was clicked, so they stay
        // a pair. A memo takes only the text.
        if (subject) {
            put("SubCode", choice.code);
            put("SubName", choice.text);
        } else {
            put("CertMemo", choice.text);
        }
        // A picked subject or memo is a change like a typed one: asked about
        // before the window closes.
        if (d->mbLoaded)
            d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_CellButtonClick"));
    }
}
