#pragma once

#include "platform/cmdbars/SkinFramework.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace platform::cmdbars {
class CommandBars;
}

// The appearance options "界面方案": the skin source and skin, its colour
// scheme and apply options, the command-bar theme, the font size of the
// program's own controls and whether a customised toolbar survives a
// restart. Theme and apply options act on the main window at once; the skin
// changes on "应用(&A)" or "确  定", which also store every choice as user
// options. Modeless over the main window, one instance.
class frmOption : public QDialog {
    Q_OBJECT
public:
    // Opens the window over the main window: the stored theme applied, the
    // skins of the stored source listed with the stored skin and scheme
    // chosen, the apply-option boxes as the skin control has them now.
    frmOption(QWidget* mainWindow, platform::cmdbars::CommandBars& bars, platform::cmdbars::SkinFramework& skin);

    QRadioButton* optLocalSkins;
    QRadioButton* optSystemSkins;
    QRadioButton* optSkinType;
    QListWidget* lstSkins;
    QComboBox* cboColorScheme;
    QComboBox* cboFontSize;
    QCheckBox* chkApplyFrameSkin;
    QCheckBox* chkApplyMetrics;
    QCheckBox* chkApplyColors;
    std::array<QRadioButton*, 5> optCommandBarTheme{};
    QComboBox* cmbFontSize;
    QCheckBox* chkSaveToolBar;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;

    // The skins of the source marked now.
    platform::cmdbars::SkinList Descriptions;

    // Theme 0 to 4 on the main window's command bars; any other does nothing.
    void ApplyTheme(int iIndex);
    // Shows the skin chosen in the window: none when "无皮肤" is marked,
    // otherwise every scheme of the chosen skin matching the chosen colour
    // scheme and font size (no skin when none matches), then the theme again.
    // False, with nothing changed, when a skin source is marked but the skin,
    // colour scheme or font size is not chosen.
    bool ApplySkinEx();
    // Applies the skin and stores every choice as the window shows it (no
    // skin chosen stores SkinFile -1), then reads the user options again.
    // False, after telling the user, when the store did not keep what was
    // written.
    bool SaveSysSetting();
    // Lists one scheme's colour-scheme and font-size names, each once.
    void AddIniFile(const platform::cmdbars::SkinScheme& IniFile);

protected:
    void done(int result) override;

private:
    void BuildControls();
    void Open();
    void OnSkinSourceClicked(long skinType);
    void OnSkinChosen(int row);
    void OnApplyOptionClicked(int flag, bool ticked);
    void OnThemeClicked(int index);

    platform::cmdbars::CommandBars& mBars;
    platform::cmdbars::SkinFramework& mSkin;
};

namespace shell {

// Shows the options window over the main window, or brings the open one to
// the front.
void ShowOptionWindow(QWidget* mainWindow, platform::cmdbars::CommandBars& bars,
                      platform::cmdbars::SkinFramework& skin);

} // namespace shell
