/*
 * Asks for a year and a month and returns them as digit text, with the outcome in Modal. Form_Load
 * has to run before the dialog is shown; it fills the month list and presets today's date. The
 * spin box only writes into the year field, and cmdOK_Click reads the two text fields, stopping at
 * the first one that fails its check. Callers must test Modal before using the values, since they
 * hold today's date even after a cancel.
 */
#include "dlgInputDate.h"

#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The number at the start of a trimmed text; nothing when it has none.
std::optional<long> LeadingWhole(const QString& text) {
    // "2024年" gives 2024, while "-5" gives nothing because it does not start with a digit. A run
    // of digits too long for a long converts to 0, which the range checks in cmdOK_Click turn
    // down.
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return trimmed.left(digits).toLong();
}

} // namespace

dlgInputDate::dlgInputDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgInputDate"));
    setWindowTitle(QStringLiteral("时间选择"));
    auto* layout = new QGridLayout(this);
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    UpDownYear = new QSpinBox(this);
    UpDownYear->setObjectName(QStringLiteral("UpDownYear"));
    // The limits match those in cmdOK_Click, which has to check again because the text field
    // accepts any input.
    UpDownYear->setRange(1900, 2999);
    cmbPeriod = new QComboBox(this);
    cmbPeriod->setObjectName(QStringLiteral("cmbPeriod"));
    cmbPeriod->setEditable(true);
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(new QLabel(QStringLiteral("年份："), this), 0, 0);
    auto* year = new QHBoxLayout;
    year->addWidget(txtYear, 1);
    year->addWidget(UpDownYear);
    layout->addLayout(year, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("月份："), this), 1, 0);
    layout->addWidget(cmbPeriod, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(UpDownYear, &QSpinBox::valueChanged, this, [this](int value) { txtYear->setText(QString::number(value)); });
    connect(cmdOK, &QPushButton::clicked, this, &dlgInputDate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDate::cmdCancel_Click);
}

dlgInputDate::~dlgInputDate() = default;

// With 2 set beforehand, a window shut by its close box also reads as cancelled.
void dlgInputDate::Init() { Modal = 2; }

void dlgInputDate::SetCaption(const QString& strCaption) { mCaption = strCaption; }

void dlgInputDate::Form_Load() {
    cmbPeriod->clear();
    for (int month = 1; month <= 12; ++month)
        cmbPeriod->addItem(QString::number(month));
    const QDate today = QDate::currentDate();
    mlngYear = QString::number(today.year());
    mlngMonth = QString::number(today.month());
    {
        // Keeps the valueChanged handler quiet while the value is preset. The text is set
        // explicitly below, which also covers the case where the value does not change and no
        // signal would come.
        const QSignalBlocker quiet(UpDownYear);
        UpDownYear->setValue(today.year());
    }
    txtYear->setText(mlngYear);
    cmbPeriod->setCurrentText(mlngMonth);
    if (!mCaption.isEmpty())
        setWindowTitle(mCaption);
    // Comes last, so a placement that cannot be restored finds the fields already filled.
    core::LoggedSteps(this, QStringLiteral("Form_Load")).Run([&] { mdlReg::LoadFormPos(*this); });
}

void dlgInputDate::cmdOK_Click() {
    // Catches only a truly empty field; one holding just blanks passes here and is refused by the
    // range check below.
    if (txtYear->text().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("年份不能为空!"), platform::ui::vbExclamation);
        txtYear->setFocus();
        return;
    }
    if (cmbPeriod->currentText().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("月份不能为空!"), platform::ui::vbExclamation);
        cmbPeriod->setFocus();
        return;
    }
    const std::optional<long> year = LeadingWhole(txtYear->text());
    if (!year || *year < 1900 || *year > 2999) {
        platform::ui::MsgBox(QStringLiteral("年份必须在1900到2999之间!"), platform::ui::vbExclamation);
        txtYear->setFocus();
        return;
    }
    const std::optional<long> month = LeadingWhole(cmbPeriod->currentText());
    if (!month || *month < 1 || *month > 12) {
        platform::ui::MsgBox(QStringLiteral("月份必须在1到12之间!"), platform::ui::vbExclamation);
        cmbPeriod->setFocus();
        return;
    }
    // The parsed number is kept rather than the typed text, so a month entered as "07" or "7月" is
    // returned as "7".
    mlngYear = QString::number(*year);
    mlngMonth = QString::number(*month);
    // Set before accept(), which ends a modal loop and lets the caller read it.
    Modal = 1;
    accept();
}

void dlgInputDate::cmdCancel_Click() {
    Modal = 2;
    reject();
}

void dlgInputDate::keyPressEvent(QKeyEvent* event) {
    // QDialog's own Esc handling would call reject() directly and leave Modal unchanged, so the
    // key is sent through the Cancel path.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgInputDate::done(int result) {
    // Runs for OK and Cancel alike, before the base class hides the window.
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([&] { mdlReg::SaveFormPos(*this); });
    QDialog::done(result);
}
