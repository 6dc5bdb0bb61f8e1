#pragma once
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
namespace platform::grid {
class GridControl;
}

// A trial bill that runs the goods services the way the bill
// editor will: lines entered by code (the goods-code cell button opens the
// picker, an unknown code the goods list) with their derived cells, the price
// dialog from the price cells' buttons, the stock of the current line per
// warehouse, the stock check against the chosen warehouse, and the
// price-list export and import. Enter in the customer box opens the
// customer list. Until the bill editor replaces it, the lines are stored as
// a purchase receipt into the chosen warehouse through the posting
// services, so stock and cost follow.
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
    // Stores the lines as a new purchase receipt into the chosen warehouse
    // (the partner code, when it names a vendor, as its vendor) and starts
    // an empty bill; the receipt's number, or nothing after a message.
    std::optional<QString> SaveAsReceipt();

private:
    // Puts the goods with that code into the line (quantity 1); an empty code
    // empties the line.
    void FillLine(int row, const QString& code);
    void LoadWarehouses();
    void ClearLines();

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
