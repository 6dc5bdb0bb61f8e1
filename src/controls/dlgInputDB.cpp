#include "dlgInputDB.h"

#include "core/FormPlacement.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgInputDB::dlgInputDB(QWidget* parent)
    : QDialog(parent), txtCode(new QLineEdit(this)), txtName(new QLineEdit(this)),
      cmdOK(new QPushButton(QStringLiteral("确定(&Y)"), this)),
      cmdCancel(new QPushButton(QStringLiteral("取消(&C)"), this)) {
    setObjectName(QStringLiteral("dlgInputDB"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("代号"), txtCode);
    fields->addRow(QStringLiteral("名称"), txtName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &dlgInputDB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDB::cmdCancel_Click);
    mdlReg::LoadFormPos(*this);
}

dlgInputDB::~dlgInputDB() = default;

void dlgInputDB::Init(const QString& caption, const QString& code, const QString& name) {
    setWindowTitle(caption);
    txtCode->setText(code);
    txtName->setText(name);
    Modal = 2;
}

void dlgInputDB::cmdOK_Click() {
    if (txtName->text().trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("名称不能为空!"), platform::ui::vbExclamation);
        txtName->setFocus();
        return;
    }
    mstrCode = txtCode->text().trimmed();
    mstrName = txtName->text().trimmed();
    Modal = 1;
    accept();
}

void dlgInputDB::cmdCancel_Click() {
    Modal = 2;
    reject();
}

void dlgInputDB::done(int result) {
    mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}
