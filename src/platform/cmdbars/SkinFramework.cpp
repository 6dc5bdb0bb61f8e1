/*
 * Finds skins on disk and lays one scheme over the application's palette, font and style sheet.
 * LoadSkin reads a scheme INI into a temporary Scheme and commits it only when the reading
 * succeeds; Show then works out the whole look from the remembered defaults, the loaded scheme and
 * the option flags. Because Show starts from the defaults each time, removing a skin or clearing
 * an option needs no undo step. The constructor must therefore run while the application still has
 * its own look, since that is what gets restored.
 */
#include "platform/cmdbars/SkinFramework.h"

#include "platform/settings/IniFile.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QStyle>

namespace platform::cmdbars {

namespace {

const QString kSkinIni = QStringLiteral("skin.ini");
const QString kSkinSection = QStringLiteral("Skin");
const QString kSchemeSection = QStringLiteral("Scheme");

// Null when there is no application object or it is a plain QCoreApplication without widgets;
// callers then leave the style sheet alone.
QApplication* WidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

SkinDescription ReadSkinFolder(const QDir& folder) {
    const settings::IniFile ini(folder.filePath(kSkinIni));
    SkinDescription skin;
    skin.path = QDir::toNativeSeparators(folder.absolutePath());
    skin.name = ini.ReadString(kSkinSection, QStringLiteral("Name"), folder.dirName());
    for (const QString& section : ini.SectionNames()) {
        const std::optional<QString> file = ini.Read(section, QStringLiteral("File"));
        // A section without a File entry names no scheme INI to load, so it is not listed as a
        // scheme.
        if (section.compare(kSkinSection, Qt::CaseInsensitive) == 0 || !file)
            continue;
        skin.schemes.push_back({ini.ReadString(section, QStringLiteral("ColorScheme")),
                                ini.ReadString(section, QStringLiteral("FontSize")), *file});
    }
    return skin;
}

// Searches depth first: skins found below a child folder are listed at that child's place among
// its siblings, so the name order holds within each level and not across whole paths.
void CollectSkins(const QDir& folder, bool includeSubFolders, SkinList& skins) {
    const QFileInfoList children = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children) {
        const QDir childFolder(child.absoluteFilePath());
        if (childFolder.exists(kSkinIni))
            skins.push_back(ReadSkinFolder(childFolder));
        else if (includeSubFolders)
            CollectSkins(childFolder, true, skins);
    }
}

// The text of a file the scheme names; an empty name is an empty sheet.
bool ReadSheet(const QDir& folder, const QString& fileName, QString& sheet) {
    sheet.clear();
    if (fileName.isEmpty())
        return true;
    QFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    sheet = QString::fromUtf8(file.readAll());
    return true;
}

// Colours by role name ("Window", "ButtonText", ...) for the given groups;
// names that are no role and texts that are no colour are passed over.
void ReadPaletteSection(const settings::IniFile& ini, const QString& section,
                        std::initializer_list<QPalette::ColorGroup> groups, QPalette& palette) {
    // Qt's own enum metadata maps the key text to a role, so the names in the INI are spelled as
    // in QPalette::ColorRole.
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const settings::IniEntry& entry : ini.ReadSection(section)) {
        bool isRole = false;
        const int role = roles.keyToValue(entry.key.toLatin1().constData(), &isRole);
        const QColor colour = QColor::fromString(entry.value);
        if (!isRole || !colour.isValid())
            continue;
        for (QPalette::ColorGroup group : groups)
            palette.setColor(group, QPalette::ColorRole(role), colour);
    }
}

} // namespace

SkinList EnumerateSkinDirectory(const QString& path, bool includeSubFolders) {
    SkinList skins;
    const QDir folder(path);
    // An empty path needs its own test, because QDir takes it as the current directory, which
    // exists.
    if (!path.isEmpty() && folder.exists())
        CollectSkins(folder, includeSubFolders, skins);
    return skins;
}

SkinFramework::SkinFramework() {
    if (QApplication* application = WidgetApplication())
        mDefaultStyleSheet = application->styleSheet();
    mDefaultPalette = QApplication::palette();
    mDefaultFont = QApplication::font();
}

// With mLoaded cleared, Show falls back to the remembered defaults. Without a skin there is
// nothing to take back.
SkinFramework::~SkinFramework() {
    if (!mLoaded)
        return;
    mLoaded = false;
    Show();
}

bool SkinFramework::LoadSkin(const QString& skinPath, const QString& iniFileName) {
    if (skinPath.isEmpty() && iniFileName.isEmpty()) {
        mLoaded = false;
        mSkinPath.clear();
        mIniFileName.clear();
        mScheme = Scheme();
        Show();
        return true;
    }
    Scheme scheme;
    // Starting from the default palette gives roles the scheme doesn't name the application's own
    // colours, not those of the skin loaded before.
    scheme.palette = mDefaultPalette;
    // A failed read may leave the local scheme half filled; the members are still untouched at
    // this point, so the current skin stays intact.
    if (!ReadScheme(skinPath, iniFileName, scheme))
        return false;
    mLoaded = true;
    mSkinPath = skinPath;
    mIniFileName = iniFileName;
    mScheme = std::move(scheme);
    Show();
    return true;
}

bool SkinFramework::ReadScheme(const QString& skinPath, const QString& iniFileName, Scheme& scheme) {
    const QDir folder(skinPath);
    const QString iniPath = folder.filePath(iniFileName);
    if (iniFileName.isEmpty() || !QFileInfo(iniPath).isFile())
        return false;
    const settings::IniFile ini(iniPath);
    if (!ReadSheet(folder, ini.ReadString(kSchemeSection, QStringLiteral("StyleSheet")), scheme.colorSheet) ||
        !ReadSheet(folder, ini.ReadString(kSchemeSection, QStringLiteral("FrameStyleSheet")), scheme.frameSheet))
        return false;
    // 0 stands for no size of its own: Show then keeps the default font even with the metrics
    // option set.
    scheme.fontPointSize = ini.ReadInt(kSchemeSection, QStringLiteral("FontPointSize"), 0);
    ReadPaletteSection(ini, QStringLiteral("Palette"), {QPalette::Active, QPalette::Inactive, QPalette::Disabled},
                       scheme.palette);
    // Must follow the Palette section, which writes the disabled group as well. With
    // WindowText=#000000 there and #808080 here, active and inactive text is black and disabled
    // text grey.
    ReadPaletteSection(ini, QStringLiteral("DisabledPalette"), {QPalette::Disabled}, scheme.palette);
    return true;
}

void SkinFramework::ApplyWindow(QWidget* window) {
    if (!window)
        return;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren covers descendants at any depth but not the window itself.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // Polishing anew makes the style work out the widget's look again; the unpolish before it
        // takes back what the earlier polish set up.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

void SkinFramework::SetApplyOptions(int options) {
    mOptions = options;
    Show();
}

void SkinFramework::Show() const {
    QApplication* application = WidgetApplication();
    if (!application)
        return;
    // The default options are 2 | 4 = 6, so colours and frame are on and metrics is off. Without a
    // loaded skin all three are false and the defaults are shown.
    const bool colours = mLoaded && (mOptions & kSkinApplyColors);
    const bool frame = mLoaded && (mOptions & kSkinApplyFrame);
    const bool metrics = mLoaded && (mOptions & kSkinApplyMetrics) && mScheme.fontPointSize > 0;

    // Order matters: between rules of equal weight the later one wins, so the scheme's sheets
    // override the application's own, and the frame sheet overrides the colour sheet.
    QStringList sheets{mDefaultStyleSheet};
    if (colours)
        sheets << mScheme.colorSheet;
    if (frame)
        sheets << mScheme.frameSheet;
    // Empty sheets would add stray line breaks and make the text differ from the one already set.
    // An empty default, "A" and an empty frame sheet give "A".
    sheets.removeAll(QString());
    const QString sheet = sheets.join(QLatin1Char('\n'));

    QFont font = mDefaultFont;
    if (metrics)
        font.setPointSize(mScheme.fontPointSize);

    QApplication::setPalette(colours ? mScheme.palette : mDefaultPalette);
    QApplication::setFont(font);
    // Setting a style sheet restyles all widgets, which is costly, so an unchanged text is not set
    // again.
    if (application->styleSheet() != sheet)
        application->setStyleSheet(sheet);
}

} // namespace platform::cmdbars
