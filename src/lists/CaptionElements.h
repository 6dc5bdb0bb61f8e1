#pragma once

#include <QString>

#include <functional>
#include <vector>

class QObject;

// The elements whose texts the language layer records and replaces, for each
// kind of object a caller may pass, in walk order:
//  - a window: the window itself and its labels, check boxes, command
//    buttons and frames (at any depth), keyed by their object names;
//  - command bars: every control of every bar, keyed by its id followed by
//    its position (1001 at 3 gives 10013), and right after a pop-up control
//    the controls of its pop-up bar, keyed by their ids;
//  - a grid: its non-fixed columns by column key, the text being the header;
//  - a tree: its nodes by key;
//  - a toolbar: its named buttons (separators left out); a drop-down button's
//    menu entries first, keyed by the button's and the entry's names joined;
//  - a list view (QListWidget): its items, keyed by kListItemKeyRole;
//  - a tab control: its tabs, keyed by the tab data when above 0, else the
//    index, followed by "K".
// Anything else has no elements.
namespace lists {

// Where a list view keeps an item's key.
inline constexpr int kListItemKeyRole = 0x0100 + 1; // Qt::UserRole + 1

struct CaptionElement {
    QString key;
    QString text;  // shown now
    QString title; // the replacement a first recording pre-fills
    std::function<void(const QString& text)> write;
    // Appended to a written text while the language file is being tested
    // (gLanDebug); empty for kinds without a marker.
    QString debugMarker;
};

// formID: the stored form's ID, which some markers show.
std::vector<CaptionElement> CaptionElementsOf(QObject& obj, int formID);

} // namespace lists
