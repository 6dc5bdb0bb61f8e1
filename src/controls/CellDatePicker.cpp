#include "CellDatePicker.h"

#include "DateText.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>

namespace controls {

CellDatePicker::CellDatePicker(QWidget* parent)
    : DateBox(parent)
    , mCalendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("dtPick"));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mCalendar->setObjectName(QStringLiteral("dtPickCalendar"));
    mCalendar->setWindowFlags(Qt::Popup);
    mCalendar->hide();
    // A day chosen keeps the time of day the box holds.
    // The calendar closes before the day is taken, so that whatever the new
    // date sets off (a message, a write) meets no open pop-up.
    connect(mCalendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        CloseUp();
        setFocus();
        setDateTime(QDateTime(day, time()));
    });
    connect(mCalendar, &QCalendarWidget::activated, this, [this](QDate day) {
        CloseUp();
        setFocus();
        setDateTime(QDateTime(day, time()));
    });
}

CellDatePicker::~CellDatePicker() = default;

void CellDatePicker::DropDown()
{
    mCalendar->setSelectedDate(date());
    mCalendar->adjustSize();
    QPoint below = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = QApplication::screenAt(below)) {
        const QRect room = screen->availableGeometry();
        if (below.y() + mCalendar->height() > room.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - mCalendar->height());
        below.setX(std::min(below.x(), room.right() - mCalendar->width()));
    }
    mCalendar->move(below);
    mCalendar->show();
}

void CellDatePicker::OpenOver(const platform::grid::GridControl& grid, int row, int col) {
    // The grid measures in twips, 15 to a pixel.
    constexpr int kTwipsPerPixel = 15;
    mCellText = grid.TextMatrix(row, col);
    setGeometry(grid.ColPos(col) / kTwipsPerPixel, grid.RowPos(row) / kTwipsPerPixel,
                grid.ColWidth(col) / kTwipsPerPixel, grid.RowHeight(row) / kTwipsPerPixel);
    show();
    const QDateTime shown = ReadDate(mCellText);
    setDate(shown.isValid() ? shown.date() : QDate::currentDate());
    setFocus();
}

void CellDatePicker::CloseUp() { mCalendar->hide(); }

bool CellDatePicker::IsDroppedDown() const { return mCalendar->isVisible(); }

void CellDatePicker::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        CloseUp();
        emit KeyDown(27);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseUp();
        emit KeyDown(13);
        return;
    default: DateBox::keyPressEvent(event);
    }
}

void CellDatePicker::focusOutEvent(QFocusEvent* event)
{
    DateBox::focusOutEvent(event);
    // Focus going to the dropped calendar stays within the picker.
    if (event->reason() == Qt::PopupFocusReason || IsDroppedDown())
        return;
    emit LostFocus();
}

} // namespace controls
