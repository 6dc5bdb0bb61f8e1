// The date picker of the detail grid: a date cell is edited with a
// calendar laid over it, or typed into. A chosen or typed date goes into the
// cell at once; Esc puts back the text the cell had, Enter or leaving the
// picker closes it, and a typed text that is no date is refused.
#include "InputFormState.h"

#include "bills/mdlMtl.h"
#include "controls/DateBox.h"
#include "core/PassOver.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QTableView>

namespace {

const QString kCellDate = QStringLiteral("yyyy-MM-dd");

// The cell's text as a date: the date part of a stored date and time, or
// nothing.
QDate CellDate(const QString& text) {
    const QString day = text.trimmed().left(10);
    QDate date = QDate::fromString(day, kCellDate);
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("yyyy/M/d"));
    return date;
}

// Keys and the loss of focus of the picker, to the form's handlers.
class PickerEvents : public QObject {
public:
    PickerEvents(dlgInputEx& form, QObject* parent) : QObject(parent), mForm(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            const int code = key == Qt::Key_Escape ? 27 : (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : 0;
            if (code != 0) {
                int keyCode = code;
                mForm.dtPick_KeyDown(keyCode);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The calendar's own pop-up takes the focus without leaving the picker.
            auto* picker = qobject_cast<QDateTimeEdit*>(watched);
            if (picker && !(picker->calendarWidget() && picker->calendarWidget()->isVisible()))
                mForm.dtPick_LostFocus();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    dlgInputEx& mForm;
};

} // namespace

void dlgInputEx::BuildDatePicker() {
    dtPick = new controls::DateBox(grdPage->View()->viewport());
    dtPick->setObjectName(QStringLiteral("dtPick"));
    dtPick->setCalendarPopup(true);
    dtPick->setDisplayFormat(kCellDate);
    dtPick->hide();
    dtPick->installEventFilter(new PickerEvents(*this, dtPick));
    connect(dtPick, &QDateTimeEdit::dateChanged, this, [this] { dtPick_Change(); });
    connect(grdPage, &platform::grid::GridControl::StartEdit, this, [this](int row, int col, bool& cancel) {
        if (col >= 0 && grdPage->ColDataType(col) == platform::grid::DataDate) {
            cancel = true;
            OpenDatePicker(row, col);
        }
    });
    // The picker sits on its cell: the grid neither scrolls nor lets its rows
    // and columns be resized from under an open picker.
    connect(grdPage, &platform::grid::GridControl::BeforeScroll, this,
            [this](int, int, int, int, bool& cancel) { cancel = cancel || dtPick->isVisible(); });
    connect(grdPage, &platform::grid::GridControl::BeforeUserResize, this,
            [this](int, int, bool& cancel) { cancel = cancel || dtPick->isVisible(); });
}

void dlgInputEx::OpenDatePicker(int row, int col) {
    const QString before = grdPage->TextMatrix(row, col);
    d->mlngEditRow = -1; // placing the picker is no choice of the user's
    d->mlngEditCol = -1;
    // A cell without a date starts on yesterday; the empty date stored as
    // 1901-01-01 starts on today.
    QDate date = CellDate(before);
    if (!date.isValid())
        date = QDate::currentDate().addDays(-1);
    else if (date == QDate(1901, 1, 1))
        date = QDate::currentDate();
    dtPick->setDate(date);
    dtPick->setProperty("Tag", before);
    // A picker that cannot be placed over the cell still edits it.
    core::PassOver([&] {
        QTableView* view = grdPage->View();
        dtPick->setGeometry(view->visualRect(view->model()->index(row, col)).adjusted(0, 0, 0, 2));
    });
    d->mlngEditRow = row;
    d->mlngEditCol = col;
    dtPick->show();
    dtPick->raise();
    dtPick->setFocus();
    // The calendar drops down at once, as F4 would open it.
    dtPick->DropDown();
}

// A goods line is saved from the line object its row holds: the row's
// cells, the date just put in or put back, go into it.
void dlgInputEx::CellIntoGoodsLine(int row) {
    if (d->mlngPropType != 1)
        return;
    // A goods line that cannot take the date keeps the cell's date; the line is read again on saving.
    core::PassOver([&] {
        if (const clsMtlPtr line = mdlMtl::LineOfRow(*grdPage, row))
            mdlMtl::UpdateGridRowToMtl(*grdPage, row, *line);
    });
}

void dlgInputEx::dtPick_Change() {
    if (d->mlngEditRow < 0 || d->mlngEditCol < 0)
        return;
    // A date that cannot be written leaves the cell as it was; the user picks again.
    core::PassOver([&] {
        grdPage->SetTextMatrix(d->mlngEditRow, d->mlngEditCol, dtPick->date().toString(kCellDate));
        CellIntoGoodsLine(d->mlngEditRow);
        OnInputChanged();
    });
}

bool dlgInputEx::RefuseTypedPickDate() {
    if (!dtPick->isVisible() || dtPick->TypedDateTime())
        return false;
    const int row = d->mlngEditRow;
    const int col = d->mlngEditCol;
    const bool onCell = row >= grdPage->FixedRows() && row < grdPage->Rows() && col >= 0 && col < grdPage->Cols();
    const QString caption = onCell ? grdPage->TextMatrix(0, col) : QString();
    // The picker's text made a date again before it closes, so that no
    // later focus change refuses it twice.
    d->mlngEditRow = -1;
    d->mlngEditCol = -1;
    const QDate before = CellDate(dtPick->property("Tag").toString());
    dtPick->setDate(before.isValid() ? before : dtPick->date());
    if (onCell) {
        grdPage->SetTextMatrix(row, col, dtPick->property("Tag").toString());
        CellIntoGoodsLine(row);
    }
    CloseDatePicker();
    platform::ui::MsgBox(caption + controls::NotADateComplaint(), platform::ui::vbExclamation);
    return true;
}

void dlgInputEx::dtPick_KeyDown(int& keyCode) {
    if (keyCode == 13 && RefuseTypedPickDate())
        return;
    if (keyCode == 27) {
        if (d->mlngEditRow >= 0 && d->mlngEditCol >= 0) {
            grdPage->SetTextMatrix(d->mlngEditRow, d->mlngEditCol, dtPick->property("Tag").toString());
            CellIntoGoodsLine(d->mlngEditRow);
        }
        CloseDatePicker();
    } else if (keyCode == 13) {
        CloseDatePicker();
    }
}

void dlgInputEx::dtPick_LostFocus() {
    if (!RefuseTypedPickDate())
        CloseDatePicker();
}

void dlgInputEx::CloseDatePicker() {
    d->mlngEditRow = -1;
    d->mlngEditCol = -1;
    dtPick->hide();
    if (grdPage->isVisible())
        grdPage->View()->setFocus();
}
