#pragma once

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QToolBar;

namespace platform::grid {
class GridControl;
}

// The operation log of the open account set (Sys_Log), newest entry first,
// for a date range (start exclusive, end inclusive) and up to a chosen
// number of rows. Administrators delete selected entries and export the
// list; the grid's columns follow its grid type. Shown without a modal loop.
class dlgSysLog : public QDialog {
    Q_OBJECT
public:
    explicit dlgSysLog(QWidget* parent = nullptr);
    ~dlgSysLog() override;

    void Init(long lGridType);
    // The remembered row count, the last 30 days up to today's end, the
    // grid, the placement, and the first query.
    void Form_Load();
    void ProcQuery();
    // "Refresh", "Delete", "Export"/"Excel", "Exit" (any letter case).
    void tbrTop_ButtonClick(const QString& key);
    // 1 删除日志, 2 导出日志, 3 显示隐藏列.
    void PopupCommand(long id);

    QDateTimeEdit* dtpStart;
    QDateTimeEdit* dtpEnd;
    QComboBox* cmbRsCount;
    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;

protected:
    void done(int result) override;

private:
    bool IsAllowed(const QString& refusal);
    void ExportLog();
    void ShowPopupMenu();

    long mlngGridType = 0;
    QString mstrTableName;
};
