/*
 * Asks how a contract's plan is to be generated and remembers the confirmed answer. The
 * constructor builds the widgets, connects them and then lets Form_Load fill them from the stored
 * options. The arrows of the spin box write into the text box, and OK reads the text box, so a
 * typed count and a stepped one take the same path. The caller reads mRet first, then the mode and
 * the count.
 */
#include "dlgSFKSet.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlReg.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kOptPlan = QStringLiteral("OptPlan");
const QString kOptPeriod = QStringLiteral("OptPeriod");

// Hands the widget back, so it can be created, named and assigned in one expression.
template <typename T> T* SfkNamed(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

dlgSFKSet::dlgSFKSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgSFKSet"));
    setWindowTitle(QStringLiteral("自动生成收付款计划"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblMsg = SfkNamed(new QLabel, "lblMsg");
    lblMsg->setWordWrap(true);
    layout->addWidget(lblMsg);

    auto* frame = SfkNamed(new QGroupBox(QStringLiteral("收付款计划设置")), "Frame1");
    auto* options = new QGridLayout(frame);
    optPlan[0] = SfkNamed(new QRadioButton(QStringLiteral("&1.自动分期生成收付款计划")), "optPlan0");
    optPlan[1] = SfkNamed(new QRadioButton(QStringLiteral("&2.按照合同上面金额自动生成收付款计划")), "optPlan1");
    txtPeriod = SfkNamed(new QLineEdit(QStringLiteral("3")), "txtPeriod");
    UpDown1 = SfkNamed(new QSpinBox, "UpDown1");
    UpDown1->setRange(0, int(kMaxPeriods));
    // Only the arrows show: the number stands in the text box beside them.
    UpDown1->setFixedWidth(UpDown1->sizeHint().height());
    auto* periodRow = new QHBoxLayout;
    periodRow->setSpacing(0);
    periodRow->addWidget(txtPeriod);
    periodRow->addWidget(UpDown1);
    options->addWidget(optPlan[0], 0, 0);
    options->addLayout(periodRow, 0, 1);
    options->addWidget(optPlan[1], 1, 0, 1, 2);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    auto* cmdOK = SfkNamed(new QPushButton(QStringLiteral("确定(&Y)")), "cmdOK");
    auto* cmdCancel = SfkNamed(new QPushButton(QStringLiteral("取消(&C)")), "cmdCancel");
    cmdOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Connected before Form_Load runs, so the handler already reacts when the stored count is set
    // there.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void dlgSFKSet::Form_Load() {
    try {
        // Closing the window by its title bar does not run cmdCancel_Click, so the result must
        // start as not confirmed.
        mRet = 2;
        // A stored 0 selects equal periods; every other number selects the fee columns, as does a
        // missing option through its default of 1.
        mlngPlan = core::IntegerOf(mdlReg::GetRegSetting(kOptPlan, 1)) == 0 ? 0 : 1;
        mlngPerid = std::clamp<long>(core::IntegerOf(mdlReg::GetRegSetting(kOptPeriod, 3)), 0, kMaxPeriods);
        UpDown1->setValue(int(mlngPerid));
        // Needed besides the line above: a spin box signals only a changed value, so a stored 0 on
        // a new box would leave the initial "3" in the text.
        txtPeriod->setText(QString::number(mlngPerid));
        optPlan[mlngPlan]->setChecked(true);
        lblMsg->setText(QStringLiteral("选项1.自动生成，将会按期数自动生成平均分摊！选项2就是以合同的各个费用组成部作为收款计划！\r"
                                       "选项2 需要设置主表CusVal1,CusVal2,..CusVal10费用内容"));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgSFKSet::UpDown1_Change() { txtPeriod->setText(QString::number(UpDown1->value())); }

void dlgSFKSet::cmdOK_Click() {
    mRet = 1;
    mlngPlan = optPlan[0]->isChecked() ? 0 : 1;
    // A count beyond what a plan can hold is limited, never wrapped round.
    const double typed = core::RoundHalfEven(core::LeadingNumber(txtPeriod->text()));
    // Limited while still a double, because converting a huge number to long first could overflow.
    // Typing 5000 gives 999 and 2.5 gives 2. A negative count stays negative, so HTBuildSFK can
    // refuse it.
    mlngPerid = long(std::clamp(typed, -double(kMaxPeriods), double(kMaxPeriods)));
    mdlReg::SaveRegSetting(kOptPlan, int(mlngPlan));
    mdlReg::SaveRegSetting(kOptPeriod, int(mlngPerid));
    accept();
}

void dlgSFKSet::cmdCancel_Click() {
    mRet = 2;
    reject();
}
