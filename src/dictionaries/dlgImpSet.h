#pragma once

#include <QDialog>

#include <utility>
#include <vector>

class QComboBox;
class QToolBar;

namespace platform::grid {
class GridControl;
}

// "工资帐套导入设置": a salary account set, one of its periods and the salary
// items of kind 0 to import, marked in the IsUse column. OK hands back the
// chosen period; the marks stay readable in the grid.
class dlgImpSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgImpSet(QWidget* parent = nullptr);
    ~dlgImpSet() override;

    void Init(long lGridType);
    void Form_Load();
    void cmbZT_Click();
    // "ok", "cancel"/"exit".
    void tbrTop_ButtonClick(const QString& key);
    // 2 选择所有, 3 取消所有选择, 4 显示隐藏列.
    std::vector<std::pair<long, QString>> PopupMenuItems() const;
    void WinCmdMsg(long id);

    long mRet = 0;
    long mlngGZZTID = 0;

    QComboBox* cmbZT;
    QComboBox* cmbGZZT;
    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;

protected:
    void done(int result) override;

private:
    long mlngGridType = 0;
    bool mLoaded = false;
};
