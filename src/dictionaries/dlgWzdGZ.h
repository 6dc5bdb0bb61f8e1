#pragma once

#include "CellWrites.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QComboBox;
class QToolBar;
class QAction;

namespace platform::grid {
class GridControl;
}

// The salary periods of a salary account set (grid type 8001). In open mode
// (Init 0, "打开") the user opens a period, which is handed back through the
// public members, creates periods and deletes them with their salary rows;
// in month-end mode (Init 1, "月末处理") the periods are listed and only
// QQDays is edited.
class dlgWzdGZ : public QDialog {
    Q_OBJECT
public:
    explicit dlgWzdGZ(QWidget* parent = nullptr);
    ~dlgWzdGZ() override;

    void Init(long lType);
    void Form_Load();
    void Form_Unload();
    // The chosen salary account set's periods.
    void cmbZT_Click();
    // "ok", "add", "delete"/"del", "cancel"/"exit".
    void tbrTop_ButtonClick(const QString& key);
    void ProcOpenFile();
    // Add creates a period for a year and month asked in dlgInputDate,
    // Delete deletes the selected periods with their salary rows.
    void ProcAddDelPeriod(shell::RecordOperation lngOperType);
    // Rebuilds the salary rows of a period (see SalaryPeriods.h).
    void InitGZZTInfo(long lGZZTID, long lZTID);
    std::vector<std::pair<long, QString>> PopupMenuItems(long iType) const;
    void WinCmdMsg(long id);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_DblClick();

    long ModalResult = 0;
    QString FileName;
    long mlngZTID = 0;
    long mlngGZZTID = 0;
    long mlngIsJZ = 0;

    QComboBox* cmbZT;
    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;
    QAction* ToolButton(const QString& key) const;

protected:
    void done(int result) override;

private:
    void LoadPeriods();

    long mlngType = 0;
    long mlngGridType = 8001;
    QString mstrTableName = QStringLiteral("GZ_GZZT");
    bool mLoaded = false;
    bool mUnloaded = false;
    dictionaries::CellRestore mRestore;
};
