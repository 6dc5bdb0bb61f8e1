#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QWidget;

// Window placements and combo-box histories, kept by the settings store
// (mdlReg.h).
//
// A placement is a window's state (0 normal, 1 minimised, 2 maximised) and
// its Left, Top, Width and Height in twips, keyed by the window's name
// followed by an optional suffix (a window class opened for several bill
// types keeps one placement per type). In the table mode, which start-up
// always switches on, placements are rows of RegPostion; before it they are
// REG_DWORD values below the placements key. A window loads its placement in
// its load handler and saves it when it closes; a window closed maximised or
// minimised keeps the normal placement it had. A restore ends by handing the
// window to the caption services below (and, in the table mode, the font
// service).
//
// Combo-box histories always live in the registry below the placements key
// and the window's name, whatever the store's mode.
//
// Nothing here shows a message or writes the error log; a failing step is
// passed over and the window keeps its designed placement.
namespace core {

// The caption and font services a restored window is handed to. They belong
// to the lists subsystem, which installs them at start-up; without them a
// restore ends after placing the window.
struct WindowCaptionServices {
    std::function<void(QWidget& window, const QString& key, const QString& caption)> setLanCtrl;
    std::function<void(QWidget& window)> loadCtrlFont;
};

void SetWindowCaptionServices(WindowCaptionServices services);
void ResetWindowCaptionServices();

} // namespace core

namespace mdlReg {

// The name that keys a window's placement and histories: its objectName, or
// its class name when it has none.
QString FormName(const QWidget& frm);

// The window a control belongs to: the widget below its MDI sub-window, or
// its top-level window.
QWidget* FormOf(QWidget& control);

// Restore a window's placement. The defaults (twips; 0 stands for the
// window's current value) apply when nothing is stored. keepPosition applies
// the stored size but leaves the window where it is. In the table mode the
// caller's flag and defaults are not used: a window without a row gets one
// holding its designed placement, and a stored Width or Height below 500
// twips opens at 3000.
void LoadFormPos(QWidget& frm, bool keepPosition = false, int defLeft = 0, int defTop = 0, int defWidth = 0,
                 int defHeight = 0, int defState = 0);
void LoadFormPosEx(QWidget& frm, const QString& suffix, bool keepPosition = false, int defLeft = 0, int defTop = 0,
                   int defWidth = 0, int defHeight = 0, int defState = 0);

// A placement of the window (without suffix) is stored: it has been opened
// before.
bool HasFormPos(QWidget& frm);

// Store a window's state and, when it is normal, its position and size.
void SaveFormPos(QWidget& frm);
void SaveFormPosEx(QWidget& frm, const QString& suffix);

// The entries of a combo box's list, each followed by a carriage return,
// as the value named after the combo box. Loading adds the stored entries
// after those already in the list; text after the last carriage return is
// not an entry.
void SaveCmbHistory(QWidget& frm, QComboBox& cmb);
void LoadCmbHistory(QWidget& frm, QComboBox& cmb);

} // namespace mdlReg
