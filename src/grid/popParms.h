#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
class Node;
}

// The goods picker that opens under a goods-code cell: goods groups on the
// left, the goods of the clicked group on the right, and for the highlighted
// goods its stock per warehouse, its extra prices and (when shown) its bill
// of materials. The user picks a goods code, asks for an empty line ("置空")
// or for the full search ("查找"); the window hides and the opener reads
// ModalResult and ResultText.
class popParms : public QDialog {
    Q_OBJECT
public:
    // Reads the remembered settings (popParmsShowProp, popParmsShowCK,
    // popParmsGridHeight, popParmsTabPropCurTab).
    explicit popParms(QWidget* parent = nullptr);
    ~popParms() override;

    long ModalResult = 0;   // 0 after load, 1 picked, 2 cancelled
    QString ResultText;     // the goods code, "" or "Find" with ModalResult 1

    // kind 2 is the goods picker; sResult is not used; every query goes to db.
    void Init(const QString& sTitle, const QString& sResult, long lType, platform::db::DbGate11* db);
    // Writes the remembered settings; the opener calls it when it is done.
    void Unload();

    // What the user does, reachable without showing the window.
    void GroupClick(const QString& nodeKey);
    void KeyPress(int keyAscii);            // 13 picks, 27 cancels
    void ToolbarClick(const QString& key);  // null, find, ok, close (any letter case)
    void CmdExitClick();
    void ShowCKClick(bool checked);
    void ShowPropClick(bool checked);
    void SwitchTab(int newTab);
    void GoodsRowChanged(int oldRow, int newRow);

    long CurrentGroupID() const { return mGroupID; }
    int CurrentTab() const { return mCurTab; }
    int BandHeight() const;  // twips; 0 while the band is closed

    platform::grid::GridControl& grdPage() const;
    platform::grid::GridControl& grdProp(int index) const;
    platform::tree::TreeView& treeGroup() const;
    QTabWidget& TabProp() const;
    QCheckBox& chkShowCK() const;
    QCheckBox& chkShowProp() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void ReadSettings();
    void ApplyBandHeight();
    void LoadMtlList();
    void LoadProp(int tab, const QString& goodsCode);
    void LoadStock(const QString& goodsCode);
    void LoadGoodsLines(const QString& sql);
    void LoadGoodsRows(const QString& sql, const QVariantList& values, platform::grid::GridControl& grid);
    void LoadGroupLevel(const platform::tree::Node& parent);
    QString GoodsCodeOfRow(int row) const;
    void PickCurrent();
    void Finish(long result, const QString& text);

    QLabel* mTitle;
    QToolBar* mToolbar;
    QCheckBox* mShowCK;
    QCheckBox* mShowProp;
    QToolButton* mExit;
    platform::tree::TreeView* mTree;
    platform::grid::GridControl* mGoods;
    QTabWidget* mTabs;
    std::array<platform::grid::GridControl*, 3> mProps{};
    QSplitter* mBand;

    platform::db::DbGate11* mDb = nullptr;
    long mKind = 0;
    long mGroupID = 0;
    int mCurTab = 0;
    int mShowPropValue = 1;
    int mShowCKValue = 0;
    int mGridHeight = 1500;    // twips
};

namespace mdlGridEx {
// Opens the goods picker under the grid's cell in column `colKey`. True with
// sResult = the picked text (a goods code, "" or "Find"); False on cancel or
// failure, sResult unchanged.
bool ShowPopEditor(platform::grid::GridControl& grid, const QString& colKey, const QString& sTitle, QString& sResult,
                   long lType);
} // namespace mdlGridEx
