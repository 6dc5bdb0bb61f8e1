#pragma once
#include <QWidget>

class QLineEdit;
class QMdiArea;
namespace platform::grid {
class GridControl;
}

// A small bill-like window that opens the goods picker and the code lists
// the way the bill editor will: the goods-code column's cell button opens the
// picker, an unknown code typed into a line or into the goods-code box opens
// the goods list, and Enter in the customer box opens the customer list.
class frmGridDemo : public QWidget {
    Q_OBJECT
public:
    explicit frmGridDemo(QWidget* parent = nullptr);
    ~frmGridDemo() override;

    platform::grid::GridControl& grdLines() const;
    QLineEdit& txtGoodsCode() const;
    QLineEdit& txtCustomer() const;

    // What the user does, reachable without showing the window.
    void CellButtonClick(int row, int col);
    void AfterEdit(int row, int col);
    void GoodsCodeEntered();
    void CustomerEntered();

private:
    // Writes the goods with that code into the line (quantity 1); an empty
    // code empties the line. With the goods-line services installed the row
    // also keeps the goods line as its data.
    void FillLine(int row, const QString& code);

    platform::grid::GridControl* mGrid;
    QLineEdit* mGoodsCode;
    QLineEdit* mCustomer;
};

namespace grid {
// Opens the demonstration window as a child of the main window's MDI area.
void ShowGridDemo(QMdiArea& mdiArea);
} // namespace grid
