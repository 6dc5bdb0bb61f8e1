#pragma once

#include "windows/CommandIds.h"

#include <QDialog>

class QToolBar;

namespace platform::grid {
class GridControl;
}

// The company information of the open account set (Sys_Info): one row per
// item with its code, caption and content, which other windows read by code
// (print parameters and the like). Administrators only. Edits, new items and
// deletions are stored at once, by ID; with a command id set, adding,
// editing and deleting follow its rights (operations 2, 3, 4).
class dlgSysInfo : public QDialog {
    Q_OBJECT
public:
    explicit dlgSysInfo(QWidget* parent = nullptr);
    ~dlgSysInfo() override;

    void Init(long lGridType) { mlngGridType = lGridType; }
    void SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }
    // False (and the user told why) when the user is no administrator: the
    // window then closes without loading anything.
    bool Form_Load();
    void LoadSysInfo();
    // "Refresh", "Add", "Delete", "Export"/"Excel", "First", "Up", "Down",
    // "Last", "Exit" (any letter case).
    void tbrTop_ButtonClick(const QString& key);
    // 1 增加参数, 2 删除参数, 3 导出信息.
    void PopupCommand(long id);
    // operation 2 adds an empty row to fill in (stored once it has a code),
    // 4 deletes the selected rows.
    void ProcDelCLInfo(shell::RecordOperation operation);

    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;

protected:
    void done(int result) override;

private:
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void ShowPopupMenu();
    bool IsRefused(shell::RecordOperation operation) const;

    long mlngGridType = 0;
    long mlngMsgID = 0;
};
