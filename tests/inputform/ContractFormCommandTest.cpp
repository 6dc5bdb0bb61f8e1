#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// A new contract as a user enters it from the start window: 操作 > 增加 opens
// the contract form, the client is picked with the 甲方单位 button, type and
// state are chosen from their lists, and the saved contract shows its client
// as 对方单位 in the list and in the contract register analysis.
namespace contractform {

using testsupport::MainWindowSession;

class ContractForm : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ContractForm);

constexpr long kAdd = 1134;
constexpr long kContractRegister = 101; // 合同登记明细

objlist::dlgCustomer* StartWindow(MainWindowSession& session) {
    return qobject_cast<objlist::dlgCustomer*>(session.Window().GetActiveDocEx(4, 0, 0));
}

QPushButton* FieldButton(const dlgInputEx& form, const QString& field) {
    for (ControlItem* item : form.CtrlItems()->Inputs())
        if (item->cmdButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return item->cmdButton;
    return nullptr;
}

// Chooses the entry of a drop-down field as the user does: focusing it
// fills its list, then the entry is picked. False when the list lacks it.
bool Choose(dlgInputEx& form, const QString& field, const QString& entry) {
    ControlItem* item = form.CtrlItems()->GetItem(field);
    if (!item || !item->cmbBox)
        return false;
    form.CtrlItems()->RaiseGotFocus(item);
    const int index = item->cmbBox->findText(entry);
    if (index < 0)
        return false;
    item->cmbBox->setCurrentIndex(index);
    return true;
}

// Every caption's text and every input and button of the panel, by place;
// the names of the first two that overlap, empty when none do.
QString FirstOverlap(const ControlItems& items) {
    struct Box {
        QString name;
        QRect place;
    };
    std::vector<Box> boxes;
    for (ControlItem* label : items.Labels()) {
        auto* caption = qobject_cast<QLabel*>(label->mCtrl.data());
        if (caption && caption->isVisibleTo(items.frameParent()) && !caption->text().isEmpty())
            boxes.push_back({caption->text(), QRect(caption->pos(), QSize(caption->fontMetrics().horizontalAdvance(
                                                                                caption->text()),
                                                                            caption->height()))});
    }
    for (ControlItem* input : items.Inputs()) {
        for (QWidget* widget : {input->mCtrl.data(), static_cast<QWidget*>(input->cmdButton.data())})
            if (widget && widget->isVisibleTo(items.frameParent()))
                boxes.push_back({input->FieldName, widget->geometry()});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].name != boxes[j].name && boxes[i].place.intersects(boxes[j].place))
                return boxes[i].name + QStringLiteral(" / ") + boxes[j].name;
    return {};
}

QString Scalar(const QString& sql, const QVariantList& params) {
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QString();
}

TEST_P(ContractForm, TheClientPickedForANewContractIsItsPartyInTheListAndTheRegister) {
    MainWindowSession& session = *this->session;
    objlist::dlgCustomer* contracts = StartWindow(session);
    ASSERT_NE(contracts, nullptr);

    QString client;
    QString overlap = QStringLiteral("form not shown");
    bool typeChosen = false;
    bool stateChosen = false;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        overlap = FirstOverlap(*form->CtrlItems());
        QPushButton* clientButton = FieldButton(*form, QStringLiteral("J_CorpName"));
        ASSERT_NE(clientButton, nullptr);
        clientButton->click();
        EXPECT_EQ(form->CtrlItems()->GetItem(QStringLiteral("J_CorpName"))->Text(), client);
        EXPECT_EQ(form->CtrlItems()->GetItem(QStringLiteral("Vender"))->Text(), client)
            << "the client is the contract's party";
        typeChosen = Choose(*form, QStringLiteral("GCType"), QStringLiteral("服务合同"));
        stateChosen = Choose(*form, QStringLiteral("GCState"), QStringLiteral("已终止"));
        form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("HT-CLIENT-01"));
        form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("甲方选定的合同"));
        form->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->SetText(QStringLiteral("8800"));
        QComboBox* group = form->CtrlItems()->GetItem(QStringLiteral("GroupID"))->cmbBox;
        ASSERT_GT(group->count(), 0);
        group->setCurrentIndex(0);
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    session.OnNextModal([&](QDialog& dialog) {
        auto* customers = dialog.findChild<objlist::dlgCustomer*>();
        ASSERT_NE(customers, nullptr);
        const platform::grid::GridControl& grid = *customers->grdPage();
        ASSERT_GT(grid.Rows(), grid.FixedRows());
        customers->grdPage()->SetRow(grid.FixedRows());
        client = grid.TextMatrix(grid.FixedRows(), grid.ColIndex(QStringLiteral("Name")));
        customers->grdPage_DblClick();
    });

    ASSERT_TRUE(session.Pick(kAdd));

    EXPECT_EQ(overlap, QString()) << "no caption runs into another input";
    EXPECT_TRUE(typeChosen) << "合同类型 offers its list";
    EXPECT_TRUE(stateChosen) << "合同状态 offers its list";
    ASSERT_FALSE(client.isEmpty());
    const QVariantList code{QStringLiteral("HT-CLIENT-01")};
    EXPECT_EQ(Scalar(QStringLiteral("Select Vender From HTB Where Code=?"), code), client);
    EXPECT_EQ(Scalar(QStringLiteral("Select J_CorpName From HTB Where Code=?"), code), client);
    EXPECT_EQ(Scalar(QStringLiteral("Select GCType From HTB Where Code=?"), code), QStringLiteral("服务合同"));
    EXPECT_EQ(Scalar(QStringLiteral("Select GCState From HTB Where Code=?"), code), QStringLiteral("已终止"));

    // The list, loaded again, shows the client as 对方单位.
    ASSERT_TRUE(contracts->LoadMainRSToGrid(QString()));
    const platform::grid::GridControl& list = *contracts->grdPage();
    int row = -1;
    for (int r = list.FixedRows(); r < list.Rows(); ++r)
        if (list.TextMatrix(r, list.ColIndex(QStringLiteral("Code"))) == code.first().toString())
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.TextMatrix(0, list.ColIndex(QStringLiteral("Vender"))), QStringLiteral("对方单位"));
    EXPECT_EQ(list.TextMatrix(row, list.ColIndex(QStringLiteral("Vender"))), client);
    EXPECT_EQ(list.TextMatrix(row, list.ColIndex(QStringLiteral("GCType"))), QStringLiteral("服务合同"));

    // The contract register analysis reads the same party.
    const auto analysis = core::gDbSys->OpenRsParams(QStringLiteral("Select SqlQuery From AnlyList Where ID=?"),
                                                     {qlonglong(kContractRegister)});
    ASSERT_TRUE(analysis && !analysis->Eof());
    const auto register_ = core::gDbAdo->OpenRs(QStringLiteral("Select * From (") + analysis->Value(0).toString() +
                                                QStringLiteral(") R Where Code='HT-CLIENT-01'"));
    ASSERT_TRUE(register_ && !register_->Eof());
    EXPECT_EQ(register_->Value(QStringLiteral("Vender")).toString(), client);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

// An amount that is no number is refused on saving with the input named,
// the form stays open with what was typed, and no contract is written.
TEST_P(ContractForm, AnAmountThatIsNoNumberIsRefusedAndNothingIsStored) {
    MainWindowSession& session = *this->session;
    ASSERT_NE(StartWindow(session), nullptr);
    const QVariantList code{QStringLiteral("HT-BAD-AMOUNT")};
    bool stayedOpen = false; // the form did not report a saved record
    QString typed;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(code.first().toString());
        form->CtrlItems()->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("金额有误的合同"));
        form->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->SetText(QStringLiteral("12abc"));
        QComboBox* group = form->CtrlItems()->GetItem(QStringLiteral("GroupID"))->cmbBox;
        ASSERT_GT(group->count(), 0);
        group->setCurrentIndex(0);
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
        stayedOpen = form->mRet != 1;
        typed = form->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->Text();
        EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where Code=?"), code), QStringLiteral("0"));
        dialog.reject();
    });
    session.Ui().AnswerMsgBox(platform::ui::vbNo); // leave without saving, if asked

    ASSERT_TRUE(session.Pick(kAdd));

    ASSERT_FALSE(session.Ui().Messages().isEmpty());
    EXPECT_EQ(session.Ui().Messages().first(), QStringLiteral("合同金额必须是数字！"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(typed, QStringLiteral("12abc"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where Code=?"), code), QStringLiteral("0"));
}

// The leftmost column of a row of the picture where something is drawn in a
// colour other than the row's own background (taken at its right end).
int InkLeft(const QImage& picture, const QRect& row) {
    const int y0 = std::max(row.top(), 0);
    const int y1 = std::min(row.bottom(), picture.height() - 1);
    for (int x = std::max(row.left(), 0); x < std::min(row.right(), picture.width() - 1); ++x)
        for (int y = y0; y <= y1; ++y)
            if (picture.pixel(x, y) != picture.pixel(std::min(row.right(), picture.width() - 1), y))
                return x;
    return -1;
}

// The 合同分组 drop-down lists the groups as their tree: 华东区, a subgroup
// of 销售类, right after it and before 采购类, drawn a clear step further
// right than the top-level 采购类 (the chosen first row is framed, so the
// other top-level group is the measure).
TEST_P(ContractForm, TheGroupDropDownShowsSubgroupsUnderTheirGroup) {
    MainWindowSession& session = *this->session;
    ASSERT_NE(StartWindow(session), nullptr);
    QStringList entries;
    int topInk = -1;
    int childInk = -1;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItem* item = form->CtrlItems()->GetItem(QStringLiteral("GroupID"));
        ASSERT_TRUE(item && item->cmbBox);
        form->CtrlItems()->RaiseGotFocus(item);
        QComboBox* group = item->cmbBox;
        for (int i = 0; i < group->count(); ++i) entries << group->itemText(i);
        group->showPopup();
        QAbstractItemView* view = group->view();
        const QImage picture = view->viewport()->grab().toImage();
        const auto rowOf = [&](const QString& text) {
            const int index = group->findText(text);
            return index < 0 ? QRect() : view->visualRect(view->model()->index(index, group->modelColumn()));
        };
        topInk = InkLeft(picture, rowOf(QStringLiteral("采购类")));
        childInk = InkLeft(picture, rowOf(QStringLiteral("华东区")));
        group->hidePopup();
        dialog.reject();
    });
    session.Ui().AnswerMsgBox(platform::ui::vbNo);

    ASSERT_TRUE(session.Pick(kAdd));

    const qsizetype parent = entries.indexOf(QStringLiteral("销售类"));
    ASSERT_GE(parent, 0) << entries.join('|').toStdString();
    EXPECT_EQ(entries.value(parent + 1), QStringLiteral("华东区")) << entries.join('|').toStdString();
    EXPECT_GT(entries.indexOf(QStringLiteral("采购类")), parent + 1) << entries.join('|').toStdString();
    ASSERT_GE(topInk, 0);
    EXPECT_GT(childInk, topInk + 8) << "the subgroup is drawn further right than the top level";
}

} // namespace contractform
