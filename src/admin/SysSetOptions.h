#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

// The options of the system options dialog that are one control each: where
// each is stored, under which key, how the control's value is written and
// which global the control is loaded from. The dialog loads and stores them
// by walking this table; its grids, the connection settings and the billing
// rules have their own code.
namespace admin::sysset {

enum class Store {
    Settings,   // the user options (mdlReg)
    Parameters, // Pub_ParmSet of the open account set, as text
};

enum class Form {
    Check,    // a check box: 0 or 1
    Position, // an option group "name(i)" or a list: the position chosen, counted from 0
    Trimmed,  // text without surrounding blanks
    AsTyped,  // text as typed
    Number,   // the text of the leading number ("abc" gives "0")
    Password, // stored in the encoded password form, shown decoded
};

struct Option {
    Store store;
    const char* key;
    const char* control; // objectName of the control (of the group for Position)
    Form form;
    std::function<QVariant()> global;
    bool perEdition = false;         // the key is followed by the edition number
    bool printEditionsOnly = false;  // loaded and stored only in editions 21 and 22
};

// In storing order: the user options, then the account-set parameters.
const std::vector<Option>& Options();

// The key as stored ("ShowRemind4" for a per-edition key).
QString StoreKey(const Option& option);

// Sets the option's control under root from its global. False when the
// global holds a position the control does not have (the control is left).
bool LoadControl(QWidget& root, const Option& option);

// The value to store from the option's control: a number for a check box
// or position, text otherwise (encoded for a password). Invalid when
// nothing is to be written (no option of a group chosen, no control).
QVariant StoredValue(QWidget& root, const Option& option);

// The text of a number typed into a box: its leading number ("12.50" gives
// "12.5", "abc" "0").
QString NumberText(const QString& typed);

} // namespace admin::sysset
