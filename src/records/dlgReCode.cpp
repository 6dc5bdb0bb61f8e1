#include "dlgReCode.h"

#include "core/Numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The choices of the last confirmed use in this run.
struct ReCodeChoices {
    long range = 0, reCodeNull = 0, startNoOn = 0, startNo = 0, type = 0, rule = 0;
    QString preCode = QStringLiteral("A");
    QString codeLen = QStringLiteral("6");
    bool addID[2] = {false, true};
    bool exportCodes = false;
};

ReCodeChoices& LastChoices() {
    static ReCodeChoices choices;
    return choices;
}

template <typename T> T* NamedChild(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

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

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("编码范围")));
    optRange = Options(this, rangeRow, "optRange", {QStringLiteral("全部"), QStringLiteral("选定行")});
    layout->addLayout(rangeRow);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("编码字段")));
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

    auto* rules = new QGridLayout;
    optReCodeType = new QButtonGroup(this);
    optReCodeType->setObjectName(QStringLiteral("optReCodeType"));
    const QString ruleCaptions[3] = {QStringLiteral("&1.按前最加前缀"), QStringLiteral("&2.改变Code字段，Code=CodeEx"),
                                     QStringLiteral("&3.改变CodeEx字段，CodeEx=Code")};
    txtPreCode = NamedChild(new QLineEdit, "txtPreCode");
    txtCodeLen = NamedChild(new QLineEdit, "txtCodeLen");
    for (int rule = 0; rule < 3; ++rule) {
        auto* option = NamedChild(new QRadioButton(ruleCaptions[rule]), "optReCodeType");
        optReCodeType->addButton(option, rule);
        rules->addWidget(option, rule, 0);
    }
    rules->addWidget(txtPreCode, 0, 1);
    rules->addWidget(new QLabel(QStringLiteral("编码长度为")), 0, 2);
    rules->addWidget(txtCodeLen, 0, 3);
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
    LoadChoices();
}

void dlgReCode::LoadChoices() {
    const ReCodeChoices& c = LastChoices();
    optRange->button(int(c.range))->setChecked(true);
    optType->button(int(c.type))->setChecked(true);
    optReCodeType->button(int(c.rule))->setChecked(true);
    chkReCodeNull->setChecked(c.reCodeNull == 1);
    chkStartNo->setChecked(c.startNoOn == 1);
    txtStartNo->setText(QString::number(c.startNo));
    txtPreCode->setText(c.preCode);
    txtCodeLen->setText(c.codeLen);
    chkAddTpye[0]->setChecked(c.addID[0]);
    chkAddTpye[1]->setChecked(c.addID[1]);
    chkRecodeAutoExport->setChecked(c.exportCodes);
}

void dlgReCode::cmdOK_Click() {
    mlngRange = optRange->checkedId() < 0 ? 0 : optRange->checkedId();
    mlngType = optType->checkedId() < 0 ? 0 : optType->checkedId();
    mlngReCodeType = optReCodeType->checkedId() < 0 ? 0 : optReCodeType->checkedId();
    mlngReCodeNull = chkReCodeNull->isChecked() ? 1 : 0;
    mlchkStartNo = chkStartNo->isChecked() ? 1 : 0;
    mlngStartNo = core::LeadingInteger(txtStartNo->text());
    mstrPreCode = txtPreCode->text();
    mlngCodeLen = core::LeadingInteger(txtCodeLen->text());
    mblnAddID[0] = chkAddTpye[0]->isChecked();
    mblnAddID[1] = chkAddTpye[1]->isChecked();
    mblnExport = chkRecodeAutoExport->isChecked();
    ReCodeChoices& c = LastChoices();
    c = {mlngRange,   mlngReCodeNull,     mlchkStartNo,
         mlngStartNo, mlngType,           mlngReCodeType,
         mstrPreCode, txtCodeLen->text(), {mblnAddID[0], mblnAddID[1]},
         mblnExport};
    mRet = 1;
    accept();
}

void dlgReCode::cmdCancel_Click() {
    mRet = 2;
    reject();
}
