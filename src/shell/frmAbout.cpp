#include "frmAbout.h"

#include "ProgramVersion.h"

#include "controls/ModalShow.h"
#include "core/FormPlacement.h"
#include "core/SysIni.h"
#include "platform/ui/ActiveUi.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblVersion(new QLabel(this)), lblTelePhone(new QLabel(this)), lblDisclaimer(new QLabel(this)),
      cmdClose(new QPushButton(QStringLiteral("关闭"), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 ") + platform::ui::ApplicationTitle());
    auto* picSoft = new QLabel(this);
    picSoft->setObjectName(QStringLiteral("picSoft"));
    picSoft->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    picSoft->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(shell::ProgramVersionText() + QLatin1Char(' '));
    auto* frameSplit = new QFrame(this);
    frameSplit->setObjectName(QStringLiteral("frameSplit"));
    frameSplit->setFrameShape(QFrame::HLine);
    frameSplit->setFrameShadow(QFrame::Sunken);
    lblTelePhone->setObjectName(QStringLiteral("lblTelePhone"));
    // The numbers are read while the box is being built, so a later change shows only in the next
    // one.
    lblTelePhone->setText(shell::SupportContactText(core::gTelePhone, core::gMobile));
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setText(QStringLiteral("警告：本软件受著作权法保护。未经授权，任何单位和个人不得复制、"
                                          "传播或修改本软件的全部或部分内容，否则将承担相应的法律责任。"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // accept ends in done, so this button stores the placement as well.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // Two columns: the picture spans rows 0 to 3 on the left, the texts stand beside it, and the
    // button sits at the right of row 4.
    auto* layout = new QGridLayout(this);
    // The program's name is the caption's.
    layout->addWidget(picSoft, 0, 0, 4, 1);
    layout->addWidget(lblVersion, 0, 1);
    layout->addWidget(frameSplit, 1, 1);
    layout->addWidget(lblTelePhone, 2, 1);
    layout->addWidget(lblDisclaimer, 3, 1);
    layout->addWidget(cmdClose, 4, 1, Qt::AlignRight);
    resize(470, 315);
    // Must follow the resize, or the default size would overwrite a restored one.
    mdlReg::LoadFormPos(*this);
}

// Accepting, Esc and the title bar's close button all arrive here. The placement is saved first,
// while the window is still as the user left it, because the base call hides it.
void frmAbout::done(int result) {
    mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}

namespace shell {

// Both labels stay in the text even when a number is empty.
QString SupportContactText(const QString& telephone, const QString& mobile) {
    return QStringLiteral("技术支持电话：") + telephone + QStringLiteral(" 手机：") + mobile;
}

void ShowAbout(QWidget* owner) {
    // The box is a local object, destroyed with its labels and button when the modal call returns.
    frmAbout about(owner);
    controls::ShowModal(about);
}

} // namespace shell
