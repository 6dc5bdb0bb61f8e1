#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// The small input dialog of the administration windows. It knows one mode:
// 22, choosing a permission template from the accounts of the account set
// marked as templates. The caller shows it modal and reads mRet and the
// chosen entry of cmbEdit (item data = the account's ID).
class dlgInput : public QDialog {
    Q_OBJECT
public:
    static constexpr int kModePermTemplate = 22;

    explicit dlgInput(QWidget* parent = nullptr);

    // Lays the dialog out for a mode and fills its list. message and table
    // are taken by modes that show a text or list a table; mode 22 has its
    // own caption and query.
    void Init(int mode, const QString& message, const QString& table);

    // The item data of the chosen entry; 0 when no entry is chosen.
    long SelectedID() const;

    void cmdOK_Click();
    void cmdCancel_Click();

    // 1 confirmed, 2 cancelled (also when the window is closed otherwise).
    long mRet = 2;
    long mMode = 0;

    QLabel* lblMsg;
    QComboBox* cmbEdit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void LoadTemplates();
};
