/*
 * Lets the user pick skin, command-bar theme and font size, and keeps the choices as user options.
 * The constructor creates and connects the controls first and then loads the stored options,
 * because loading relies on the signals already being connected. A skin source fills the skin
 * list, a chosen skin fills the scheme boxes, and applying reads those boxes back. Theme and apply
 * options go straight to the main window's command bars and skin control, which the window holds
 * by reference. Saving applies the skin, writes the choices, reads them back to check, and then
 * reloads the global options that the next opening starts from.
 */
#include "frmOption.h"

#include "mdlSkin.h"

#include "core/FormPlacement.h"
#include "core/Twips.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

using platform::cmdbars::SkinScheme;

// The designed size is in twips, 1440 to the inch: about 514 by 406 pixels at 96 dpi.
constexpr int kDesignWidth = 7716;
constexpr int kDesignHeight = 6084;

// The command-bar themes by number (CommandBars.h).
const char* const kThemeNames[] = {"经典样式", "平面样式", "渐变样式", "系统样式", "现代样式"};
// The program's font sizes: the stored option and what the list shows.
const struct {
    // The option text becomes the item data and is what gets stored; the caption is display text,
    // so it can change without touching stored settings.
    const char* option;
    const char* caption;
} kSysFontSizes[] = {{"NormalSize", "标准字体"}, {"MiddleSize", "中号字体"}, {"LargeSize", "大号字体"}};

// Returns the widget with its concrete type, so creating, naming and assigning fit in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Names differing only in case count as different, and entries keep the order in which they first
// appear.
void AddOnce(QComboBox& combo, const QString& text) {
    if (combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo.addItem(text);
}

} // namespace

// Both references are kept, not copied, so the command bars and the skin control must outlive this
// window.
frmOption::frmOption(QWidget* mainWindow, platform::cmdbars::CommandBars& bars,
                     platform::cmdbars::SkinFramework& skin)
    : QDialog(mainWindow), mBars(bars), mSkin(skin) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("界面方案"));
    BuildControls();
    Open();
}

void frmOption::BuildControls() {
    // Radio buttons exclude each other among siblings of one parent. The source buttons and the
    // theme buttons therefore need separate parents, or marking a theme would unmark the skin
    // source.
    auto* sourceFrame = Named(new QWidget(this), QStringLiteral("fraSkinSource"));
    optLocalSkins = Named(new QRadioButton(QStringLiteral("本地皮肤"), sourceFrame), QStringLiteral("optLocalSkins"));
    optSystemSkins = Named(new QRadioButton(QStringLiteral("系统皮肤"), sourceFrame), QStringLiteral("optSystemSkins"));
    optSkinType = Named(new QRadioButton(QStringLiteral("无皮肤"), sourceFrame), QStringLiteral("optSkinType"));
    optSkinType->setChecked(true);
    auto* sourceLayout = new QHBoxLayout(sourceFrame);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* option : {optLocalSkins, optSystemSkins, optSkinType})
        sourceLayout->addWidget(option);

    lstSkins = Named(new QListWidget(this), QStringLiteral("lstSkins"));
    cboColorScheme = Named(new QComboBox(this), QStringLiteral("cboColorScheme"));
    auto* colorLabel = new QLabel(QStringLiteral("颜色设置:"), this);
    colorLabel->setBuddy(cboColorScheme);
    // Never shown and not in the layout, but still in use: it holds the chosen skin's font sizes,
    // and ApplySkinEx() refuses to load a skin while it has no current entry. It is separate from
    // cmbFontSize, which sets the program's own font size.
    cboFontSize = Named(new QComboBox(this), QStringLiteral("cboFontSize"));
    cboFontSize->setVisible(false);

    auto* fraSkinOptions = Named(new QGroupBox(QStringLiteral("皮肤选项"), this), QStringLiteral("fraSkinOptions"));
    chkApplyFrameSkin = Named(new QCheckBox(QStringLiteral("应用窗口边框"), fraSkinOptions),
                              QStringLiteral("chkApplyFrameSkin"));
    chkApplyMetrics = Named(new QCheckBox(QStringLiteral("应用尺寸"), fraSkinOptions),
                            QStringLiteral("chkApplyMetrics"));
    chkApplyColors = Named(new QCheckBox(QStringLiteral("应用颜色"), fraSkinOptions),
                           QStringLiteral("chkApplyColors"));
    auto* skinOptionsLayout = new QVBoxLayout(fraSkinOptions);
    // The boxes open ticked every time; what was saved from them is not read back.
    for (QCheckBox* box : {chkApplyFrameSkin, chkApplyMetrics, chkApplyColors}) {
        box->setChecked(true);
        skinOptionsLayout->addWidget(box);
    }

    auto* fraTheme = Named(new QGroupBox(QStringLiteral("工具条外观"), this), QStringLiteral("fraTheme"));
    auto* themeLayout = new QVBoxLayout(fraTheme);
    // The loop index is the theme number that is later applied and stored, so the order of
    // kThemeNames must not change, and it needs one name for each button in the array.
    for (int i = 0; i < int(optCommandBarTheme.size()); ++i) {
        optCommandBarTheme[std::size_t(i)] = Named(new QRadioButton(QString::fromUtf8(kThemeNames[i]), fraTheme),
                                                   QStringLiteral("optCommandBarTheme(%1)").arg(i));
        themeLayout->addWidget(optCommandBarTheme[std::size_t(i)]);
    }

    cmbFontSize = Named(new QComboBox(this), QStringLiteral("cmbFontSize"));
    auto* fontLabel = new QLabel(QStringLiteral("字体:"), this);
    fontLabel->setBuddy(cmbFontSize);
    chkSaveToolBar = Named(new QCheckBox(QStringLiteral("允许工具栏自定义保存"), this), QStringLiteral("chkSaveToolBar"));
    Label1 = Named(new QLabel(QStringLiteral("说明：如果是64位操作系统要选择皮肤的话，请选择exe "
                                             "右键属性兼容性设置禁用视觉元素禁用桌面主题"),
                              this),
                   QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdOK = Named(new QPushButton(QStringLiteral("确  定"), this), QStringLiteral("cmdOK"));
    cmdCancel = Named(new QPushButton(QStringLiteral("取  消"), this), QStringLiteral("cmdCancel"));
    cmdApply = Named(new QPushButton(QStringLiteral("应用(&A)"), this), QStringLiteral("cmdApply"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(sourceFrame, 0, 0, 1, 2);
    layout->addWidget(lstSkins, 1, 0, 3, 2);
    layout->addWidget(colorLabel, 4, 0);
    layout->addWidget(cboColorScheme, 4, 1);
    layout->addWidget(fraSkinOptions, 0, 2, 2, 2);
    layout->addWidget(fraTheme, 2, 2, 1, 2);
    layout->addWidget(fontLabel, 3, 2);
    layout->addWidget(cmbFontSize, 3, 3);
    layout->addWidget(chkSaveToolBar, 4, 2, 1, 2);
    layout->addWidget(Label1, 5, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {cmdOK, cmdCancel, cmdApply})
        buttons->addWidget(button);
    layout->addLayout(buttons, 6, 0, 1, 4);
    resize(core::TwipsToPixels(kDesignWidth), core::TwipsToPixels(kDesignHeight));

    // clicked fires on user action and not on setChecked(), so Open() has to call the handler
    // itself after marking a source. "无皮肤" has no handler: the list stays as it is, and
    // ApplySkinEx() looks at that button before the list.
    connect(optLocalSkins, &QRadioButton::clicked, this, [this] { OnSkinSourceClicked(mdlSkin::kLocalSkins); });
    connect(optSystemSkins, &QRadioButton::clicked, this, [this] { OnSkinSourceClicked(mdlSkin::kSystemSkins); });
    // Unlike clicked, this signal also fires when code changes the row, which is how Open() gets
    // the scheme boxes filled. Row -1 means no selection and is dropped.
    connect(lstSkins, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            OnSkinChosen(row);
    });
    const std::pair<QCheckBox*, int> boxes[] = {{chkApplyFrameSkin, platform::cmdbars::kSkinApplyFrame},
                                                {chkApplyMetrics, platform::cmdbars::kSkinApplyMetrics},
                                                {chkApplyColors, platform::cmdbars::kSkinApplyColors}};
    for (const auto& [box, flag] : boxes)
        connect(box, &QCheckBox::clicked, this, [this, flag](bool ticked) { OnApplyOptionClicked(flag, ticked); });
    for (int i = 0; i < int(optCommandBarTheme.size()); ++i)
        connect(optCommandBarTheme[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OnThemeClicked(i); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { SaveSysSetting(); });
    // The window stays open when saving fails, so the choices are not lost and the user can try
    // again.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (SaveSysSetting())
            done(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void frmOption::Open() {
    // A local copy, since OnThemeClicked() writes the same global. A number outside 0 to 4 leaves
    // every theme button unmarked.
    const long theme = core::gVisualTheme;
    if (theme >= 0 && theme < long(optCommandBarTheme.size())) {
        optCommandBarTheme[std::size_t(theme)]->setChecked(true);
        OnThemeClicked(int(theme));
    }
    // Comes after BuildControls() has set the designed size, so that resize cannot override the
    // stored placement.
    mdlReg::LoadFormPos(*this);

    switch (core::gSkinType) {
    case mdlSkin::kLocalSkins:
        optLocalSkins->setChecked(true);
        OnSkinSourceClicked(mdlSkin::kLocalSkins);
        break;
    case mdlSkin::kSystemSkins:
        optSystemSkins->setChecked(true);
        OnSkinSourceClicked(mdlSkin::kSystemSkins);
        break;
    default:
        optSkinType->setChecked(true);
        break;
    }
    // Choosing the stored skin opens its scheme lists at their first entries.
    if (core::gSkinFile >= 0 && core::gSkinFile < lstSkins->count())
        lstSkins->setCurrentRow(int(core::gSkinFile));

    chkSaveToolBar->setChecked(core::gSkinSaveToolBar == 1);
    for (const auto& size : kSysFontSizes)
        cmbFontSize->addItem(QString::fromUtf8(size.caption), QString::fromLatin1(size.option));
    // An unknown stored size makes findData() return -1, which leaves the box without a selection.
    cmbFontSize->setCurrentIndex(cmbFontSize->findData(core::gSysFontSize));
}

// List rows and Descriptions share one index, so both are refilled together. The blocker keeps the
// list from reporting row changes in between, when a row could be looked up in the previous
// source's skins.
void frmOption::OnSkinSourceClicked(long skinType) {
    const QSignalBlocker blockList(lstSkins);
    lstSkins->clear();
    cboColorScheme->clear();
    cboFontSize->clear();
    Descriptions = mdlSkin::EnumerateSkins(skinType);
    for (const auto& skin : Descriptions)
        lstSkins->addItem(skin.name);
    // No skin is preselected; until one is picked, ApplySkinEx() returns false for this source.
    lstSkins->setCurrentRow(-1);
}

// The boxes are emptied before the range check, so a row without a description leaves no schemes
// of the previous skin behind.
void frmOption::OnSkinChosen(int row) {
    cboColorScheme->clear();
    cboFontSize->clear();
    if (row >= int(Descriptions.size()))
        return;
    for (const SkinScheme& scheme : Descriptions[std::size_t(row)].schemes)
        AddIniFile(scheme);
    if (cboColorScheme->count() > 0)
        cboColorScheme->setCurrentIndex(0);
    if (cboFontSize->count() > 0)
        cboFontSize->setCurrentIndex(0);
}

// Colour and size are listed independently, so a pair on offer need not exist. Schemes
// Blue/Normal, Blue/Large and Silver/Normal list Blue and Silver beside Normal and Large, yet
// Silver/Large matches nothing, and ApplySkinEx() then falls back to no skin.
void frmOption::AddIniFile(const SkinScheme& IniFile) {
    AddOnce(*cboColorScheme, IniFile.colorScheme);
    AddOnce(*cboFontSize, IniFile.fontSize);
}

// Changes one bit and keeps the others: with options 7 and flag 2, unticking gives 5 and ticking
// again gives 7.
void frmOption::OnApplyOptionClicked(int flag, bool ticked) {
    const int options = mSkin.ApplyOptions();
    mSkin.SetApplyOptions(ticked ? options | flag : options & ~flag);
    if (flag == platform::cmdbars::kSkinApplyMetrics)
        cboFontSize->setEnabled(ticked);
}

// The global is set along with the bars because ApplySkinEx() takes the theme from it after
// loading a skin. Nothing is stored until SaveSysSetting().
void frmOption::OnThemeClicked(int index) {
    core::gVisualTheme = index;
    ApplyTheme(index);
}

void frmOption::ApplyTheme(int iIndex) {
    // The command bars draw with the application's palette, so the theme
    // number is all they take; there is no separate colour theme to set.
    if (iIndex >= 0 && iIndex < int(optCommandBarTheme.size()))
        mBars.SetTheme(iIndex);
}

bool frmOption::ApplySkinEx() {
    if (optSkinType->isChecked()) {
        mSkin.LoadSkin(QString(), QString());
        return true;
    }
    const int row = lstSkins->currentRow();
    // All checks come before the first call on the skin control, so a false result leaves the
    // current skin in place. An empty box has index -1 and is refused here.
    if (row < 0 || row >= int(Descriptions.size()) || cboColorScheme->currentIndex() < 0 ||
        cboFontSize->currentIndex() < 0)
        return false;
    if (!mdlSkin::LoadMatchingSchemes(mSkin, Descriptions[std::size_t(row)], cboColorScheme->currentText(),
                                      cboFontSize->currentText()))
        mSkin.LoadSkin(QString(), QString());
    ApplyTheme(int(core::gVisualTheme));
    return true;
}

bool frmOption::SaveSysSetting() {
    // The result is ignored on purpose of storing: an incomplete skin choice changes no skin, but
    // the remaining options are still written.
    ApplySkinEx();

    // The choice is stored as the window shows it, also with no skin chosen:
    // SkinFile -1 then starts the next run without a skin.
    const int skinType = optLocalSkins->isChecked()    ? mdlSkin::kLocalSkins
                         : optSystemSkins->isChecked() ? mdlSkin::kSystemSkins
                                                       : mdlSkin::kNoSkin;
    // One list serves both the writing and the checking loop, so an option added here is verified
    // as well.
    std::vector<std::pair<QString, QVariant>> values;
    values.emplace_back(QStringLiteral("SkinType"), skinType);
    values.emplace_back(QStringLiteral("SkinFile"), lstSkins->currentRow());
    values.emplace_back(QStringLiteral("SkinColor"), cboColorScheme->currentText());
    values.emplace_back(QStringLiteral("SkinFontSize"), cboFontSize->currentText());
    values.emplace_back(QStringLiteral("SysFontSize"), cmbFontSize->currentData().toString());
    values.emplace_back(QStringLiteral("SkinOption0"), chkApplyFrameSkin->isChecked() ? 1 : 0);
    values.emplace_back(QStringLiteral("SkinOption1"), chkApplyMetrics->isChecked() ? 1 : 0);
    values.emplace_back(QStringLiteral("SkinOption2"), chkApplyColors->isChecked() ? 1 : 0);
    values.emplace_back(QStringLiteral("SkinSaveToolBar"), chkSaveToolBar->isChecked() ? 1 : 0);
    // With no theme marked, VisualTheme is left out and its stored value stays.
    for (int i = 0; i < int(optCommandBarTheme.size()); ++i)
        if (optCommandBarTheme[std::size_t(i)]->isChecked())
            values.emplace_back(QStringLiteral("VisualTheme"), i);

    for (const auto& [name, value] : values)
        mdlReg::SaveRegSetting(name, value);
    // The store reports no failed write, so read every value back.
    bool kept = true;
    // Compared as text, so a number 1 that comes back as "1" counts as kept. A missing number
    // reads as empty text and fails. After the first mismatch no further values are read.
    for (const auto& [name, value] : values)
        kept = kept && mdlReg::GetRegSetting(name, QVariant()).toString() == value.toString();
    // Runs after a failed save too, so the globals follow what the store really holds.
    mdlSystem::LoadSysSetting();
    if (!kept)
        platform::ui::MsgBox(QStringLiteral("界面方案未能保存，请检查配置文件是否可以写入。"), platform::ui::vbExclamation);
    return kept;
}

// OK, Cancel, Escape and the title bar's close button all end here, so the placement is saved on
// each path. It is saved first, while the window is still shown, since the base call hides it.
void frmOption::done(int result) {
    mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}

namespace shell {

// An open window is searched for among the main window's direct children; without a main window a
// new one is made each time. A reused window keeps the bars and skin it was created with. The
// visibility test skips a closed window that still awaits deletion.
void ShowOptionWindow(QWidget* mainWindow, platform::cmdbars::CommandBars& bars,
                      platform::cmdbars::SkinFramework& skin) {
    frmOption* window = nullptr;
    if (mainWindow)
        for (frmOption* open : mainWindow->findChildren<frmOption*>(QString(), Qt::FindDirectChildrenOnly))
            if (open->isVisible())
                window = open;
    if (!window) {
        window = new frmOption(mainWindow, bars, skin);
        // The window is modeless, so no caller is left to delete it. deleteLater waits for the
        // event loop, because finished is emitted while done() is still running on the object.
        QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace shell
