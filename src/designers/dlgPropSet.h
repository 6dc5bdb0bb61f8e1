#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QToolBar;

namespace platform::grid {
class GridControl;
}

// The settings of a soft id's extended property tabs (TabPropInfo):
// their order (stored at once on every move), captions and visibility
// (stored on Apply or OK, in one transaction), after which the calling list
// window rebuilds its tabs.
class dlgPropSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgPropSet(QWidget* parent = nullptr);
    ~dlgPropSet() override;

    void Init(QWidget* frmP, long lGridType, long lSoftID);
    // How the calling window rebuilds its extended tabs.
    void SetTabsRefresh(std::function<void()> refresh) { mRefresh = std::move(refresh); }

    bool Form_Load();
    void Form_Unload();
    void tbrTop_ButtonClick(const QString& key);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    bool SaveTabProp();
    void ApplyTabProp();

    QWidget* mfrmParent = nullptr;
    long mlngGridType = 0;
    long mlngSoftID = 0;
    QString mstrTable;
    bool IsChangeGrid = false;
    long ModalResult = 0;

    QToolBar* tbrTop = nullptr;
    platform::grid::GridControl* grdPage = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> mRefresh;
    bool mLoaded = false;
};
