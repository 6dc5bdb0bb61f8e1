// Lines other windows hand to the bill editor through its receiver
// interfaces: goods items priced by the bill kind, the current line
// replaced, and the open lines of source bills with their links, each
// source taken once.
#include "billeditor/BillCommands.h"
#include "BillEditorDriving.h"
#include "billeditor/FrontDeskMode.h"
#include "billeditor/dlgOrder.h"
#include "bills/clsMtl.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/LineReceivers.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace handin {


// Fixture for the hand-in tests. Each test first checks Started() and leaves quietly when the
// session did not come up. The default price type is a global that the pricing test changes, so it
// is kept aside here and put back after each started test.
class BillHandInTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        savedPriceType = core::gDftPriceType;
    }
    void TearDown() override
    {
        // The guard matches SetUp: when nothing was started, savedPriceType is still its initial
        // 0, and writing it back would replace the global with a value that was not read from it.
        if (Started())
            core::gDftPriceType = savedPriceType;
    }
    static void Exec(const QString& sql, const QVariantList& params = {})
    {
        // The assertion returns from this helper only, not from the test that called it. A failed
        // statement therefore marks the test as failed with the engine's error text, and the
        // caller runs on.
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params)) << core::gDbAdo->ErrorText().toStdString();
    }
    // A new bill of the kind, built as the user opens it.
    static std::unique_ptr<dlgOrder> NewBill(long kind)
    {
        auto bill = std::make_unique<dlgOrder>();
        // Init fixes the kind before Form_Load builds the editor for it; every bill in these tests
        // is set up in this order. No room is passed, so the result is a plain bill, not a front
        // desk one.
        bill->Init(nullptr, kind, 0, 0, QString());
        bill->Form_Load();
        return bill;
    }
    // Makes an item whose prices all differ (10, 11, 12 and cost 6), so a line's price tells which
    // of them the bill chose. The quantity is 2 so that a reset to 1 shows as well. ID and IsRoom
    // are left for the test to set.
    static clsMtl Goods(const QString& code)
    {
        clsMtl goods;
        goods.Code = code;
        goods.name = "商品" + code;
        goods.Unit = "个";
        goods.SalePrice = 10;
        goods.Price1 = 11;
        goods.Price2 = 12;
        goods.CostPrice = 6;
        goods.SetAmount(2);
        return goods;
    }
    // The line object hangs on the grid row as its row data. A row without a line gives a null
    // pointer, which tests use to show that nothing was added. The pointer is shared, so a change
    // made through it changes the bill's own line.
    static clsMtlPtr LineAt(dlgOrder& bill, int row) { return bill.grdPage().RowData(row).value<clsMtlPtr>(); }
    static QString Cell(dlgOrder& bill, int row, const char* key)
    {
        return bill.grdPage().TextMatrix(row, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    // Gives an empty string when no message was shown, since back() must not be called on an empty
    // list.
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }

    long savedPriceType = 0;
};

QV_ON_BOTH_ENGINES(Engines, BillHandInTest);

// Runs one item through both kinds of bill under several default price types. Kind 41 takes the
// sale price the type selects, so type 1 gives 11 and type 2 gives 12, while types 3 and 7 leave
// it at 10. Kind 31 ignores the type: the sale price stays 10 and the origin price is the cost, 6.
TEST_P(BillHandInTest, GoodsHandedInArePricedByTheKindAndTheDefaultPrice)
{
    if (!Started())
        return;
    struct Case {
        long kind; // 41 sells, 31 buys
        long priceType;
        double sale, origin;
    };
    const Case cases[] = {
        {41, 0, 10, 10}, {41, 1, 11, 11}, {41, 2, 12, 12},
        {41, 3, 10, 10}, // no customer on the bill: the sale price stays
        {41, 7, 10, 10}, {31, 1, 10, 6}, {31, 3, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " price type " << c.priceType);
        // Set before the bill is built, so the type is in force both while the editor loads and
        // when the item is priced.
        core::gDftPriceType = c.priceType;
        auto bill = NewBill(c.kind);
        // The item goes in through the interface, as another window would hand it over, and not
        // through dlgOrder itself.
        shell::GoodsLineReceiver& receiver = *bill;
        receiver.InsertMtl(Goods("G1"), true);
        const clsMtlPtr line = LineAt(*bill, bill->grdPage().FixedRows());
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->SalePrice, c.sale);
        EXPECT_DOUBLE_EQ(line->OriginPrice(), c.origin);
        // Goods() sets no ID; the first line handed in gets the temporary ID -1, below any stored
        // one.
        EXPECT_EQ(line->ID, -1);
        EXPECT_FALSE(bill->IsChanged()) << "handing in is no change the user made";
    }
}

// A front desk that only tells its room's discount.
class RoomDiscountDesk final : public billeditor::FrontDeskMode {
public:
    // The list is borrowed, not owned: it may be null, and otherwise it must outlive the desk. The
    // discount is kept as state so that a test can read back what the editor set through
    // SetRoomAgio.
    explicit RoomDiscountDesk(double agio, QStringList* logged = nullptr) : mAgio(agio), mLogged(logged) {}
    void InitHotelUI(dlgOrder&) override {}
    bool SaveOrderEx(dlgOrder&) override { return false; }
    void AfterOK(dlgOrder&) override {}
    bool ButtonClick(dlgOrder&, const QString& key) override
    {
        // Fails for just the one key a test has chosen, which lets a test break a single toolbar
        // command and leave the others working.
        if (key == failingKey)
            throw platform::AppError(3704, QStringLiteral("对象关闭时，不允许操作。"));
        return false;
    }
    QString failingKey;
    std::shared_ptr<clsMtl> LineByCode(dlgOrder&, const QString&) override { return nullptr; }
    void InsertMtlEx(dlgOrder&, const QString&, const QString&, const QString&) override {}
    void cmdSelect_Click(dlgOrder&, int) override {}
    void SetKDModal(long) override {}
    long KDModal() const override { return 0; }
    bool ProcPrintPreviewEx(dlgOrder&) override { return false; }
    const printing::RoomPrintSource* PrintRoom() const override { return nullptr; }
    const printing::RoomPrintSource* PrintRoom2() const override { return nullptr; }
    bool LineCommand(dlgOrder&, long) override { return false; }
    QString ResourceCode() const override { return QString(); }
    double RoomAgio() const override { return mAgio; }
    void SetRoomAgio(double agio) override { mAgio = agio; }
    void LogRoomAction(const QString& action) override
    {
        if (mLogged)
            *mLogged << action;
    }
    void HeaderEnter(dlgOrder&, const QString&, double) override {}
    void LinesTotalled(dlgOrder&, double, double) override {}
    std::shared_ptr<clsHotel> Hotel() const override { return nullptr; }
    std::shared_ptr<clsHotel> HotelSrc() const override { return nullptr; }

private:
    double mAgio;
    QStringList* mLogged;
};

// Follows a line's discount through two steps: what it takes from the room on being handed in, and
// what is left once the header's discount is spread over the lines. Both the goods' own flag and
// the room flag on the item decide whether a discount applies.
TEST_P(BillHandInTest, FrontDeskGoodsTakeTheRoomDiscountOnlyWhereTheyTakeDiscounts)
{
    if (!Started())
        return;
    // Goods() carries no discount flag, so the two codes differ only in the AgioFlag stored here:
    // DA takes discounts and DN does not.
    Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, AgioFlag) Values (901, 'DA', 'da', 'u', 10, 6, 1)");
    Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, AgioFlag) Values (902, 'DN', 'dn', 'u', 10, 6, 0)");
    struct Case {
        const char* code;
        long isRoom;
        double roomAgio, agio;
        double afterHeaderDiscount; // the line's discount once the header's 0.7 reaches every line
    };
    // The first row starts at the room's 0.8 and ends at the header's 0.7. DN as plain goods stays
    // at 1 through both steps, but as a room it behaves like DA. A room discount of 0 gives 1
    // rather than a free line, and the header's 0.7 still reaches it.
    const Case cases[] = {
        {"DA", 0, 0.8, 0.8, 0.7}, {"DN", 0, 0.8, 1, 1}, {"DN", 1, 0.8, 0.8, 0.7}, // a room always takes the discount
        {"DA", 0, 0, 1, 0.7},                                                 // no room discount counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " room " << c.isRoom << " discount " << c.roomAgio);
        billeditor::SetFrontDeskModeFactory([agio = c.roomAgio](const std::shared_ptr<clsHotel>&) {
            return std::unique_ptr<billeditor::FrontDeskMode>(std::make_unique<RoomDiscountDesk>(agio));
        });
        struct FactoryReset {
            // Clears the global factory on every way out of the pass, a failed assertion included.
            // The bill is declared after this object and so is destroyed first, while the factory
            // is still in place.
            ~FactoryReset() { billeditor::SetFrontDeskModeFactory(nullptr); }
        } reset;
        // The desk never looks into the resource object, so any non-null one serves.
        const auto anchor = std::make_shared<int>(0);
        // The aliasing constructor shares ownership of the int and only carries its address under
        // another type. The pointer is good for a null check and nothing more; reading a clsHotel
        // through it would be undefined.
        const std::shared_ptr<clsHotel> room(anchor, reinterpret_cast<clsHotel*>(anchor.get()));
        auto bill = std::make_unique<dlgOrder>();
        bill->InitEx(room, 41, 0, 0, QString());
        bill->Form_Load();
        ASSERT_TRUE(bill->IsHotelMode());
        clsMtl goods = Goods(QString::fromLatin1(c.code));
        goods.IsRoom = c.isRoom;
        bill->InsertMtl(goods, true);
        const clsMtlPtr line = LineAt(*bill, bill->grdPage().FixedRows());
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->Agio(), c.agio);
        bill->UpdateAllMtlByField(QStringLiteral("Agio"), 0.7);
        EXPECT_DOUBLE_EQ(LineAt(*bill, bill->grdPage().FixedRows())->Agio(), c.afterHeaderDiscount) << "header discount";
    }
    // A discount type chosen in the header is the room's discount as well.
    RoomDiscountDesk* desk = nullptr;
    // The bill owns the desk; this pointer only watches it, so it may be used only while roomBill
    // is alive. It is declared outside the block because the factory writes to it by reference.
    billeditor::SetFrontDeskModeFactory([&desk](const std::shared_ptr<clsHotel>&) {
        auto made = std::make_unique<RoomDiscountDesk>(0.8);
        desk = made.get();
        return std::unique_ptr<billeditor::FrontDeskMode>(std::move(made));
    });
    {
        struct FactoryReset {
            ~FactoryReset() { billeditor::SetFrontDeskModeFactory(nullptr); }
        } reset;
        const auto anchor = std::make_shared<int>(0);
        const std::shared_ptr<clsHotel> room(anchor, reinterpret_cast<clsHotel*>(anchor.get()));
        auto roomBill = std::make_unique<dlgOrder>();
        roomBill->InitEx(room, 41, 0, 0, QString());
        roomBill->Form_Load();
        ASSERT_NE(desk, nullptr);
        ControlItem* agioType = roomBill->CtrlItems()->GetItem(QStringLiteral("AgioType"));
        ASSERT_NE(agioType, nullptr);
        // The focus signal is sent before the choice is looked up, as happens when a user enters
        // the box and then picks from it.
        emit roomBill->CtrlItems()->GotFocus(agioType);
        ASSERT_GE(agioType->cmbBox->findText("批发价"), 0);
        agioType->cmbBox->setCurrentIndex(agioType->cmbBox->findText("批发价"));
        // The choice replaces the 0.8 the desk was made with. It has to reach the desk itself,
        // because goods handed in afterwards take their discount from there.
        EXPECT_DOUBLE_EQ(desk->RoomAgio(), 0.9);
        roomBill->InsertMtl(Goods("DA"), true);
        EXPECT_DOUBLE_EQ(LineAt(*roomBill, roomBill->grdPage().FixedRows())->Agio(), 0.9) << "new goods take it";
    }
    // Outside the front desk a goods that takes discounts stays undiscounted.
    auto bill = NewBill(41);
    bill->InsertMtl(Goods("DA"), true);
    EXPECT_DOUBLE_EQ(LineAt(*bill, bill->grdPage().FixedRows())->Agio(), 1);
}

// A room's price typed over at the front desk is noted for the room with the
// price shown before and the text typed; goods prices and unchanged texts are not.
TEST_P(BillHandInTest, ARoomPriceTypedOverIsNotedForTheRoom)
{
    if (!Started())
        return;
    QStringList logged;
    // The desk writes into this list through a plain pointer. The list is declared before the
    // bill, so it is still there when the bill and its desk are destroyed.
    billeditor::SetFrontDeskModeFactory([&logged](const std::shared_ptr<clsHotel>&) {
        return std::unique_ptr<billeditor::FrontDeskMode>(std::make_unique<RoomDiscountDesk>(1, &logged));
    });
    struct FactoryReset {
        ~FactoryReset() { billeditor::SetFrontDeskModeFactory(nullptr); }
    } reset;
    const auto anchor = std::make_shared<int>(0);
    const std::shared_ptr<clsHotel> room(anchor, reinterpret_cast<clsHotel*>(anchor.get()));
    auto bill = std::make_unique<dlgOrder>();
    bill->InitEx(room, 41, 0, 0, QString());
    bill->Form_Load();
    bill->show();
    clsMtl goods = Goods("DR");
    goods.IsRoom = 1;
    bill->InsertMtl(goods, true);
    bill->InsertMtl(Goods("DG"), true);
    // The rows are looked up by code, so the test does not depend on where the second item lands
    // relative to the first.
    const int roomRow = bill->grdPage().FindRow("DR", bill->grdPage().FixedRows(), bill->grdPage().ColIndex("CLCode"), true);
    const int goodsRow = bill->grdPage().FindRow("DG", bill->grdPage().FixedRows(), bill->grdPage().ColIndex("CLCode"), true);
    ASSERT_GE(roomRow, 0);
    ASSERT_GE(goodsRow, 0);

    for (const auto& [key, typed] : {std::pair{"Price", "150"}, std::pair{"CJPrice", "160"}, std::pair{"OriginPrice", "170"}}) {
        SCOPED_TRACE(key);
        // Read afresh in each pass, because the prices typed in earlier passes may have changed
        // what this column shows. The note has to quote the text that was in the cell just before
        // typing.
        const QString before = Cell(*bill, roomRow, key);
        ASSERT_NE(before, typed);
        logged.clear();
        billtest::TypeInEditor(*bill, roomRow, key, typed);
        EXPECT_EQ(logged, QStringList{"修改房价:原房价(" + before + ") 新房价(" + typed + ")"});
        logged.clear();
        // Types the cell's own text back in. The edit runs to its end, but since the text is the
        // same no note may follow.
        billtest::TypeInEditor(*bill, roomRow, key, Cell(*bill, roomRow, key));
        EXPECT_TRUE(logged.isEmpty()) << "an unchanged price";
        billtest::TypeInEditor(*bill, goodsRow, key, typed);
        EXPECT_TRUE(logged.isEmpty()) << "a goods price";
    }
    bill->SetChanged(false);
}

// The front desk's bill with a stored and a new line, as the tests below use it.
class FrontDeskBill {
public:
    // Installs the factory and then loads a bill of the kind for a room; the lines are added by
    // the tests. If desk is given, it receives a pointer to the mode the bill owns, which is valid
    // only as long as the bill. The factory stays installed until the destructor runs.
    explicit FrontDeskBill(RoomDiscountDesk** desk = nullptr, long kind = 41)
    {
        billeditor::SetFrontDeskModeFactory([desk](const std::shared_ptr<clsHotel>&) {
            auto made = std::make_unique<RoomDiscountDesk>(1);
            if (desk)
                *desk = made.get();
            return std::unique_ptr<billeditor::FrontDeskMode>(std::move(made));
        });
        const auto anchor = std::make_shared<int>(0);
        const std::shared_ptr<clsHotel> room(anchor, reinterpret_cast<clsHotel*>(anchor.get()));
        bill = std::make_unique<dlgOrder>();
        bill->InitEx(room, kind, 0, 0, QString());
        bill->Form_Load();
    }
    ~FrontDeskBill()
    {
        // The order matters: the changed mark is cleared first, then the bill goes together with
        // its desk, and only then is the factory removed. Left to the member's own destruction,
        // the bill would go after the factory.
        bill->SetChanged(false);
        bill.reset();
        billeditor::SetFrontDeskModeFactory(nullptr);
    }
    std::unique_ptr<dlgOrder> bill;
};

// While the line menu is open, the current line decides: at the front desk
// a stored consumption is returned, never deleted, and a new one deleted,
// never returned.
TEST_P(BillHandInTest, AtTheFrontDeskTheCurrentLineDecidesReturnOrDelete)
{
    if (!Started())
        return;
    FrontDeskBill desk;
    dlgOrder& bill = *desk.bill;
    ASSERT_TRUE(bill.IsHotelMode());
    clsMtl stored = Goods("DS");
    stored.SetAmount(2);
    bill.InsertMtl(stored, true);
    bill.InsertMtl(Goods("DU"), true);
    platform::grid::GridControl& grid = bill.grdPage();
    const int storedRow = grid.FindRow("DS", grid.FixedRows(), grid.ColIndex("CLCode"), true);
    const int newRow = grid.FindRow("DU", grid.FixedRows(), grid.ColIndex("CLCode"), true);
    ASSERT_GE(storedRow, grid.FixedRows());
    ASSERT_GE(newRow, grid.FixedRows());
    // Marks the line as stored through the shared pointer, without saving the bill. This flag is
    // all that sets the two lines apart in this test.
    LineAt(bill, storedRow)->IsSaved = true;
    struct Case {
        int row;
        bool deletable;
    };
    for (const Case& c : {Case{storedRow, false}, Case{newRow, true}}) {
        grid.SetRow(c.row);
        // Both menu kinds are asked for each row, since the delete command appears in each of them
        // and must follow the current line in both.
        for (long kind : {0L, 9L}) {
            // An optional keeps a missing entry apart from a disabled one: a menu without the
            // command fails the test instead of passing as not deletable.
            std::optional<bool> deletable;
            for (const dlgOrder::PopupEntry& entry : bill.PopupMenuItems(kind))
                if (entry.id == billeditor::Id(billeditor::BillCommand::DeleteLine))
                    deletable = entry.enabled;
            ASSERT_TRUE(deletable.has_value()) << "kind " << kind;
            EXPECT_EQ(*deletable, c.deletable) << "row " << c.row << " kind " << kind;
        }
    }
}

// A consumption bill of the front desk deletes no stored consumption: picked
// together with a new line, the stored one is refused and nothing goes.
TEST_P(BillHandInTest, AStoredConsumptionLineIsNeverDeleted)
{
    if (!Started())
        return;
    FrontDeskBill desk(nullptr, 2103);
    dlgOrder& bill = *desk.bill;
    ASSERT_TRUE(bill.IsHotelMode());
    bill.InsertMtl(Goods("DS"), true);
    bill.InsertMtl(Goods("DU"), true);
    platform::grid::GridControl& grid = bill.grdPage();
    const int storedRow = grid.FindRow("DS", grid.FixedRows(), grid.ColIndex("CLCode"), true);
    const int newRow = grid.FindRow("DU", grid.FixedRows(), grid.ColIndex("CLCode"), true);
    ASSERT_GE(storedRow, grid.FixedRows());
    ASSERT_GE(newRow, grid.FixedRows());
    LineAt(bill, storedRow)->IsSaved = true;
    const int rows = grid.Rows();
    grid.SetIsSelected(storedRow, true);
    grid.SetIsSelected(newRow, true);
    // The answer is queued before the call, because the refusal's message box comes up while
    // ProcAddDelMtl is running.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill.ProcAddDelMtl(shell::RecordOperation::Delete);
    EXPECT_EQ(LastMessage(), "已经保存的消费信息不能删除，请选择消费退单！");
    EXPECT_EQ(grid.Rows(), rows) << "nothing is deleted";
    // The refused line also loses its selection, so it is not still picked when the user tries
    // again.
    EXPECT_FALSE(grid.IsSelected(storedRow));
}

// A command that fails costs the command, not the program: the failure is
// logged under the toolbar's procedure and the button can be pressed again.
TEST_P(BillHandInTest, AFailingToolbarCommandIsLoggedAndItsButtonComesBack)
{
    if (!Started())
        return;
    RoomDiscountDesk* mode = nullptr;
    FrontDeskBill desk(&mode);
    ASSERT_NE(mode, nullptr);
    // Set only after the bill has loaded, so the failure strikes when the button is pressed and
    // not while the editor is being built.
    mode->failingKey = QStringLiteral("Exit");
    QAction* exit = desk.bill->ToolButton(QStringLiteral("Exit"));
    ASSERT_NE(exit, nullptr);
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    // Remembers where the log ends, or 0 if there is none yet, so that only the text added by this
    // command is read. An older entry of the same procedure could otherwise satisfy the checks.
    const qint64 before = log.exists() ? log.size() : 0;
    exit->trigger();
    // The button must be enabled again although its command threw; otherwise one failure would
    // leave it dead for as long as the window is open.
    EXPECT_TRUE(exit->isEnabled());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(before);
    const QString added = platform::sys::DecodeText(log.readAll());
    EXPECT_TRUE(added.contains(QStringLiteral("dlgOrder.tbrTop_ButtonClick"))) << added.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("对象关闭时，不允许操作。"))) << added.toStdString();
}

// The front desk has neither audit nor follow-up bills, however the editor
// is opened; outside it the same kind shows both.
TEST_P(BillHandInTest, AFrontDeskEditorShowsNeitherAuditNorOper)
{
    if (!Started())
        return;
    billeditor::SetFrontDeskModeFactory([](const std::shared_ptr<clsHotel>&) {
        return std::unique_ptr<billeditor::FrontDeskMode>(std::make_unique<RoomDiscountDesk>(1));
    });
    struct FactoryReset {
        ~FactoryReset() { billeditor::SetFrontDeskModeFactory(nullptr); }
    } reset;
    const auto anchor = std::make_shared<int>(0);
    const std::shared_ptr<clsHotel> room(anchor, reinterpret_cast<clsHotel*>(anchor.get()));
    // Two modal values with two see modes give four editors, each built anew, so no combination
    // inherits its toolbar from the one before.
    for (const long modal : {0L, 1L}) {
        for (const long seeMode : {0L, 2L}) {
            SCOPED_TRACE(testing::Message() << "modal " << modal << " see mode " << seeMode);
            dlgOrder desk;
            desk.InitEx(room, 41, modal, 0, QString());
            desk.SetSeeMode(seeMode);
            desk.Form_Load();
            ASSERT_TRUE(desk.IsHotelMode());
            desk.InitToolBar();
            EXPECT_FALSE(desk.ToolButton("Audit")->isVisible());
            EXPECT_FALSE(desk.ToolButton("Oper")->isVisible());
        }
    }
    auto plain = NewBill(41);
    // ToolButton gives a QAction, whose visibility is its own setting. It can be checked here
    // although the bill's window is not shown.
    EXPECT_TRUE(plain->ToolButton("Audit")->isVisible());
    EXPECT_TRUE(plain->ToolButton("Oper")->isVisible());

    // Nor does it show the stock tip of a goods name: the tip stays as it was.
    for (const bool atDesk : {true, false}) {
        SCOPED_TRACE(atDesk ? "front desk" : "plain");
        std::unique_ptr<dlgOrder> bill = atDesk ? std::make_unique<dlgOrder>() : NewBill(41);
        if (atDesk) {
            bill->InitEx(room, 41, 0, 0, QString());
            bill->Form_Load();
        }
        bill->InsertMtl(Goods("DA"), true);
        platform::grid::GridControl& grid = bill->grdPage();
        // A marker text the editor would not write by itself. If it is still there after the
        // selection change, the tip was not touched; if it is gone, the stock tip was written.
        bill->lblTip().setText("原样");
        bill->grdPage_AfterSelChange(grid.FixedRows(), grid.ColIndex("CLName"));
        // One comparison covers both passes: the marker must survive at the front desk and must be
        // replaced on the plain bill.
        EXPECT_EQ(bill->lblTip().text() == "原样", atDesk) << bill->lblTip().text().toStdString();
        bill->SetChanged(false);
    }
}

// Checks where handed-in items land, when a repeated item is dropped, and how replacing differs
// from inserting. A and B go in first; with the row set back to A, C and D follow, giving A, C, D,
// B. D comes after C and not directly after A.
TEST_P(BillHandInTest, GoodsGoAfterTheCurrentLineAndOnlyOnceWhenAsked)
{
    if (!Started())
        return;
    auto bill = NewBill(31);
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    bill->InsertMtl(Goods("A"));
    bill->InsertMtl(Goods("B"));
    grid.SetRow(first);
    bill->InsertMtl(Goods("C"));
    bill->InsertMtl(Goods("D"));
    EXPECT_EQ(Cell(*bill, first, "CLCode"), "A");
    EXPECT_EQ(Cell(*bill, first + 1, "CLCode"), "C") << "in the order handed in, after the current line";
    EXPECT_EQ(Cell(*bill, first + 2, "CLCode"), "D");
    EXPECT_EQ(Cell(*bill, first + 3, "CLCode"), "B");
    // The same goods again: after the current line when adding rows, not at all otherwise.
    const int rows = grid.Rows();
    // With false, an item whose code is already on the bill adds no row; with true, the same item
    // gets a second line.
    bill->InsertMtl(Goods("A"), false);
    EXPECT_EQ(grid.Rows(), rows);
    bill->InsertMtl(Goods("A"), true);
    EXPECT_EQ(grid.Rows(), rows + 1);

    // Replacing: the current line takes the item, at cost in a stock-in kind.
    grid.SetRow(first + 1);
    // Kind 31 prices the replacement at cost, 6. Its ID of 77 is kept, unlike an inserted item,
    // which gets a temporary negative one.
    clsMtl replacement = Goods("R");
    replacement.ID = 77;
    bill->ReplaceMtl(replacement);
    EXPECT_EQ(Cell(*bill, first + 1, "CLCode"), "R");
    EXPECT_DOUBLE_EQ(LineAt(*bill, first + 1)->OriginPrice(), 6);
    EXPECT_EQ(LineAt(*bill, first + 1)->ID, 77);
    // Row 0 is a heading row with no line on it, so there is nothing to replace and the editor
    // says so.
    grid.SetRow(0);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ReplaceMtl(Goods("X"));
    EXPECT_EQ(LastMessage(), "没有可供替换的行！");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");

    // The item handed to the header leaves with a quantity of 1.
    clsMtl header = Goods("H");
    // SetMtl takes the caller's own object and changes it: the quantity of 2 from Goods() comes
    // back as 1. That change is how the next test tells whether an item went to the header.
    bill->SetMtl(header);
    EXPECT_DOUBLE_EQ(header.Amount(), 1);
}

// An open request from the code-entry row diverts the next picked item into that row's boxes, and
// only that one. The item's quantity shows which way it went: 2 means it was left alone, 1 means
// the header took it.
TEST_P(BillHandInTest, GoodsPickedForTheCodeEntryRowFillOnlyItsBoxes)
{
    if (!Started())
        return;
    auto bill = NewBill(31);
    // The code-entry row's boxes.
    auto* code = new QLineEdit(bill.get());
    // The boxes are children of the bill, which destroys them, and they carry the object names by
    // which the editor can find them.
    code->setObjectName("txtCLCode");
    code->setText("无此商品");
    auto* name = new QLineEdit(bill.get());
    name->setObjectName("txtCLName");
    auto* unit = new QComboBox(bill.get());
    unit->setObjectName("cmbUnit");
    unit->setEditable(true);
    const int rows = bill->grdPage().Rows();
    // Nothing matches the typed code: the list does not open, the row waits for a pick.
    bill->cmdBrow_Click();
    clsMtl picked = Goods("P1");
    bill->SetMtl(picked);
    EXPECT_EQ(code->text(), "P1");
    EXPECT_EQ(name->text(), "商品P1");
    EXPECT_EQ(unit->currentText(), "个");
    EXPECT_DOUBLE_EQ(picked.Amount(), 2) << "the item is not taken into the header";
    EXPECT_EQ(bill->grdPage().Rows(), rows);
    // The next item goes to the header again.
    bill->SetMtl(picked);
    // The request was used up by the first pick, so the same item now reaches the header and its
    // quantity becomes 1. The code box keeps what it had.
    EXPECT_DOUBLE_EQ(picked.Amount(), 1);
    EXPECT_EQ(code->text(), "P1");
}

// Brings lines of two purchase orders into a bill of kind 31. Only what is still open comes
// across, each line keeps a link to its source, and a source already on the bill is refused,
// whether asked for as a whole bill, as a single line or within a selection.
TEST_P(BillHandInTest, SourceLinesComeWithTheirOpenQuantitiesAndEachSourceOnce)
{
    if (!Started())
        return;
    // A purchase order: 10 pens of which 4 received, 3 rulers all received.
    Exec("Insert Into JXC_Order (OrderType, Code, Vender, BillMan, TotalPrice) Values (1, 'CD-SRC', '宏达钢铁贸易公司', 'Admin', 50)");
    Exec("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, OriginPrice, CJPrice, Price, Agio) "
         "Values ('CD-SRC', 1, '010002', '中性笔', '支', 10, 4, 2, 2, 2, 1)");
    Exec("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, OriginPrice, CJPrice, Price, Agio) "
         "Values ('CD-SRC', 2, '010009', '直尺', '把', 3, 3, 1, 1, 1, 1)");
    Exec("Insert Into JXC_Order (OrderType, Code, Vender, BillMan, TotalPrice) Values (1, 'CD-SRC2', '宏达钢铁贸易公司', 'Admin', 8)");
    Exec("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, OriginPrice, CJPrice, Price, Agio) "
         "Values ('CD-SRC2', 1, '010009', '直尺', '把', 8, 0, 1, 1, 1, 1)");
    const auto lineID = [](const char* code, const char* goods) {
        const auto rs = core::gDbAdo->OpenRsParams("Select ID From JXC_OrderCJB Where BillCode = ? And CLCode = ?",
                                                   {QString::fromLatin1(code), QString::fromLatin1(goods)});
        // Gives 0 when the line is not found, the same value the tests pass when they mean the
        // whole bill.
        return rs && !rs->Eof() ? rs->Value(0).toLongLong() : 0;
    };

    auto bill = NewBill(31);
    shell::SourceLineReceiver& receiver = *bill;
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    ASSERT_TRUE(receiver.InsertMtlByRelOrder("CD-SRC", 1, QString(), 0));
    const clsMtlPtr pen = LineAt(*bill, first);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->Code, "010002");
    // The open quantity is ordered less received: 10 - 4 = 6 for the pen. The ruler has 3 - 3 = 0
    // and gets no line.
    EXPECT_DOUBLE_EQ(pen->Amount(), 6);
    // The new line counts its own progress: all 6 are still open and none is done. The 4 received
    // on the order are not carried over.
    EXPECT_DOUBLE_EQ(pen->UnAmountExec, 6);
    EXPECT_DOUBLE_EQ(pen->AmountExec, 0);
    EXPECT_EQ(pen->RelBillCode, "CD-SRC");
    EXPECT_EQ(pen->RelOrderType, 1);
    EXPECT_LT(pen->ID, 0);
    EXPECT_EQ(Cell(*bill, first, "Amount"), "6");
    EXPECT_EQ(LineAt(*bill, first + 1), nullptr) << "the fully received ruler stays out";
    EXPECT_TRUE(bill->CurrentOrder()->HasRelOrder);

    // The whole bill again, or its pen line again: refused.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    // Each refusal shows one message, which is why two answers are queued above. Asking for the
    // whole bill is refused by its code, asking for one line by its goods, and each has its own
    // wording.
    EXPECT_FALSE(receiver.InsertMtlByRelOrder("CD-SRC", 1, QString(), 0));
    EXPECT_EQ(LastMessage(), "不能重复引用单据！");
    EXPECT_FALSE(receiver.InsertMtlByRelOrder("CD-SRC", 1, "010002", lineID("CD-SRC", "010002")));
    EXPECT_EQ(LastMessage(), "不能重复引用商品资料！");

    // A picker's selection of both orders: the new one is added, the taken one refused.
    platform::grid::GridControl picked;
    // Builds a picker's grid by hand with one heading row and two orders, both selected. The
    // receiver gets only the grid, so the column keys are what tell it where the code and the
    // order type stand.
    picked.SetCols(3);
    picked.SetFixedRows(1);
    picked.SetRows(3);
    picked.SetColKey(1, "Code");
    picked.SetColKey(2, "OrderType");
    for (const auto& [row, code] : {std::pair{1, "CD-SRC"}, std::pair{2, "CD-SRC2"}}) {
        picked.SetTextMatrix(row, 1, QString::fromLatin1(code));
        picked.SetTextMatrix(row, 2, "1");
        picked.SetIsSelected(row, true);
    }
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // One taken order does not stop the rest: CD-SRC is refused with a message, CD-SRC2 is still
    // added, and the call reports success.
    EXPECT_TRUE(receiver.InsertRelOrderInfo(picked));
    EXPECT_EQ(LastMessage(), "不能重复引用单据！");
    const clsMtlPtr ruler = LineAt(*bill, first + 1);
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->RelBillCode, "CD-SRC2");
    // Nothing of this ruler line has been received, so the full 8 - 0 = 8 comes over. It follows
    // the pen line already on the bill.
    EXPECT_DOUBLE_EQ(ruler->Amount(), 8);
    EXPECT_LT(ruler->ID, pen->ID) << "temporary IDs run downwards";
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace handin
