#pragma once

#include <QDialog>

class QPushButton;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// "用户设置": a plain list of the accounts of Sys_Users by their UserName and
// Grade columns, with add, delete and password buttons. A spare dialog: no
// command opens it.
class dlgUserSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgUserSet(QWidget* parent = nullptr);

    void Init(platform::db::DbGate11* db);

    void Form_Load();
    void cmdAddUser_Click();
    void cmdDelUser_Click();
    void cmdEditPwd_Click();
    void cmdCancel_Click();

    platform::grid::GridControl* grdUser;
    QPushButton* cmdAddUser;
    QPushButton* cmdDelUser;
    QPushButton* cmdEditPwd;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The current data row, -1 when the current row is a header or none.
    int SelectedDataRow() const;
    void AppendRow(const QString& userName, const QString& grade);

    platform::db::DbGate11* mDbAdo = nullptr;
};
