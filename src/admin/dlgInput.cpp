#include "dlgInput.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kTemplateCaption[] = "请选择权限模板";

} // namespace

dlgInput::dlgInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgInput"));
    auto* layout = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    cmbEdit = new QComboBox(this);
    cmbEdit->setObjectName(QStringLiteral("cmbEdit"));
    cmbEdit->setVisible(false);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addWidget(lblMsg);
    layout->addWidget(cmbEdit);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInput::cmdCancel_Click);
}

void dlgInput::Init(int mode, const QString& message, const QString& table) {
    Q_UNUSED(table);
    mMode = mode;
    mRet = 2;
    if (mode != kModePermTemplate) {
        setWindowTitle(message);
        lblMsg->setText(message);
        return;
    }
    setWindowTitle(QString::fromUtf8(kTemplateCaption));
    lblMsg->setText(QString::fromUtf8(kTemplateCaption));
    cmbEdit->setVisible(true);
    LoadTemplates();
}

void dlgInput::LoadTemplates() {
    const QString sql = QStringLiteral("Select * From Sys_Users Where IsTemp=1");
    try {
        cmbEdit->clear();
        const platform::db::RecordsetPtr rs = core::OpenRows(core::AccountSetDb(), sql);
        for (; !rs->Eof(); rs->MoveNext())
            cmbEdit->addItem(core::ValueText(rs->Value(QStringLiteral("Name"))),
                             static_cast<qlonglong>(core::IntegerOf(rs->Value(QStringLiteral("ID")))));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"), sql);
    }
    // Nothing is chosen until the user picks an entry: confirming then means
    // "no template".
    cmbEdit->setCurrentIndex(-1);
}

long dlgInput::SelectedID() const {
    if (cmbEdit->currentIndex() < 0)
        return 0;
    return static_cast<long>(cmbEdit->currentData().toLongLong());
}

void dlgInput::cmdOK_Click() {
    mRet = 1;
    accept();
}

void dlgInput::cmdCancel_Click() {
    mRet = 2;
    reject();
}
