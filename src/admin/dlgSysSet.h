#pragma once

#include "platform/tree/TreeView.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform::grid {
class GridControl;
}

// 系统选项: the program-wide options an administrator sets, one page at a
// time beside a page tree. What each control holds is stored on Apply in
// its own store: the user options of the settings store, the parameters of
// the open account set (Pub_ParmSet, written together or not at all), the
// connection settings of the system INI (section DBSet, taking effect at the
// next start), the grid colour scheme and the kitchen printers of the goods
// groups. Folders chosen in the folder grid are stored the moment they are
// chosen. Every option control carries its designed name as objectName
// (an indexed control "name(i)"). Modeless, one instance, over the main
// window.
class dlgSysSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgSysSet(QWidget* parent = nullptr);
    ~dlgSysSet() override;

    // A non-empty key becomes the page to open on and is stored at once
    // under "SysKey"; an empty one takes the stored key.
    void Init(const QString& strKey);
    // The page to open on, not stored; bShowNav has no effect.
    void SetParm(bool bShowNav, const QString& strKey);

    // Loads the dialog: false, after telling the user, when the user is no
    // administrator (nothing is loaded, the window is not to be shown).
    bool Form_Load();
    // The page tree and every option control, from the option globals.
    void InitSetting();
    // The connection settings into section DBSet of the system INI.
    void SaveDBSet();
    // Every other option, then the option globals reloaded. False, after
    // telling the user, when the account-set parameters could not be stored
    // (none of them is then changed).
    bool SaveSysSetting();
    // The account-set parameters in one transaction; false when any failed.
    bool SaveSysParm();

    // The buttons: Apply stores and stays; OK stores and closes unless the
    // store failed; Cancel closes without storing.
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    void treeNavigate_NodeClick(platform::tree::Node node);
    // "测试连接": a throw-away connection to the server's maintenance database.
    void cmdTestConn_Click();
    // "设置背景色" and "恢复默认颜色(&R)".
    void cmdBackColor_Click();
    void cmdResetColor_Click();
    void grdColor_CellButtonClick(int row, int col);
    void grdFilePath_BeforeEdit(int row, int col, bool& cancel);
    void grdFilePath_CellButtonClick(int row, int col);

    // The page key on show ("01K" ...).
    QString CurrentKey() const { return mstrKey; }

    platform::tree::TreeView* treeNavigate;
    QTabWidget* TabMain;
    QLabel* lblCaption;
    platform::grid::GridControl* grdColor;
    platform::grid::GridControl* grdFilePath;
    platform::grid::GridControl* grdPrint;
    QComboBox* cmbBarCodeMode;
    QComboBox* cmbFontSize;
    std::array<QRadioButton*, 2> optVersion{};
    QGroupBox* fraConnect;
    QGroupBox* fraFtp;
    QGroupBox* fraPrintByType;
    QLineEdit* txtServer;
    QLineEdit* txtUserName;
    QLineEdit* txtPwd;
    QLineEdit* txtDBName;
    QPushButton* cmdTestConn;
    std::array<QCheckBox*, 2> chkAutoCKTip{};
    QCheckBox* chkPrintAfter;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;

protected:
    void done(int result) override;

private:
    void BuildPages();
    void BuildTree();
    void ShowPage(const QString& key, const QString& caption);
    void ApplyVersionRule();
    void ApplyPrintAfterRule();
    void InitColorGrid();
    void InitFilePathGrid();
    void InitPrintGrid();
    void SavePrintGrid();
    void LoadConnection();
    void LoadBillingPage();
    bool SaveBillingParms();

    QString mstrKey;
};
