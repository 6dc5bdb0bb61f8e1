#pragma once

#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <vector>

// The skin control: finds skins in a folder, loads one scheme of a skin and
// shows it in every window of the program.
//
// A skin is a folder holding skin.ini: [Skin] Name=<display name>, then one section per
// scheme, in file order, each with ColorScheme=, FontSize= and File=<scheme INI>.
// A scheme INI (beside skin.ini) has [Scheme] StyleSheet=<colour .qss>,
// FrameStyleSheet=<frame .qss>, FontPointSize=<n>; [Palette] and [DisabledPalette] <ColorRole>=#rrggbb.
//
// What the apply options change here:
//   1 metrics     the application font takes the scheme's FontPointSize;
//   2 frame skin  the scheme's FrameStyleSheet: the frame parts Qt draws (tool
//                 bars, status bar, dock titles), never the window manager's
//                 title bars;
//   4 colours     the scheme's palette and its StyleSheet.
// A skin acts on the whole application, so every window opened later shows it.
namespace platform::cmdbars {

// Apply-option flags.
enum SkinApplyOption : int {
    kSkinApplyMetrics = 1,
    kSkinApplyFrame = 2,
    kSkinApplyColors = 4,
};

// One scheme of a skin.
struct SkinScheme {
    QString colorScheme;  // ColorScheme=
    QString fontSize;     // FontSize=
    QString iniFileName;  // File=, relative to the skin's folder
};

// One skin found in a folder.
struct SkinDescription {
    QString name;  // display name
    QString path;  // the skin's folder
    std::vector<SkinScheme> schemes;  // in the order of skin.ini
};

using SkinList = std::vector<SkinDescription>;

// The skins below a folder, ordered by folder name (letter case ignored):
// without sub-folders the folder's own child folders that are skins; with
// sub-folders every skin at any depth (a skin's own folder is not searched
// further). A missing folder gives an empty list. A skin.ini without a Name
// is named after its folder.
SkinList EnumerateSkinDirectory(const QString& path, bool includeSubFolders);

class SkinFramework {
public:
    // Remembers the application's own style sheet, palette and font: the look
    // that comes back when the skin is removed.
    SkinFramework();
    // The application's own look comes back.
    ~SkinFramework();
    SkinFramework(const SkinFramework&) = delete;
    SkinFramework& operator=(const SkinFramework&) = delete;

    // Loads a scheme (the skin's folder and the scheme INI's file name) and
    // shows it at once as the apply options allow. Two empty texts remove the
    // skin. False, with the current skin left in force, when the scheme INI
    // or a style sheet it names cannot be read.
    bool LoadSkin(const QString& skinPath, const QString& iniFileName);
    bool HasSkin() const { return mLoaded; }
    const QString& SkinPath() const { return mSkinPath; }
    const QString& IniFileName() const { return mIniFileName; }

    // Repolishes a window and its children so that a window built with a
    // look of its own shows the skin now.
    void ApplyWindow(QWidget* window);

    // The apply-option flags (SkinApplyOption); setting them shows the
    // change at once. Frame skin and colours by default.
    int ApplyOptions() const { return mOptions; }
    void SetApplyOptions(int options);

private:
    struct Scheme {
        QString colorSheet;
        QString frameSheet;
        QPalette palette;
        int fontPointSize = 0;
    };
    static bool ReadScheme(const QString& skinPath, const QString& iniFileName, Scheme& scheme);
    void Show() const;

    QString mDefaultStyleSheet;
    QPalette mDefaultPalette;
    QFont mDefaultFont;
    int mOptions = kSkinApplyFrame | kSkinApplyColors;
    bool mLoaded = false;
    QString mSkinPath;
    QString mIniFileName;
    Scheme mScheme;
};

} // namespace platform::cmdbars
