#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
namespace platform::grid {
class GridControl;
}

// A trial bill (a sales issue) that runs the goods services the way the bill
// editor will: lines entered by code (the goods-code cell button opens the
// picker, an unknown code the goods list) with their derived cells, the price
// dialog from the price cells' buttons, the stock of the current line per
// warehouse, the stock check against the chosen warehouse, and the
// price-list export and import. Enter in the customer box opens the
// customer list.
class frmGridDemo : public QWidget {
    Q_OBJECT
public:
    explicit frmGridDemo(QWidget* parent = nullptr);
    ~frmGridDemo() override;

    platform::grid::GridControl& grdLines() const;
    QLineEdit& txtGoodsCode() const;
    QLineEdit& txtCustomer() const;
    QComboBox& cboCK() const;
    QPlainTextEdit& txtStock() const;

    // What the user does, reachable without showing the window.
    void CellButtonClick(int row, int col);
    void AfterEdit(int row, int col);
    void GoodsCodeEntered();
    void CustomerEntered();
    // Shows the stock of the row's goods per warehouse.
    void ShowStock(int row);
    // Checks every line against the chosen warehouse; true when all may go out.
    bool CheckStock();
    void ExportPrices();
    void ImportPrices();

private:
    // Puts the goods with that code into the line (quantity 1); an empty code
    // empties the line.
    void FillLine(int row, const QString& code);
    void LoadWarehouses();

    platform::grid::GridControl* mGrid;
    QLineEdit* mGoodsCode;
    QLineEdit* mCustomer;
    QComboBox* mCK;
    QPlainTextEdit* mStock;
};

namespace bills {
// Opens the trial bill as a child of the main window's MDI area.
void ShowGridDemo(QMdiArea& mdiArea);
} // namespace bills
