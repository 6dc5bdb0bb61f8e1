// The goods window's search bar as the user meets it in the catalogue opened
// from the real main window, on both engines: which value input a chosen
// column brings up, and the condition a value from the drop-down gives.
#include "goods/GoodsState.h"
#include "goods/frmGoods.h"

#include "core/Connections.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace goodssearchbartests {

namespace {

using platform::grid::GridControl;

class GoodsSearchBarTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        const auto groups = core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Pub_CJGroup Where ID=1"));
        if (groups && !groups->Eof() && groups->Value(0).toInt() == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
                "Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, '01', '办公用品', 1)")));
        }
        const char* goods[][4] = {{"1", "010001", "A4复印纸", "包"}, {"2", "010002", "中性笔", "支"},
                                  {"3", "020001", "激光打印机硒鼓", "个"}, {"4", "020002", "U盘", "个"}};
        for (const auto& g : goods) {
            const auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"),
                                                       {QString::fromUtf8(g[1])});
            if (rs && !rs->Eof() && rs->Value(0).toInt() == 0) {
                ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
                    QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit) Values (?, ?, ?, 1, ?)"),
                    {QString::fromUtf8(g[0]).toInt(), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]),
                     QString::fromUtf8(g[3])}));
            }
        }
    }
    void TearDown() override {
        if (auto* goods = testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods")))
            goods->close();
        testsupport::MainWindowSession::Settle();
    }

    frmGoods* OpenGoods() {
        if (!session->Pick(shell::Command::Goods))
            return nullptr;
        return testsupport::MainWindowSession::OpenWindowOf<frmGoods>(QStringLiteral("frmGoods"));
    }
    // Picks the entry of the field list at that position, as a click on it does.
    static void ChooseField(frmGoods& window, int index) {
        window.cmbField()->setCurrentIndex(index);
        window.cmbField_Click();
    }
    static void ChooseField(frmGoods& window, const QString& caption) {
        ChooseField(window, window.cmbField()->findText(caption));
    }
    static QStringList Entries(const QComboBox& box) {
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i);
        return entries;
    }
    static QStringList Codes(const GridControl& grid) {
        QStringList codes;
        const int col = grid.ColIndex(QStringLiteral("Code"));
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            codes << grid.TextMatrix(row, col);
        codes.sort();
        return codes;
    }
};

QV_ON_BOTH_ENGINES(Engines, GoodsSearchBarTest);

// The unit is chosen from its list: the drop-down replaces the text box;
// the name is typed: the text box comes back, emptied. A column without an
// input definition leaves whichever input shows. A card-type column (in any
// letter case) matches the number of the entry picked exactly, with the key
// as the definition writes it; "所有" adds nothing.
TEST_P(GoodsSearchBarTest, TheChosenColumnBringsItsValueInputAndACardTypeMatchesItsNumber) {
    frmGoods* window = OpenGoods();
    ASSERT_NE(window, nullptr);

    window->txtValue()->setText(QStringLiteral("笔"));
    ChooseField(*window, QStringLiteral("单位"));
    EXPECT_TRUE(window->txtValue()->isHidden());
    EXPECT_FALSE(window->cmbValue()->isHidden());
    const QStringList units = Entries(*window->cmbValue());
    EXPECT_EQ(units.value(0), QStringLiteral("所有")) << units.join(u',').toStdString();
    EXPECT_TRUE(units.contains(QStringLiteral("个"))) << units.join(u',').toStdString();
    EXPECT_EQ(window->cmbValue()->currentText(), QStringLiteral("所有"));
    EXPECT_EQ(window->GetSqlContent(), QString());
    window->cmbValue()->setCurrentText(QStringLiteral("个"));
    window->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Codes(window->grdPage()), (QStringList{QStringLiteral("020001"), QStringLiteral("020002")}));

    // A goods grid holding a card-type column; it has no input definition.
    clsGridDisp* disp = grid::FindGridDisp(goods::kGoodsGridType);
    ASSERT_NE(disp, nullptr);
    clsGridCol& brand = disp->Item(QStringLiteral("PinPai"));
    for (const char* key : {"memcardtype", "MemCardType", "MEMCARDTYPE"}) {
        brand.Key = QString::fromLatin1(key);
        ChooseField(*window, brand.Caption);
        EXPECT_FALSE(window->cmbValue()->isHidden()) << key;
        EXPECT_TRUE(window->txtValue()->isHidden()) << key;
        QComboBox& cards = *window->cmbValue();
        const int stored = cards.findText(QStringLiteral("储值卡"));
        ASSERT_GT(stored, 0) << key << ": " << Entries(cards).join(u',').toStdString();
        cards.setCurrentIndex(stored);
        EXPECT_EQ(window->GetSqlContent(), QStringLiteral("and (%1=%2)").arg(brand.Key).arg(cards.itemData(stored).toInt()))
            << key;
        cards.setCurrentIndex(0);
        EXPECT_EQ(window->GetSqlContent(), QString()) << key;
    }
    brand.Key = QStringLiteral("PinPai");

    window->txtValue()->setText(QStringLiteral("笔"));
    ChooseField(*window, QStringLiteral("商品名称"));
    EXPECT_FALSE(window->txtValue()->isHidden());
    EXPECT_TRUE(window->cmbValue()->isHidden());
    EXPECT_EQ(window->txtValue()->text(), QString());
}

// Two columns under one caption: the field list shows it twice and either
// entry searches the first of the two columns.
TEST_P(GoodsSearchBarTest, ACaptionGivenTwiceSearchesItsFirstColumn) {
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Update GridDisp Set Caption='单位' Where GridType=4 And [Key]='PinPai'")));
    grid::DropGridDisp(goods::kGoodsGridType);
    frmGoods* window = OpenGoods();
    ASSERT_NE(window, nullptr);
    const int second = window->cmbField()->findText(QStringLiteral("单位"), Qt::MatchExactly) + 1;
    ASSERT_EQ(window->cmbField()->itemText(second), QStringLiteral("单位")) << Entries(*window->cmbField()).join(u',').toStdString();

    ChooseField(*window, second);
    EXPECT_EQ(window->State().fieldKey, QStringLiteral("Unit"));
    EXPECT_FALSE(window->cmbValue()->isHidden()) << "the unit's list, not the brand's text box";
    window->cmbValue()->setCurrentText(QStringLiteral("个"));
    window->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Codes(window->grdPage()), (QStringList{QStringLiteral("020001"), QStringLiteral("020002")}));
}

// A date column brings the date range; one day from both pickers takes in
// the whole of that day, its last minutes too, and nothing of the next.
TEST_P(GoodsSearchBarTest, ADateColumnSearchesWholeDays) {
    for (const char* change : {"Update Pub_CJB Set BillDate=Null",
                               "Update Pub_CJB Set BillDate='2026-03-05 23:30:00' Where Code='020001'",
                               "Update Pub_CJB Set BillDate='2026-03-05 00:00:00' Where Code='010001'",
                               "Update Pub_CJB Set BillDate='2026-03-06 00:00:00' Where Code='020002'"})
        ASSERT_TRUE(core::gDbAdo->ExecSql(QString::fromLatin1(change))) << change;
    frmGoods* window = OpenGoods();
    ASSERT_NE(window, nullptr);
    // A goods grid holding the bill date as a search column.
    clsGridDisp* disp = grid::FindGridDisp(goods::kGoodsGridType);
    ASSERT_NE(disp, nullptr);
    clsGridCol& column = disp->Item(QStringLiteral("PinPai"));
    column.Key = QStringLiteral("BillDate");
    column.DataType = 7;
    ChooseField(*window, column.Caption);
    EXPECT_FALSE(window->dtpStart()->isHidden() || window->dtpStart()->parentWidget()->isHidden());
    EXPECT_TRUE(window->txtValue()->parentWidget()->isHidden());

    window->dtpStart()->setDate(QDate(2026, 3, 5));
    window->dtpEnd()->setDate(QDate(2026, 3, 5));
    const QString condition = window->GetSqlContent();
    EXPECT_TRUE(condition.startsWith(QLatin1Char(' ')) && condition.endsWith(QLatin1Char(' ')))
        << "between blanks: " << condition.toStdString();
    window->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Codes(window->grdPage()), (QStringList{QStringLiteral("010001"), QStringLiteral("020001")}));
}

} // namespace

} // namespace goodssearchbartests
