/*
 * Runs the login dialog modally and copies its results out before it is destroyed.
 */
#include "AccountSetLogin.h"

#include "frmLogin.h"
#include "controls/ModalShow.h"

namespace startup {

LoginOutcome ShowLogin(QWidget* owner) {
    frmLogin login(owner);
    controls::ShowModal(login);
    return {login.Modal, login.mstrUserName, login.mstrUserPwd, login.mlngLoginID};
}

} // namespace startup
