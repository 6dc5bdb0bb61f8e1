/*
 * Asks for a code and a name in a small fixed-size dialog and leaves the answer in public fields.
 * Init has to run before each showing: it fills the inputs and sets the result to cancelled. OK
 * checks the name, stores the trimmed entries and accepts, while the other ways out leave the
 * values from Init in place. Each way of closing passes through done, which saves the window
 * position that the constructor loads.
 */
#include "dlgInputDB.h"

#include "core/FormPlacement.h"
#include "core/TextUtils.h"
#include "core/Twips.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places a control at a position and size given in twips.
void PlaceTwips(QWidget& control, int left, int top, int width, int height) {
    control.setGeometry(core::TwipsToPixels(left), core::TwipsToPixels(top), core::TwipsToPixels(width),
                        core::TwipsToPixels(height));
}

} // namespace

// The widgets are children of the dialog, which deletes them; the public pointers are valid only
// as long as it lives.
dlgInputDB::dlgInputDB(QWidget* parent)
    : QDialog(parent), lblCode(new QLabel(QStringLiteral("代号"), this)), txtCode(new QLineEdit(this)),
      lblName(new QLabel(QStringLiteral("名称"), this)), txtName(new QLineEdit(this)),
      cmdOK(new QPushButton(QStringLiteral("确定(&Y)"), this)),
      cmdCancel(new QPushButton(QStringLiteral("取消(&C)"), this)) {
    setObjectName(QStringLiteral("dlgInputDB"));
    // A fixed dialog border: no minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The positions below are absolute and must fit this size: the text boxes end at 1560 + 2655 =
    // 4215 of 4470 twips, the buttons at 1560 + 330 = 1890 of 2040.
    setFixedSize(core::TwipsToPixels(4470), core::TwipsToPixels(2040));
    lblCode->setObjectName(QStringLiteral("lblCode"));
    txtCode->setObjectName(QStringLiteral("txtCode"));
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(*lblCode, 240, 240, 1095, 330);
    PlaceTwips(*txtCode, 1560, 240, 2655, 330);
    PlaceTwips(*lblName, 240, 960, 1095, 330);
    PlaceTwips(*txtName, 1560, 960, 2655, 330);
    PlaceTwips(*cmdOK, 840, 1560, 945, 330);
    PlaceTwips(*cmdCancel, 2640, 1560, 945, 330);
    // Enter in either text box presses OK. Without auto-default, Cancel does not take over as the
    // default button when it gets the focus.
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &dlgInputDB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDB::cmdCancel_Click);
    mdlReg::LoadFormPos(*this);
}

dlgInputDB::~dlgInputDB() = default;

void dlgInputDB::Init(const QString& caption, const QString& code, const QString& name) {
    setWindowTitle(caption);
    mstrCode = code;
    mstrName = name;
    txtCode->setText(code);
    txtName->setText(name);
    // Esc and the title bar's close button do not run cmdCancel_Click, so the cancelled state must
    // be set beforehand. This also clears the 1 left by an earlier OK.
    Modal = 2;
}

void dlgInputDB::cmdOK_Click() {
    // Only a name field left empty is refused here; a name of blanks comes
    // back empty and each caller answers it in its own words.
    if (txtName->text().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("名称不能为空!"), platform::ui::vbExclamation);
        txtName->setFocus();
        return;
    }
    // The results are stored before accept, because the caller reads them as soon as the modal
    // call returns.
    mstrCode = mdlString::TrimBlanks(txtCode->text());
    mstrName = mdlString::TrimBlanks(txtName->text());
    Modal = 1;
    accept();
}

// mstrCode and mstrName are left alone, so after a cancel they still hold what Init was given, not
// what was typed.
void dlgInputDB::cmdCancel_Click() {
    Modal = 2;
    reject();
}

// accept and reject both end here, as does closing from the title bar. The position is saved
// before the base class hides the dialog.
void dlgInputDB::done(int result) {
    mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}
