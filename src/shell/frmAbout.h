#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program title, its version and the support contact.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblVersion;
    QLabel* lblTelePhone;
    QLabel* lblDisclaimer;
    QPushButton* cmdClose;

protected:
    void done(int result) override;
};

namespace shell {

// The about box, modal, owned by the given window.
void ShowAbout(QWidget* owner);

// "技术支持电话：" + telephone + " 手机：" + mobile.
QString SupportContactText(const QString& telephone, const QString& mobile);

} // namespace shell
