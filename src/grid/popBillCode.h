#pragma once
#include <QDialog>

namespace platform::grid {
class GridControl;
}

// The borderless code list that opens under a cell or box: one grid, Enter
// or a double click picks the current row, Escape cancels. It hides itself
// (its grid stays readable) and the opener reads ModalResult.
class popBillCode : public QDialog {
    Q_OBJECT
public:
    explicit popBillCode(QWidget* parent = nullptr);
    ~popBillCode() override;

    // 0 after load, 1 picked, 2 cancelled (or closed).
    long ModalResult = 0;

    platform::grid::GridControl& grdPage() const;

    // A key press of the window or its grid (key preview): 13 picks, 27 cancels.
    void KeyPress(int keyAscii);
    void Pick();
    void Cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    platform::grid::GridControl* mGrid;
};
