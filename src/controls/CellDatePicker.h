#pragma once

#include "controls/DateBox.h"

class QCalendarWidget;

namespace platform::grid {
class GridControl;
}

namespace controls {

// A date and time box laid over a grid cell, typed into as free text
// (DateBox), whose calendar drops down when code asks (DropDown), not only
// when the user clicks its arrow. Esc and
// Enter are reported to the owner, and so is the focus leaving the box for
// anything but its own calendar.
class CellDatePicker : public DateBox {
    Q_OBJECT
public:
    explicit CellDatePicker(QWidget* parent = nullptr);
    ~CellDatePicker() override;

    // Stands over the grid's cell on the date the cell shows (today for a
    // cell without one), keeps the cell's text (CellText) and takes the focus.
    void OpenOver(const platform::grid::GridControl& grid, int row, int col);
    // The cell's text when the box was laid over it.
    QString CellText() const { return mCellText; }

    // Opens the calendar under the box on the box's date.
    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;
    QCalendarWidget* Calendar() const { return mCalendar; }

signals:
    // Esc (27) and Enter (13).
    void KeyDown(int keyCode);
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QCalendarWidget* mCalendar = nullptr;
    QString mCellText;
};

} // namespace controls
