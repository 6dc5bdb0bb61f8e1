// The editor's main panes: the header over the lines, whose height each bill
// kind remembers, the entry row shown by 辅助输入, and a kind without lines
// that shows its header alone.
#include "billeditor/dlgOrder.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QCheckBox>
#include <QFrame>
#include <QSplitter>
#include <gtest/gtest.h>

namespace billpanes {

class BillPaneLayoutTest : public testsupport::MainWindowOnEngines {
protected:
    static std::unique_ptr<dlgOrder> Shown(long kind)
    {
        auto bill = std::make_unique<dlgOrder>();
        bill->Init(nullptr, kind, 0, 0, QString());
        bill->Form_Load();
        bill->resize(1000, 700);
        bill->show();
        return bill;
    }
    template <typename Widget>
    static Widget& Child(dlgOrder& bill, const char* name)
    {
        auto* widget = bill.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    static QList<QString> PaneRow(const QString& name)
    {
        const auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select State, Height From RegPostion Where Name = ?"), {name});
        if (!rs || rs->Eof())
            return {};
        return {rs->Value(0).toString(), rs->Value(1).toString()};
    }
};

QV_ON_BOTH_ENGINES(Engines, BillPaneLayoutTest);

// The header's height, dragged by the user, is kept for the bill kind when
// the window closes and comes back at the next opening; a remembered height
// smaller than the header's fields never cuts them.
TEST_P(BillPaneLayoutTest, TheHeaderKeepsTheHeightTheUserGaveIt)
{
    if (!Started())
        return;
    int dragged = 0;
    {
        auto receipt = Shown(31);
        QSplitter& main = Child<QSplitter>(*receipt, "elcMain");
        ASSERT_EQ(main.count(), 2) << "the header over the lines";
        const QList<int> sizes = main.sizes();
        ASSERT_GT(sizes.at(0), 0);
        main.setSizes({sizes.at(0) + 60, sizes.at(1) - 60});
        dragged = main.sizes().at(0);
        ASSERT_EQ(dragged, sizes.at(0) + 60);
        EXPECT_TRUE(PaneRow("dlgOrderelcRight31").isEmpty()) << "kept when the window closes";
        EXPECT_TRUE(receipt->Form_Unload());
    }
    EXPECT_EQ(PaneRow("dlgOrderelcRight31"), (QList<QString>{"1", QString::number(dragged * 15)}));
    auto again = Shown(31);
    EXPECT_EQ(Child<QSplitter>(*again, "elcMain").sizes().at(0), dragged);

    ASSERT_TRUE(core::gDbSys->ExecSql(
        "Insert Into RegPostion (Name, State, Height) Values ('dlgOrderelcRight51', 1, 150)"));
    auto issue = Shown(51);
    QFrame& fields = Child<QFrame>(*issue, "frameLine");
    EXPECT_GE(fields.height(), fields.minimumHeight()) << "the header's fields show whole";
    EXPECT_GT(Child<QSplitter>(*issue, "elcMain").sizes().at(0), 10);
}

// The entry row above the lines follows 辅助输入 at once; a bill kind without
// lines (请款单) shows its header alone.
TEST_P(BillPaneLayoutTest, TheEntryRowFollowsItsOptionAndAKindWithoutLinesShowsItsHeader)
{
    if (!Started())
        return;
    auto receipt = Shown(31);
    QWidget& entryRow = Child<QWidget>(*receipt, "elcEntryRow");
    QCheckBox& option = Child<QCheckBox>(*receipt, "chkShowFZInPut");
    for (const bool ticked : {true, false, true}) {
        option.setChecked(ticked);
        EXPECT_EQ(entryRow.isVisible(), ticked) << "辅助输入 " << ticked;
    }
    EXPECT_TRUE(Child<QWidget>(*receipt, "elcLines").isVisible());

    // The anti-counterfeit pane needs both options; 辅助输入 leaves it as it
    // was until the window lays itself out again.
    QWidget& detail = Child<QWidget>(*receipt, "grdDetail");
    option.setChecked(false);
    Child<QCheckBox>(*receipt, "chkBarCodeMode").setChecked(true);
    EXPECT_FALSE(detail.isVisible());
    option.setChecked(true);
    EXPECT_FALSE(detail.isVisible()) << "not before the next layout pass";
    receipt->hide();
    receipt->show();
    EXPECT_TRUE(detail.isVisible());
    Child<QCheckBox>(*receipt, "chkBarCodeMode").setChecked(false);
    EXPECT_FALSE(detail.isVisible()) << "the barcode mode applies its rule at once";

    auto request = Shown(101);
    EXPECT_FALSE(Child<QWidget>(*request, "elcLines").isVisible());
    QSplitter& main = Child<QSplitter>(*request, "elcMain");
    EXPECT_GE(main.sizes().at(0), main.height() - main.handleWidth()) << "the header takes the window";
}

} // namespace billpanes
