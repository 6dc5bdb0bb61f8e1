/*
 * Builds the options dialog in code, fills it from the user's settings and hands the confirmed
 * choices to the caller through public fields. The constructor creates the widgets and then calls
 * LoadChoices, which needs them all to exist. OK copies the widgets into the fields, stores them
 * through SaveChoices and sets mRet to 1; the caller reads the fields after that. Cancel stores
 * the window placement but no choices.
 */
#include "dlgReCode.h"

#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The options are kept in the user's settings under the dialog's name
// followed by the option's own name.
QString Setting(const char* name) { return QStringLiteral("dlgReCode") + QString::fromLatin1(name); }

// The stored value is read as text and must be a whole number once trimmed: " 6 " gives 6, while
// an empty text or "6a" gives the fallback.
long StoredLong(const char* name, long fallback) {
    bool ok = false;
    const long value = mdlReg::GetRegSetting(Setting(name), qlonglong(fallback)).toString().trimmed().toLong(&ok);
    return ok ? value : fallback;
}

// An index without a button, such as 5 in a group of two, changes nothing; the group then stays
// unchecked and cmdOK_Click reads it as 0.
void CheckIndex(QButtonGroup* group, long index) {
    if (QAbstractButton* button = group->button(int(index)))
        button->setChecked(true);
}

// Returns the widget it was given, so that creating, naming and assigning fit in one expression
// with the concrete type kept.
template <typename T> T* NamedChild(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Button ids follow the order of the captions from 0, and these ids are what the dialog stores and
// reports: in optRange, "optRange0" is every row and "optRange1" the selected rows. Reordering the
// captions would change the meaning of settings already saved. The layout takes the buttons into
// the dialog; the group itself belongs to parent.
QButtonGroup* Options(QWidget* parent, QBoxLayout* layout, const char* name, std::initializer_list<QString> captions) {
    auto* group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name));
    int id = 0;
    for (const QString& caption : captions) {
        auto* option = new QRadioButton(caption);
        option->setObjectName(QString::fromLatin1(name) + QString::number(id));
        group->addButton(option, id++);
        layout->addWidget(option);
    }
    return group;
}

} // namespace

dlgReCode::dlgReCode(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgReCode"));
    setWindowTitle(QStringLiteral("重新编码"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& note :
         {QStringLiteral("重新编码后，编码将变得比较规范方便查找，强烈建议用户从其他数据源（Excel，Access等）导入数据后做一次重新编码工作"),
          QStringLiteral("注意：对于商品资料编码，Code必须唯一，可以采用规则2或者3快速生成编码规则")}) {
        auto* label = new QLabel(note);
        label->setWordWrap(true);
        layout->addWidget(label);
    }

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("编码范围")));
    optRange = Options(this, rangeRow, "optRange", {QStringLiteral("全部"), QStringLiteral("选定行")});
    layout->addLayout(rangeRow);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("重编编码 字段")));
    optType = Options(this, typeRow, "optType", {QStringLiteral("编码Code"), QStringLiteral("条码BarCode")});
    layout->addLayout(typeRow);

    chkReCodeNull = NamedChild(new QCheckBox(QStringLiteral("只对空编码重新编码")), "chkReCodeNull");
    layout->addWidget(chkReCodeNull);
    auto* startRow = new QHBoxLayout;
    chkStartNo = NamedChild(new QCheckBox(QStringLiteral("应用起始编号")), "chkStartNo");
    txtStartNo = NamedChild(new QLineEdit, "txtStartNo");
    startRow->addWidget(chkStartNo);
    startRow->addWidget(txtStartNo);
    layout->addLayout(startRow);

    layout->addWidget(new QLabel(QStringLiteral("编码规则")));
    auto* rules = new QGridLayout;
    optReCodeType = new QButtonGroup(this);
    optReCodeType->setObjectName(QStringLiteral("optReCodeType"));
    const QString ruleCaptions[3] = {QStringLiteral("&1.按前最加前缀"), QStringLiteral("&2.改变Code字段，Code=CodeEx"),
                                     QStringLiteral("&3.改变CodeEx字段，CodeEx=Code")};
    txtPreCode = NamedChild(new QLineEdit, "txtPreCode");
    txtCodeLen = NamedChild(new QLineEdit, "txtCodeLen");
    // The captions count from 1 but the ids from 0, so the rule shown as 2 is stored and reported
    // as 1.
    for (int rule = 0; rule < 3; ++rule) {
        auto* option = NamedChild(new QRadioButton(ruleCaptions[rule]), "optReCodeType");
        optReCodeType->addButton(option, rule);
        rules->addWidget(option, rule, 0);
    }
    rules->addWidget(txtPreCode, 0, 1);
    rules->addWidget(new QLabel(QStringLiteral("编码长度为")), 0, 2);
    rules->addWidget(txtCodeLen, 0, 3);
    // Each box sits one grid row below its index, beside the rule it extends: box 0 next to rule
    // id 1 (Code=CodeEx), box 1 next to rule id 2 (CodeEx=Code). Rule id 0 has the prefix and
    // length fields in its row instead.
    for (int i = 0; i < 2; ++i) {
        chkAddTpye[i] = NamedChild(new QCheckBox(QStringLiteral("+")), "chkAddTpye");
        rules->addWidget(chkAddTpye[i], i + 1, 1);
        rules->addWidget(new QLabel(QStringLiteral("ID,针对商品资料编码")), i + 1, 2, 1, 2);
    }
    layout->addLayout(rules);

    chkReCodeGroup =
        NamedChild(new QCheckBox(QStringLiteral("重新编码自动加上所在分组编码作为前缀")), "chkReCodeGroup");
    chkReCodeGroup->setEnabled(false);
    layout->addWidget(chkReCodeGroup);
    chkRecodeAutoExport =
        NamedChild(new QCheckBox(QStringLiteral("重新编码完毕后，自动导出编码对照表到Excel")), "chkRecodeAutoExport");
    layout->addWidget(chkRecodeAutoExport);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = NamedChild(new QPushButton(QStringLiteral("确定")), "cmdOK");
    auto* cancel = NamedChild(new QPushButton(QStringLiteral("取消")), "cmdCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &dlgReCode::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &dlgReCode::cmdCancel_Click);
    // idClicked and clicked fire on the user's clicks, not on setChecked, so restoring the choices
    // does not pass through these two handlers. They change the fields before OK is pressed, which
    // is why a caller has to look at mRet before using them.
    connect(optRange, &QButtonGroup::idClicked, this, [this](int index) { mlngRange = index; });
    connect(chkReCodeNull, &QCheckBox::clicked, this, [this](bool on) { mlngReCodeNull = on ? 1 : 0; });
    ok->setDefault(true);
    // Comes last because it writes to nearly every widget created above.
    LoadChoices();
}

// Starts from mRet 2, so a dialog closed by any way other than OK counts as cancelled. Each
// setting has its own fallback for a first run: prefix "A", length 6, the ID appended for
// CodeEx=Code but not for Code=CodeEx, and the first option in each group.
void dlgReCode::LoadChoices() {
    mRet = 2;
    mlngType = StoredLong("optType", 0);
    mlngReCodeNull = StoredLong("chkReCodeNull", 0);
    mlngRange = StoredLong("optRange", 0);
    CheckIndex(optType, mlngType);
    CheckIndex(optRange, mlngRange);
    mlngReCodeType = StoredLong("optReCodeType", 0);
    CheckIndex(optReCodeType, mlngReCodeType);
    chkAddTpye[0]->setChecked(StoredLong("AddType0", 0) != 0);
    chkAddTpye[1]->setChecked(StoredLong("AddType1", 1) != 0);
    chkReCodeNull->setChecked(mlngReCodeNull == 1);
    txtPreCode->setText(mdlReg::GetRegSetting(Setting("PreCode"), QStringLiteral("A")).toString());
    // Only the text box is filled here; mlngCodeLen takes the length over when OK is pressed.
    txtCodeLen->setText(QString::number(StoredLong("CodeLen", 6)));
    chkReCodeGroup->setChecked(StoredLong("ReCodeGroup", 0) != 0);
    chkRecodeAutoExport->setChecked(StoredLong("RecodeAutoExport", 0) != 0);
    chkStartNo->setChecked(StoredLong("chkStartNo", 0) != 0);
    // The field's present value serves as the fallback, which is 0 in a new dialog.
    mlngStartNo = StoredLong("mlngStartNo", mlngStartNo);
    txtStartNo->setText(QString::number(mlngStartNo));
    // A placement that cannot be restored leaves the designed one.
    core::PassOver([&] { mdlReg::LoadFormPos(*this); });
}

// Takes part of the values from the fields and part straight from the widgets, so cmdOK_Click has
// to refresh the fields first; otherwise the length or start number typed by the user would not be
// the one stored. The setting names must match those in LoadChoices.
void dlgReCode::SaveChoices() {
    mdlReg::SaveRegSetting(Setting("optType"), qlonglong(mlngType));
    mdlReg::SaveRegSetting(Setting("optReCodeType"), qlonglong(mlngReCodeType));
    mdlReg::SaveRegSetting(Setting("optRange"), qlonglong(mlngRange));
    mdlReg::SaveRegSetting(Setting("chkReCodeNull"), qlonglong(mlngReCodeNull));
    mdlReg::SaveRegSetting(Setting("AddType0"), chkAddTpye[0]->isChecked() ? 1 : 0);
    mdlReg::SaveRegSetting(Setting("AddType1"), chkAddTpye[1]->isChecked() ? 1 : 0);
    mdlReg::SaveRegSetting(Setting("PreCode"), txtPreCode->text());
    mdlReg::SaveRegSetting(Setting("CodeLen"), qlonglong(mlngCodeLen));
    mdlReg::SaveRegSetting(Setting("ReCodeGroup"), chkReCodeGroup->isChecked() ? 1 : 0);
    mdlReg::SaveRegSetting(Setting("RecodeAutoExport"), chkRecodeAutoExport->isChecked() ? 1 : 0);
    mdlReg::SaveRegSetting(Setting("chkStartNo"), qlonglong(mlchkStartNo));
    mdlReg::SaveRegSetting(Setting("mlngStartNo"), qlonglong(mlngStartNo));
}

void dlgReCode::cmdOK_Click() {
    // checkedId is -1 when no button in the group is checked; that becomes 0, the first option,
    // here and in the two groups below.
    mlngRange = optRange->checkedId() < 0 ? 0 : optRange->checkedId();
    mlngType = optType->checkedId() < 0 ? 0 : optType->checkedId();
    mlngReCodeType = optReCodeType->checkedId() < 0 ? 0 : optReCodeType->checkedId();
    mlngReCodeNull = chkReCodeNull->isChecked() ? 1 : 0;
    mlchkStartNo = chkStartNo->isChecked() ? 1 : 0;
    // The start number is rounded to a whole number with halves going away from zero, so 2.5
    // becomes 3.
    mlngStartNo = std::lround(core::LeadingNumber(txtStartNo->text()));
    mstrPreCode = txtPreCode->text();
    mlngCodeLen = core::LeadingInteger(txtCodeLen->text());
    mblnAddID[0] = chkAddTpye[0]->isChecked();
    mblnAddID[1] = chkAddTpye[1]->isChecked();
    mblnExport = chkRecodeAutoExport->isChecked();
    // Choices or a placement that cannot be remembered do not stop the re-coding.
    core::LoggedSteps steps(this, QStringLiteral("cmdOK_Click"));
    // Choices and placement are two separate steps, so a failure in the first does not keep the
    // second from being tried.
    steps.Run([&] { SaveChoices(); });
    steps.Run([&] { mdlReg::SaveFormPos(*this); });
    // Set before accept, because accept ends the dialog and its caller may test mRet as soon as it
    // returns.
    mRet = 1;
    accept();
}

// The stored choices stay as they were, so the next dialog offers those confirmed last, not the
// ones abandoned here.
void dlgReCode::cmdCancel_Click() {
    mRet = 2;
    core::LoggedSteps(this, QStringLiteral("cmdCancel_Click")).Run([&] { mdlReg::SaveFormPos(*this); });
    reject();
}
