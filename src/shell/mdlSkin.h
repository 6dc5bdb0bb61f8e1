#pragma once

#include "platform/cmdbars/SkinFramework.h"

#include <QString>

class QWidget;

// The program's skin: where the skins are found, which one the user options
// choose, and loading it when the main window starts.
namespace mdlSkin {

// The skins the start-up loader found; kept until the program ends.
extern platform::cmdbars::SkinList gSkinList;

// Skin sources by gSkinType.
enum SkinSource : long { kLocalSkins = 0, kSystemSkins = 1, kNoSkin = 2 };

// The skins of a source: the program folder's "Skin" without sub-folders
// (local) or the system skin folder with them (system); nothing for any
// other source.
platform::cmdbars::SkinList EnumerateSkins(long skinType);

// Loads every scheme of the skin with this colour-scheme and font-size name
// (exact texts), so that with several the last one stays. True when one was
// loaded.
bool LoadMatchingSchemes(platform::cmdbars::SkinFramework& skin, const platform::cmdbars::SkinDescription& skinEntry,
                         const QString& colorScheme, const QString& fontSize);

// Loads the skin the user options name (gSkinType, gSkinFile, gSkinColor,
// gSkinFontSize) and applies it to the main window. A 32-bit program on a
// 64-bit system runs without a skin (gSkinType becomes 2 in memory only).
// Errors end in no skin, never in a message.
void LoadAppSkin(QWidget& form, platform::cmdbars::SkinFramework& skin);

// gSkinList emptied (tests).
void ResetSkinState();

} // namespace mdlSkin
