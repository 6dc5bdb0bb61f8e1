// A front-desk day as the user lives it, through the real main window, its
// resource board and the bill editor's front-desk mode the board opens: only
// the editor's inputs, the prompts and the card's password box are played by
// the script, and PDF files stand in for the kitchen printers.
#include "FrontDeskBoardFixture.h"
#include "OtherStation.h"

#include "admin/dlgInput.h"
#include "billeditor/FrontDeskMode.h"
#include "billeditor/dlgOrder.h"
#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/mdlIndex.h"
#include "core/mdlReg.h"
#include "core/Twips.h"
#include "core/UserOptions.h"
#include "designers/dlgGridSet.h"
#include "frontdesk/HotelSaves.h"
#include "frontdesk/KitchenTickets.h"
#include "frontdesk/mdlHotel.h"
#include "grid/mdlGridExOutline.h"
#include "frontdesk/SettlementPane.h"
#include "frontdesk/clsHotel.h"
#include "frontdesk/frmHotel.h"
#include "lists/DropDownGlobals.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "printing/frmPreview.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"
#include "shell/frmMain.h"
#include "startup/AccountSetParameters.h"
#include "startup/NewAccountSetData.h"
#include "support/SourceFolder.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

using frontdesktest::AtOtherStation;

using testsupport::MainWindowSession;

// The reference cast throws std::bad_cast when a step meets some other dialog, so a wrong window
// ends the script at once instead of being read as an editor.
dlgOrder& Editor(QDialog& dialog) { return dynamic_cast<dlgOrder&>(dialog); }

// A header input of the editor typed into.
void Header(dlgOrder& editor, const char* field, const QString& text) {
    // A missing header or field ends this helper but not its caller: a fatal assertion returns
    // from the function it stands in. The failure is recorded and the test goes on with the input
    // unchanged.
    ASSERT_NE(editor.CtrlItems(), nullptr);
    ControlItem* item = editor.CtrlItems()->GetItem(QString::fromLatin1(field));
    ASSERT_NE(item, nullptr) << field;
    // Sets the text and sends no key. Steps that depend on the key that ends an input go through
    // Enter below.
    item->SetText(text);
}

// A header input typed into and ended with Enter.
void Enter(dlgOrder& editor, const char* field, const QString& text) {
    Header(editor, field, text);
    // 13 is the character code of the Enter key. The editor's key handler is called directly, so
    // the input needs neither the focus nor a shown window for the step to work.
    short enter = 13;
    editor.mCtrlItems_KeyPress(editor.CtrlItems()->GetItem(QString::fromLatin1(field)), enter);
}

// Reads a header input back. A missing header or field gives a marker text instead of a failure
// here, so the comparison that follows fails and shows the marker as the value found.
QString Field(dlgOrder& editor, const char* field) {
    ControlItem* item = editor.CtrlItems() ? editor.CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    return item ? item->Text() : QStringLiteral("<no field>");
}

// A cell of the line grid typed into, as the user ends the edit.
void Type(dlgOrder& editor, int row, const char* key, const QString& text) {
    platform::grid::GridControl& grid = editor.grdPage();
    const int col = grid.ColIndex(QString::fromLatin1(key));
    // Column 0 is refused along with a missing column: it holds the row numbers, so no key typed
    // into by these tests may lead there.
    ASSERT_GT(col, 0) << key;
    // The text is put into the cell and the after-edit handler is called by hand, which goes round
    // the cell editor. A cell that would refuse to open is therefore still written; tests about
    // what may be typed use EditCell and look at EditWindow instead.
    grid.SetTextMatrix(row, col, text);
    editor.grdPage_AfterEdit(row, col);
}

// The entry row (the first one without a line) of the consumption lines.
int EntryRow(dlgOrder& editor) {
    platform::grid::GridControl& grid = editor.grdPage();
    const int col = grid.ColIndex(QStringLiteral("CLCode"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col).isEmpty())
            return row;
    // With no empty row the row count is returned, one past the last row. Callers type into the
    // result without testing it, so they rely on the grid keeping a free row below its lines.
    return grid.Rows();
}

// The line grid's row of the item code.
int RowOf(dlgOrder& editor, const QString& code) {
    platform::grid::GridControl& grid = editor.grdPage();
    const int col = grid.ColIndex(QStringLiteral("CLCode"));
    // The first match wins. After a return the same code stands on two rows, and the result is
    // then the returned line, with its counter line one row further down.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == code)
            return row;
    ADD_FAILURE() << "no line " << code.toStdString();
    // The failure recorded above does not stop the test, so -1 still reaches the caller along with
    // it.
    return -1;
}

// A right click on the row of the grid, as the user makes it: the pop-up
// menu's entries (a disabled one marked "(off)") are read, then the entry
// with the caption is picked (none when empty: the menu is closed).
QStringList RightClick(platform::grid::GridControl& grid, int row, const QString& pick) {
    // The row is made current first and the press below lands on the same cell, so the current row
    // and the clicked row agree when the menu's entries are enabled for the line.
    grid.Select(row, 1);
    QStringList captions;
    // A menu run with exec holds the mouse press until it closes, so nothing after the sendEvent
    // below could answer it. The timer is started before the press and fires inside the menu's own
    // event loop, where it plays the user.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before anything is picked, so that no further tick works on the same menu while
        // the chosen command runs, which may itself bring up windows and process events.
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            captions << action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)"));
            if (action->text() == pick)
                chosen = action;
        }
        // A caption that is not on the menu ends here just as an empty pick does. Nothing is
        // reported for it, so a test notices a misspelt caption by the missing effect. Closing the
        // menu is what lets the press return.
        if (!chosen) {
            menu->close();
            return;
        }
        // QMenu triggers its active action on the Return key, so making the entry active and
        // sending the key chooses it and closes the menu the way a keyboard user would.
        menu->setActiveAction(chosen);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    poll.start();
    QTableView* view = grid.View();
    // visualRect gives coordinates of the viewport; the event below needs the global position as
    // well, hence the mapping. The cell's centre keeps clear of the borders where a neighbouring
    // cell begins.
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Where no menu comes up, as on the fixed row, this returns at once. The timer then goes out
    // of scope with the function and the list stays empty, which is how a test sees that there was
    // no menu.
    QApplication::sendEvent(view->viewport(), &press);
    return captions;
}

// Selects the left grid's row of the resource.
void PickLeft(dlgOrder& editor, const QString& code) {
    platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
    const int col = left.ColIndex(QStringLiteral("Code"));
    for (int row = left.FixedRows(); row < left.Rows(); ++row)
        if (left.TextMatrix(row, col) == code) {
            // Current row, end of the selection and selected mark are set together, because
            // callers need both effects: the checkout filters its lines by the row picked, and the
            // merge screens then move that row with cmdSelect_Click.
            left.SetRow(row);
            left.SetRowSel(row);
            left.SetIsSelected(row, true);
            return;
        }
    ADD_FAILURE() << "no left row " << code.toStdString();
}

// Consumption typed into the editor: goods with their quantities, a
// technician with the fee; then OK.
void AddConsumption(QDialog& dialog, const std::vector<std::pair<QString, QString>>& goods) {
    dlgOrder& editor = Editor(dialog);
    for (const auto& [code, amount] : goods) {
        // The free row is looked up anew for each item: typing a code fills the row found, and the
        // next item needs the one below it.
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", code);
        // The code has to be in the row before its second value. A leading J tells a technician
        // from goods: {"J03", "80"} types a price of 80 and leaves the quantity as the code set
        // it, while {"C2101", "2"} types a quantity of 2.
        Type(editor, row, code.startsWith(QLatin1Char('J')) ? "Price" : "Amount", amount);
    }
    // With an empty list of goods nothing is typed and OK follows straight away; the stock test
    // uses this to save a stay again with nothing new in it.
    editor.tbrTop_ButtonClick(QStringLiteral("OK"));
}

// Opening a resource in the editor for the guest with the deposit.
void OpenFor(QDialog& dialog, const QString& guest, const QString& deposit) {
    dlgOrder& editor = Editor(dialog);
    Header(editor, "Customer", guest);
    // Typed even when it is 0, over whatever deposit the screen proposes, so that the amounts the
    // tests expect later start from the figure given here.
    Header(editor, "YJMoney", deposit);
    editor.tbrTop_ButtonClick(QStringLiteral("OK"));
}

// The checkout screen, as a guest paying by the member card VIP8888.
void PayByCard(QDialog& dialog)
{
    dlgOrder& editor = Editor(dialog);
    // Paying by stored value makes OK ask for the card's password in a further window. A test
    // therefore queues CardPassword as the next script after this one.
    Header(editor, "SKMode", QStringLiteral("储值卡扣除"));
    Header(editor, "CustomerCode", QStringLiteral("VIP8888"));
    editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    // A refused settlement leaves the editor open after OK. It is closed here so that the board
    // can go on and the test can read the messages and the tables.
    if (editor.isVisible())
        editor.reject();
}

// Answers the password box, which comes up while the OK of the checkout is still running. The cast
// throws if some other window took the script's turn, for instance when the scripts were queued in
// the wrong order.
void CardPassword(QDialog& dialog, const QString& password) {
    auto& box = dynamic_cast<dlgInput&>(dialog);
    box.txtEdit->setText(password);
    box.cmdOK_Click();
}

// A consumption line of the stay stored as another station stores one.
void StoreLineHere(const QString& billCode, const QString& name) {
    clsMtl line;
    const auto id = mdlIndex::GetNewID(core::gDbAdo.get(), QStringLiteral("Hotel_XFMX"));
    // No number means that the counter could not give one. The value is tested before it is used,
    // since dereferencing an empty optional is undefined.
    ASSERT_TRUE(id.has_value());
    line.ID = *id;
    line.Code = QStringLiteral("C2103");
    // The name is free text and serves as a mark: callers pass a text of their own and later find
    // this very line again by its CLName.
    line.name = name;
    line.BillCode = billCode;
    line.SetAmount(1);
    line.SetOriginPrice(10);
    line.SetCJPrice(10);
    // List price, deal price and price are all 10, so the line carries no discount and one piece
    // comes to 10.
    line.SetPrice(10);
    // A condition that cannot be true opens a recordset with the table's columns and no rows,
    // which is all that AddNew needs.
    const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    ASSERT_TRUE(rs);
    rs->AddNew();
    // Called with false, Serial fills the new record from the line. Nothing reaches the table
    // until Update, so the order AddNew, Serial, Update has to be kept.
    line.Serial(false, rs.get());
    rs->Update();
}

// The visible front-desk editor opened beside the board, if any.
dlgOrder* ModelessEditor() {
    dlgOrder* found = nullptr;
    // Hidden editors are passed over, because a closed window can stay among the top-level widgets
    // until it is deleted. With several visible ones the last found wins, so callers check with
    // GetMsgID that it is the operation they expect.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<dlgOrder*>(widget); editor && editor->isVisible())
            found = editor;
    return found;
}

// Fixture of the tests below. A test plays a screen by queuing a lambda with OnNextModal and then
// clicking the board's button; the lambda runs when the window comes up. Scripts and prompt
// answers must therefore be queued before the click, in the order they are needed, and whatever a
// lambda captures by reference has to outlive that click.
class FrontDeskBoard : public frontdesktests::FrontDeskBoardFixture {
protected:
    // The ticket printer is a program-wide hook, and some tests set it to a lambda that refers to
    // their locals, such as a temporary folder. It is cleared after each test, or the next print
    // would call into objects that are gone.
    void TearDown() override { frontdesk::SetTicketPrinter({}); }

    // Opens the room for the guest with a deposit through 1162, the opening
    // screen played as the user fills it.
    void OpenRoom(frmHotel& board, const QString& code, const QString& guest, const QString& deposit) {
        // The room has to be selected first, as the board's command works on its current resource.
        // A refused opening does not fail here: the tests that need the stay read the room's
        // BillCode or State afterwards and show the messages if it is missing.
        Choose(board, code);
        session->OnNextModal([guest, deposit](QDialog& dialog) { OpenFor(dialog, guest, deposit); });
        Click(board, QStringLiteral("cmd1162"));
    }
    // The tile is found through the resource stored with the item, not through its caption. An
    // unknown code gives an empty text, so a check for some content fails instead of passing by
    // chance.
    QString TileText(frmHotel& board, const QString& code)
    {
        for (int i = 0; i < board.lstRoom->count(); ++i)
            if (board.lstRoom->item(i)->data(Qt::UserRole).value<clsHotelPtr>()->Code == code)
                return board.lstRoom->item(i)->text();
        return {};
    }
};

// Starts in an edition without a board, then opens edition 21 and reads the demo resources the
// other tests build on: 101 is free, 108 has a guest and 107 is out of use.
TEST_P(FrontDeskBoard, OnlyTheFrontDeskEditionsOpenTheBoard)
{
    ASSERT_TRUE(Started());
    EXPECT_EQ(session->Window().findChild<frmHotel*>(), nullptr); // edition 4 has no front desk
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->lstRoom->count(), 10);
    // The lines of a tile are parted by a bare carriage return, not a line feed, so the expected
    // text has to be put together with character 13.
    const QChar cr(13);
    EXPECT_EQ(TileText(*board, QStringLiteral("101")), QStringLiteral("101") + cr + QStringLiteral("可供") + cr +
                                                            QStringLiteral("标准间"));
    EXPECT_TRUE(TileText(*board, QStringLiteral("108")).contains(QStringLiteral("王先生")));
    EXPECT_TRUE(TileText(*board, QStringLiteral("107")).contains(QStringLiteral("停用")));
    // A command that does not fit the resource's state tells why.
    Choose(*board, QStringLiteral("101"));
    // The board checks the state before it opens a window. No script is queued, and the refusal,
    // which names the resource, its state and the command, is the first message of the test.
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("[101]当前的状态是[可供]，不能宾客结账！"));
    // A room that has been cleaned is available again.
    Choose(*board, QStringLiteral("104"));
    // The command asks for the new state in an input prompt, so the answer has to wait there
    // before the click. It is given as the state's name, and the database then holds its number, 0
    // for a free room.
    session->Ui().AnswerInput(QStringLiteral("可供"));
    Click(*board, QStringLiteral("cmd1170"));
    EXPECT_EQ(Value("Select State From Hotel Where Code='104'"), QStringLiteral("0"));
    EXPECT_TRUE(TileText(*board, QStringLiteral("104")).contains(QStringLiteral("可供")));
}

// A tile's text has carriage returns in it, and a delegate that does not break lines there would
// measure and paint a single line. The height the delegate asks for is therefore compared with
// that of three text lines.
TEST_P(FrontDeskBoard, TilesAndTheirDetailShowTheRoomTextsLineByLine)
{
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QListWidget& tiles = *board->lstRoom;
    for (int i = 0; i < tiles.count(); ++i) {
        const QListWidgetItem* tile = tiles.item(i);
        if (tile->data(Qt::UserRole).value<clsHotelPtr>()->Code != QStringLiteral("101"))
            continue;
        // Code, state and group: three lines high, not one.
        QStyleOptionViewItem option;
        // The delegate measures with the font and style in the option, so these are taken from the
        // list itself; the comparison below uses the metrics of the same font.
        option.initFrom(&tiles);
        const int height = tiles.itemDelegate()->sizeHint(option, tiles.model()->index(i, 0)).height();
        EXPECT_GE(height, 3 * tiles.fontMetrics().height());
        // The detail text breaks its lines with line feeds, unlike the tile. Just its beginning is
        // compared, the code and the caption of the price.
        EXPECT_TRUE(tile->toolTip().startsWith(QStringLiteral("房间编号:101\n\n标准单价:")))
            << tile->toolTip().toStdString();
        // Returning here ends the test once the tile was found and checked; the failure below the
        // loop is reached when no tile stands for 101.
        return;
    }
    FAIL() << "no tile for room 101";
}

// The long way through one stay: opening, consumption, a further deposit, a change of room, a
// merge, kitchen tickets and the checkout. Each step works on the rows the one before it left, so
// a step that is moved or dropped changes the figures at the end, 866 on the settlement and 134 on
// the card.
TEST_P(FrontDeskBoard, AStayFromOpeningToCheckoutByCard)
{
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();

    // Open room 101 with a deposit of 300.
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("300"));
    // An occupied room points to its stay by BillCode. The number is read once here and finds the
    // stay's rows in the later steps, even after the guest has left 101.
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty()) << ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]+\\d{12}$")).match(stay).hasMatch())
        << "the stay is numbered by its day: " << stay.toStdString();
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("300"));
    EXPECT_TRUE(TileText(*board, QStringLiteral("101")).contains(QStringLiteral("张三")));

    // Consumption: two dishes, three beers and a technician taken in rotation.
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(dialog, {{QStringLiteral("C2101"), QStringLiteral("2")},
                                {QStringLiteral("C2103"), QStringLiteral("3")},
                                {QStringLiteral("J03"), QStringLiteral("80")}});
    });
    Click(*board, QStringLiteral("cmd1164"));
    // The room's own fee, stored at the opening under the room's code, has the lowest order
    // number; the typed goods follow in the order they were entered.
    EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1' Order By OrderNo").arg(stay)),
              (QStringList{"101", "C2101", "C2103", "J03"}))
        << ui.Messages().join('|').toStdString() << ui.ScriptProblems().toStdString();
    // Saving consumption brings the stay's total up to date over all its lines: 200 for the room,
    // 2 x 38 for the dishes, 3 x 10 for the beers and 80 for the technician make 386.
    EXPECT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("386"));
    // A technician who is taken goes to the end of the rotation. There are five, J01 to J05, so
    // J03 ends up with order number 5 behind the other four.
    EXPECT_EQ(Value("Select OrderNo From YL_JS Where Code='J03'"), QStringLiteral("5"));

    // A further deposit of 200 with one more day.
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // Both inputs are additions to what the stay has: 200 on top of the 300 gives a deposit of
        // 500, and one more day on top of the first gives 2.
        Header(editor, "YJMoney", QStringLiteral("200"));
        Header(editor, "XZDays", QStringLiteral("1"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1165"));
    EXPECT_EQ(Value(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)), QStringLiteral("500"));
    EXPECT_EQ(Value(QStringLiteral("Select YZDays From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("2"));

    // The guest moves to 102, a room of the same type: it keeps the price
    // it was loaded with.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Update Hotel Set PriceDay=188 Where Code='102'"));
    const auto loaded = mdlHotel::GetHotelByCode(QStringLiteral("102"), QStringLiteral("Hotel"), QStringLiteral("Code"));
    ASSERT_NE(loaded, nullptr);
    // The row in the database says 188 while the loaded room still has its earlier price. Without
    // a difference between the two, the price check after the move could not tell which of them
    // was used.
    ASSERT_NE(loaded->Price, 188);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([price = loaded->Price](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        EXPECT_EQ(editor.lblFlag().text(), QStringLiteral("原房间号：101类型：标准间"));
        Header(editor, "Code", QStringLiteral("102"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        ASSERT_NE(editor.HotelMode(), nullptr);
        // Read after OK, when the move has been made: the editor now holds the room moved to, with
        // the price from its loading and not the one written to the table a moment ago.
        EXPECT_EQ(editor.HotelMode()->Hotel()->Code, QStringLiteral("102"));
        EXPECT_DOUBLE_EQ(editor.HotelMode()->Hotel()->Price, price);
    });
    // The same type at the same price brings up one question. A move to another type asks a second
    // one about the old room's fee and would need another answer here.
    ui.AnswerMsgBox(platform::ui::vbYes);
    Click(*board, QStringLiteral("cmd1171"));
    EXPECT_EQ(ui.Messages().value(0), QStringLiteral("新房间跟原房间号类型相同，房价相同，确认要换房吗？"));
    // The move frees 101 and hands the stay's number on to 102. The stay keeps its number, so the
    // rows already written under it need no change of key.
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='102'"), stay);

    // A second room, 201, is opened and merged into the guest's bill.
    OpenRoom(*board, QStringLiteral("201"), QStringLiteral("李四"), QStringLiteral("0"));
    // The guest's room is 102 since the move, so 102 is the master the second room is merged into.
    Choose(*board, QStringLiteral("102"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        PickLeft(editor, QStringLiteral("201"));
        editor.cmdSelect_Click(0);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    ui.AnswerMsgBox(platform::ui::vbYes);
    Click(*board, QStringLiteral("cmd1167"));
    // A merged room points to its master by ParentCode and keeps its own stay and lines. That is
    // why the checkout further down can show the lines of 201 by themselves and still collect both
    // bills.
    EXPECT_EQ(Value("Select ParentCode From Hotel Where Code='201'"), QStringLiteral("102"));

    // Kitchen tickets: one per printer of the goods' groups.
    QTemporaryDir printers;
    ASSERT_TRUE(printers.isValid());
    // The hook stands in for the printers: each ticket becomes a PDF named after its printer, so
    // the files in the folder tell which printers were given one. It refers to the local folder
    // and must not be called after the test.
    frontdesk::SetTicketPrinter([&printers](platform::report::ReportControl& report, const QString& printer) {
        return report.PrintToPdf(printers.filePath(printer + QStringLiteral(".pdf")));
    });
    // They print with the consumption's own template.
    const QString consumptionTemplate = core::gDftPathRpt + QStringLiteral("/前台/宾客账单.tab");
    EXPECT_EQ(frontdesk::KitchenTicketTemplate(2103), consumptionTemplate);
    // A bill type without a sub-folder has its template in the report folder itself.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update OrderList Set ParentPath='' Where ID=2103")));
    EXPECT_EQ(frontdesk::KitchenTicketTemplate(2103), core::gDftPathRpt + QStringLiteral("/宾客账单.tab"));
    // Put back at once, because the template is saved to and printed from the path with the
    // sub-folder in the steps below.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update OrderList Set ParentPath='前台' Where ID=2103")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(consumptionTemplate).path()));
    {
        // A template with a single text is enough here, since the test looks at which tickets are
        // made and not at what they say. The one already at that path is removed first, so the
        // tickets use this one.
        platform::report::ReportControl ticket;
        ticket.SetCellText(1, 1, QStringLiteral("厨房单"));
        QFile::remove(consumptionTemplate);
        ASSERT_TRUE(ticket.SaveFile(consumptionTemplate));
    }
    // Only a user who may print the consumption prints its tickets.
    Choose(*board, QStringLiteral("102"));
    ui.AnswerMsgBox(platform::ui::vbOK);
    Click(*board, QStringLiteral("cmdPrintKitchen"));
    // The last message is the one to look at: questions from the earlier steps are still in the
    // list.
    EXPECT_TRUE(ui.Messages().back().startsWith(QStringLiteral("用户Admin没有对该操作的权限")))
        << ui.Messages().back().toStdString();
    // The right is tested before the first ticket, so a refusal leaves the folder empty and not
    // just short of a file.
    EXPECT_TRUE(QDir(printers.path()).entryList(QDir::Files).isEmpty());
    {
        // The right is put into the permission dictionary in memory, for the current user and
        // command 1164, the consumption. The next click finds it there without a new login, and
        // the kitchen command goes by the same entry.
        security::clsPerm right;
        right.UserID = security::gPermUserID;
        right.MsgID = 1164;
        right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
        security::gDicPerm.insert(right.Key(), right);
    }
    Choose(*board, QStringLiteral("102"));
    Click(*board, QStringLiteral("cmdPrintKitchen"));
    EXPECT_GT(QFileInfo(printers.filePath(QStringLiteral("热菜厨房.pdf"))).size(), 0);
    EXPECT_GT(QFileInfo(printers.filePath(QStringLiteral("吧台.pdf"))).size(), 0);
    // The dishes belong to the hot kitchen and the beers to the bar. The room fee and the
    // technician bring no ticket, so exactly two files may exist.
    EXPECT_EQ(QDir(printers.path()).entryList(QDir::Files).size(), 2);

    // Checkout of the group by the member's card, with its password; a merged
    // room picked on the left shows its own bill's lines only.
    Choose(*board, QStringLiteral("102"));
    session->OnNextModal([this](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& lines = editor.grdPage();
        // Counts the rows a user sees. Picking a room on the left hides the rows of the others
        // instead of removing them, so the plain row count would not change.
        const auto shown = [&lines] {
            int count = 0;
            for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
                count += lines.RowHidden(row) ? 0 : 1;
            return count;
        };
        // Four lines belong to the guest's own bill, the room fee, the dishes, the beers and the
        // technician, and one is the fee of 201. The master shows the whole group of 5, the merged
        // room just its own one.
        EXPECT_EQ(shown(), 5);
        PickLeft(editor, QStringLiteral("201"));
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(QString::number(editor.GetObjID()), Value("Select ID From Hotel Where Code='201'"))
            << "the bill is for the resource chosen";
        // The master is picked again before paying, because the settlement is made for the
        // resource chosen on the left.
        PickLeft(editor, QStringLiteral("102"));
        EXPECT_EQ(shown(), 5);
        EXPECT_EQ(QString::number(editor.GetObjID()), Value("Select ID From Hotel Where Code='102'"));
        PayByCard(dialog);
    });
    // Queued after the checkout's own script, since scripts are taken in turn: the first window is
    // the checkout, and the password box comes up from within its OK.
    session->OnNextModal([](QDialog& dialog) { CardPassword(dialog, QStringLiteral("8888")); });
    Click(*board, QStringLiteral("cmd1166"));
    // 200 room + 76 dishes + 30 beers + 80 technician, and 480 for 201.
    EXPECT_EQ(Column("Select TotalPrice From Hotel_SFB"), QStringList{"866"}) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Column("Select SKMode From Hotel_SFB"), QStringList{"储值卡扣除"});
    // Rooms left go to cleaning for the minutes the billing settings give.
    EXPECT_EQ(Column("Select State From Hotel Where Code In ('101', '102', '201') Order By Code"),
              (QStringList{"0", "3", "3"}));
    // Distinct brings the two stays down to one value only if both carry the same state, so the
    // single entry expected covers both rooms.
    EXPECT_EQ(Column("Select Distinct RZState From Hotel_BKKD Where Code In ('102', '201')"), QStringList{"已经离店"});
    EXPECT_EQ(Value("Select TotalJE From Member Where Code='VIP8888'"), QStringLiteral("134"));
    EXPECT_TRUE(TileText(*board, QStringLiteral("102")).contains(frontdesk::StateName(3)));
}

// The password is checked before the settlement is written: with a wrong one there is no
// settlement record and the room is still open, so the checkout can simply be tried again.
TEST_P(FrontDeskBoard, AWrongCardPasswordStopsTheCheckout)
{
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    Choose(*board, QStringLiteral("101"));
    // The helper can be passed as it is. Its last step closes the editor, which the refusal leaves
    // open.
    session->OnNextModal(PayByCard);
    session->OnNextModal([](QDialog& dialog) { CardPassword(dialog, QStringLiteral("1234")); });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(ui.Messages().value(0), QStringLiteral("密码不正确，请重新输入,无法结账!"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_SFB"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("1"));
}

// Return and gift by the board's own buttons, without opening the editor: the board asks for the
// code of the item in a prompt and stores the change itself.
TEST_P(FrontDeskBoard, ABeerReturnedAndADishGivenAwayByAnAdministrator)
{
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    // No room is chosen again here: the one just opened is still the board's current resource, and
    // the return and the gift below work on it as well.
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(
            dialog, {{QStringLiteral("C2101"), QStringLiteral("1")}, {QStringLiteral("C2103"), QStringLiteral("2")}});
    });
    Click(*board, QStringLiteral("cmd1164"));

    ui.AnswerInput(QStringLiteral("C2103"));
    Click(*board, QStringLiteral("cmdReturn"));
    // The return leaves the first line as it was and adds one with -2 behind it. The order number
    // decides which comes first, so the query has to sort by it.
    EXPECT_EQ(Column(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode='%1' And CLCode='C2103' Order By OrderNo")
                         .arg(stay)),
              (QStringList{"2", "-2"}));

    // The gift needs an administrator, who is asked for in an input box: the user's name goes into
    // its list field, the password into its text field. The script is queued ahead of the click,
    // like the item's code.
    session->OnNextModal([](QDialog& dialog) {
        auto& box = dynamic_cast<dlgInput&>(dialog);
        box.cmbField->setCurrentText(QStringLiteral("Admin"));
        box.txtEdit->clear();
        box.cmdOK_Click();
    });
    ui.AnswerInput(QStringLiteral("C2101"));
    Click(*board, QStringLiteral("cmdGift"));
    EXPECT_EQ(Value(QStringLiteral("Select Remark From Hotel_XFMX Where BillCode='%1' And CLCode='C2101'").arg(stay)),
              QStringLiteral("赠"));
    // The dish's 38 are given away and the two beers cancel out against the counter line, 20 - 20,
    // so what remains of the total is the room's 200.
    EXPECT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("200")) << ui.Messages().join(QLatin1Char('|')).toStdString();
}

// What each operation's screen shows, read while the editor is open.
struct Screen {
    // Differs with the operation: the checkout and the direct bill name the settling on this
    // button, the other operations in the table below have the plain OK caption.
    QString okCaption;
    QString flag;
    bool lines = false;
    bool left = false;
    bool settlement = false;
    bool lineCommands = false;
    // The box for printing after OK; of the operations in the table below, just the opening has
    // it.
    bool printAfter = false;
    bool pane = false;  // the left pane of tree, left grid and move buttons
    bool codes = false; // the "显示编号" box
};

Screen ReadScreen(dlgOrder& editor) {
    Screen screen;
    screen.okCaption = editor.ToolButton(QStringLiteral("OK"))->text();
    screen.flag = editor.lblFlag().text();
    // isVisibleTo tells whether a part would show if the editor were shown. A plain isVisible
    // would be false for each part while the script plays the editor without its window on the
    // screen.
    screen.lines = editor.grdPage().isVisibleTo(&editor);
    screen.left = editor.HotelUI().grdLeft->isVisibleTo(&editor);
    screen.settlement = editor.HotelUI().frameFkType->isVisibleTo(&editor);
    screen.lineCommands = editor.tbrRelOper().isVisibleTo(&editor);
    screen.printAfter = editor.HotelUI().chkPrintOrder->isVisibleTo(&editor);
    screen.pane = editor.HotelUI().paneLeft->isVisibleTo(&editor);
    screen.codes = editor.HotelUI().chkShowCode->isVisibleTo(&editor);
    return screen;
}

// The opening's "print after OK" box is remembered for its bill type when
// the editor closes, even when nothing was saved.
TEST_P(FrontDeskBoard, ThePrintAfterOKBoxIsRememberedWhenTheEditorCloses) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QString option;
    bool shownTicked = false;
    // Ticked in the first round and cleared in the second. The second opening must come up ticked,
    // which is read before the box is changed, and the stored value has to follow in both
    // directions.
    for (const bool tick : {true, false}) {
        Choose(*board, QStringLiteral("101"));
        session->OnNextModal([&](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            // The setting's name is made of the editor's name, the box's name and the number of
            // the bill type, so each type of bill has a choice of its own. It is put together here
            // because the number is known once the editor is open.
            option = QStringLiteral("dlgOrderchkPrintOrder") + QString::number(editor.OrderListID());
            if (!tick)
                shownTicked = editor.HotelUI().chkPrintOrder->isChecked();
            editor.HotelUI().chkPrintOrder->setChecked(tick);
            dialog.close();
        });
        Click(*board, QStringLiteral("cmd1162"));
        // The default of -1 tells a setting that was not written at all from a stored 0, which a
        // default of 0 would hide in the second round.
        EXPECT_EQ(mdlReg::GetRegSetting(option, -1).toLongLong(), tick ? 1 : 0) << option.toStdString();
    }
    EXPECT_TRUE(shownTicked) << "the next opening shows the remembered choice";
}

TEST_P(FrontDeskBoard, EachOperationLaysTheEditorOutForItself) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    // One row is one operation: the room it starts on, the board's command and what the editor has
    // to show. A row without a room starts with nothing selected, as the direct bill and the
    // expense belong to no resource.
    struct Case {
        const char* room;
        long command;
        QString okCaption;
        QString flag;
        bool lines, left, settlement, lineCommands, printAfter, pane, codes;
    };
    // The room has to be in a state its command accepts, or the board refuses before an editor
    // opens: 101 is free for opening and booking, 108 has an open stay for consumption, deposit,
    // checkout and the guest's details.
    const Case cases[] = {
        {"101", 1162, QStringLiteral("确定"), QStringLiteral("房间号：101"), true, false, false, false, true, true, false},
        {"101", 1163, QStringLiteral("确定"), QStringLiteral("房间号：101"), true, false, false, false, false, true, false},
        {"108", 1164, QStringLiteral("确定"), QStringLiteral("房间号：108"), true, false, false, true, false, true, true},
        {"108", 1165, QStringLiteral("确定"), QStringLiteral("房间号：108"), false, false, false, false, false, true, false},
        {"108", 1166, QStringLiteral("结账"), QStringLiteral("消费金额：200"), true, true, true, false, false, true, false},
        {"108", 1173, QStringLiteral("确定"), QStringLiteral("房间号：108"), false, false, false, false, false, true, false},
        {nullptr, 1180, QStringLiteral("开始结账"), QString(), true, false, false, true, false, true, false},
        {nullptr, 1194, QStringLiteral("确定"), QStringLiteral("房间号："), true, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that a window which does not open fails on empty captions instead
        // of passing with what the row before it left.
        Screen seen;
        QString caption;
        if (c.room)
            Choose(*board, QString::fromLatin1(c.room));
        else
            board->lstRoom->setCurrentItem(nullptr);
        session->OnNextModal([&](QDialog& dialog) {
            seen = ReadScreen(Editor(dialog));
            caption = dialog.windowTitle();
            dialog.reject();
        });
        Click(*board, QStringLiteral("cmd%1").arg(c.command));
        const std::string at = std::to_string(c.command);
        EXPECT_EQ(seen.okCaption, c.okCaption) << at;
        EXPECT_EQ(seen.flag, c.flag) << at;
        EXPECT_EQ(seen.lines, c.lines) << at;
        EXPECT_EQ(seen.left, c.left) << at;
        EXPECT_EQ(seen.settlement, c.settlement) << at;
        EXPECT_EQ(seen.lineCommands, c.lineCommands) << at;
        EXPECT_EQ(seen.printAfter, c.printAfter) << at;
        EXPECT_EQ(seen.pane, c.pane) << at;
        EXPECT_EQ(seen.codes, c.codes) << at;
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】"))) << at;
    }
    // Closing an editor without OK writes nothing.
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_SFB"), QStringLiteral("0"));
}

// A booking from its entry to the opening that uses it up, then a booking for a room that another
// station opens in the meantime.
TEST_P(FrontDeskBoard, ABookedRoomIsOpenedLater) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("202"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        Header(editor, "Customer", QStringLiteral("王五"));
        Header(editor, "Tel", QStringLiteral("13800000000"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1163"));
    // A booking puts its own number into the room's BillCode, as a stay does later. It is kept
    // here because the opening replaces it.
    const QString booking = Value("Select BillCode From Hotel Where Code='202'");
    ASSERT_FALSE(booking.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // The states as the board's commands leave them: 2 is a booked room, 1 an open one.
    EXPECT_EQ(Value("Select State From Hotel Where Code='202'"), QStringLiteral("2"));
    EXPECT_EQ(Column(QStringLiteral("Select Customer From Hotel_Order Where BillCode='%1'").arg(booking)),
              QStringList{"王五"});
    // The booked room keeps the deposit rate of its record; opening it ends the booking.
    Choose(*board, QStringLiteral("202"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        EXPECT_EQ(editor.CtrlItems()->GetItem(QStringLiteral("YJMoney"))->Text(), QStringLiteral("300"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    EXPECT_EQ(Value("Select State From Hotel Where Code='202'"), QStringLiteral("1"));
    // The booking is looked up by the number the room had before the opening. No row may be left
    // under it, or the room would be occupied and still count as booked.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_Order Where BillCode='%1'").arg(booking)),
              QStringLiteral("0"));
    // A booking of a room opened meanwhile at another station is recorded;
    // the room stays open.
    Choose(*board, QStringLiteral("201"));
    session->OnNextModal([](QDialog& dialog) {
        // Written while the booking screen is already up, so the editor saves for a room that it
        // loaded as free.
        core::gDbAdo->ExecSql(QStringLiteral("Update Hotel Set State=1 Where Code='201'"));
        Header(Editor(dialog), "Customer", QStringLiteral("赵六"));
        Editor(dialog).tbrTop_ButtonClick(QStringLiteral("OK"));
        // Closes the editor in case OK left it open, so that a refusal shows up in the checks
        // below and not as a window nobody answers.
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1163"));
    // The refusal for a changed state, which a merge gives in the same situation, must not appear
    // for a booking.
    EXPECT_FALSE(session->Ui().Messages().join('|').contains(QStringLiteral("已被其他站点改变了状态")));
    EXPECT_EQ(Value("Select Customer From Hotel_Order Where Code='201'"), QStringLiteral("赵六"));
    EXPECT_EQ(Value("Select State From Hotel Where Code='201'"), QStringLiteral("1"));
}

// A bill without a room: entered, paid and settled in one go. Its lines, its settlement and its
// stay row are all found by the one number shown in the editor.
TEST_P(FrontDeskBoard, ADirectBillIsPaidAndSettledAtOnce) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    board->lstRoom->setCurrentItem(nullptr);
    QString bill;
    session->OnNextModal([&bill, &ui](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // Noted while the editor is open, because no resource points to a direct bill and nothing
        // on the board would lead to its number afterwards.
        bill = editor.txtCode().text();
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2101"));
        Type(editor, row, "Amount", QStringLiteral("2"));
        // Too little paid: refused, the editor stays open.
        Header(editor, "BKZFMoney", QStringLiteral("70"));
        // 2 x 38 = 76 are due, so the 70 typed are refused. The same editor then accepts 100, and
        // the settlement below holds the 76 due and not the 100 handed over.
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        EXPECT_EQ(ui.Messages().value(0), QStringLiteral("付款金额不足!"));
        Header(editor, "BKZFMoney", QStringLiteral("100"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1180"));
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='%1'").arg(bill)),
              QStringList{"76"})
        << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select JSState From Hotel_SFB Where BillCode='%1'").arg(bill)),
              QStringLiteral("已结账"));
    EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1'").arg(bill)),
              QStringList{"C2101"});
    // A direct bill gets a stay row of its own too, which stands at departed from the start.
    EXPECT_EQ(Value(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='%1'").arg(bill)),
              QStringLiteral("已经离店"));
}

// Insert in the consumption lines adds an empty consumption line under the
// current one: the rows are numbered again and the totals row keeps the sum
// under the lines.
TEST_P(FrontDeskBoard, InsertAddsAnEmptyConsumptionLine) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    board->lstRoom->setCurrentItem(nullptr);
    // The checks are inside the script, so a window that did not come up would leave the test
    // without a single one. The flag is tested at the end to rule that out.
    bool played = false;
    session->OnNextModal([&played](QDialog& dialog) {
        played = true;
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        platform::grid::GridControl& sums = editor.grdSum();
        const int first = grid.FixedRows();
        Type(editor, first, "CLCode", QStringLiteral("C2101"));
        Type(editor, first, "Amount", QStringLiteral("2"));
        const int sumCol = sums.ColIndex(QStringLiteral("SumP"));
        ASSERT_GT(sumCol, 0);
        // The totals grid is read at its last row, the same row before and after the insertion,
        // which must not add one to it.
        const int sumRow = sums.Rows() - 1;
        const QString total = sums.TextMatrix(sumRow, sumCol);
        ASSERT_EQ(total, QStringLiteral("76"));
        const int rows = grid.Rows();
        const int sumRows = sums.Rows();
        // The new line goes under the current row, so the first line is made current before the
        // key is sent.
        grid.Select(first, grid.ColIndex(QStringLiteral("CLCode")));
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        // Sent to the grid's view, where a key press of the user would arrive, so the grid's own
        // key handling is part of the test.
        QApplication::sendEvent(grid.View(), &insert);
        ASSERT_EQ(grid.Rows(), rows + 1);
        // The object behind a row tells what kind of line it is, and asking for the wrong type
        // gives null. Both types are tried, since the editor's bills can have settlement lines as
        // well as consumption lines.
        EXPECT_NE(grid.RowData(first + 1).value<clsMtlPtr>(), nullptr) << "a consumption line";
        EXPECT_EQ(grid.RowData(first + 1).value<clsFeePtr>(), nullptr) << "no settlement line";
        EXPECT_EQ(grid.TextMatrix(first + 1, grid.ColIndex(QStringLiteral("CLCode"))), QString());
        for (int row = first; row < grid.Rows(); ++row)
            EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row - first + 1)) << row;
        EXPECT_EQ(sums.Rows(), sumRows);
        // An empty line adds nothing, so the total is still the 76 of the first line.
        EXPECT_EQ(sums.TextMatrix(sumRow, sumCol), total);
        EXPECT_EQ(sums.ColWidth(sumCol), grid.ColWidth(sumCol)) << "the total stays under its column";
        editor.reject();
    });
    Click(*board, QStringLiteral("cmd1180"));
    EXPECT_TRUE(played);
}

// Enter in the stay days and in the payment keeps the room's money in step:
// the deposit is the deposit price for the days; what is paid follows what
// the lines come to, and the change is what is paid beyond it.
TEST_P(FrontDeskBoard, StayDaysAndThePaymentTypedKeepTheMoneyInStep) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        Header(editor, "Customer", QStringLiteral("张三"));
        // With 3 days typed and Enter pressed the deposit has to become 3 x 100 = 300 on the
        // screen, before OK stores both figures.
        Enter(editor, "YZDays", QStringLiteral("3"));
        EXPECT_EQ(Field(editor, "YJMoney"), QStringLiteral("300")) << "100 a day";
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty()) << ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)), QStringLiteral("300"));
    EXPECT_EQ(Value(QStringLiteral("Select YZDays From Hotel_BKKD Where BillCode='%1'").arg(stay)), QStringLiteral("3"));

    // From here on a direct bill, with nothing selected. The stay of 101 stays open with its
    // deposit of 300, which the checkout at the end needs.
    board->lstRoom->setCurrentItem(nullptr);
    QString bill;
    session->OnNextModal([&bill](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        bill = editor.txtCode().text();
        int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2101"));
        Type(editor, row, "Amount", QStringLiteral("2"));
        // Nothing has been typed as paid yet: the payment follows the lines, 2 x 38 = 76, and so
        // there is no change to give.
        EXPECT_EQ(Field(editor, "BKZFMoney"), QStringLiteral("76"));
        EXPECT_EQ(Field(editor, "ZLMoney"), QStringLiteral("0"));
        // 100 paid against 76 due leaves 24 to give back. It takes the Enter key to work out the
        // change.
        Enter(editor, "BKZFMoney", QStringLiteral("100"));
        EXPECT_EQ(Field(editor, "ZLMoney"), QStringLiteral("24"));
        // Another line: the payment follows the new amount due.
        row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2103"));
        Type(editor, row, "Amount", QStringLiteral("3"));
        // 76 and 3 x 10 make 106, which replaces the 100 typed before, and the change falls back
        // to 0. The 200 typed next then give 200 - 106 = 94.
        EXPECT_EQ(Field(editor, "BKZFMoney"), QStringLiteral("106"));
        EXPECT_EQ(Field(editor, "ZLMoney"), QStringLiteral("0"));
        Enter(editor, "BKZFMoney", QStringLiteral("200"));
        EXPECT_EQ(Field(editor, "ZLMoney"), QStringLiteral("94"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1180"));
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='%1'").arg(bill)), QStringList{"106"})
        << ui.Messages().join('|').toStdString();

    // At the checkout a total typed in is what is due, less the deposit.
    Choose(*board, QStringLiteral("101"));
    bool shown = false;
    session->OnNextModal([&shown](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        shown = true;
        // The total typed takes the place of the sum of the lines. Less the 300 deposited at the
        // opening, 250 - 300 = -50 is left, a negative amount that is owed to the guest.
        Enter(editor, "TotalPrice", QStringLiteral("250"));
        EXPECT_EQ(Field(editor, "SSMoney"), QStringLiteral("-50"));
        Enter(editor, "BKZFMoney", QStringLiteral("0"));
        EXPECT_EQ(Field(editor, "ZLMoney"), QStringLiteral("50")) << "the deposit beyond the bill goes back";
        // The figures typed are not to be saved. The editor is marked as unchanged before it
        // closes, as typed work can bring up a question about saving it.
        editor.SetChanged(false);
        editor.reject();
    });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_TRUE(shown) << ui.Messages().join('|').toStdString();
}

// Two kinds of entry with little in common but the editor: an expense, which belongs to no room
// and has fee lines, and a change to the guest's details on a stay that is open.
TEST_P(FrontDeskBoard, AnExpenseAndTheGuestsDetailsAreEnteredInTheEditor) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    board->lstRoom->setCurrentItem(nullptr);
    // The fees are typed line after line into the line grid, each typed
    // line leaving a free row below it.
    int rowsTyped = 0;
    session->OnNextModal([&rowsTyped](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The total of the expense is an input of its own; 120.5 is what the two fee lines below
        // come to, 80.5 + 40.
        Header(editor, "TotalPrice", QStringLiteral("120.5"));
        Header(editor, "Remark", QStringLiteral("买菜"));
        platform::grid::GridControl& grid = editor.grdPage();
        // Types through the real cell editor: select, open, fill, finish. Unlike the Type helper,
        // it shows that the row exists and that the cell can be edited. Its assertions return from
        // the lambda, not from the script around it.
        const auto typeInto = [&grid](int row, const char* key, const QString& text) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            ASSERT_GT(col, 0) << key;
            ASSERT_LT(row, grid.Rows()) << "a free row to type " << key << " into";
            grid.Select(row, col);
            grid.EditCell();
            ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
            grid.SetEditText(text);
            grid.FinishEditing();
        };
        const int first = grid.FixedRows();
        typeInto(first, "FeeType", QStringLiteral("采购"));
        typeInto(first, "FeeName", QStringLiteral("蔬菜"));
        typeInto(first, "BCSFMoney", QStringLiteral("80.5"));
        // Goes into the free row that the first fee line must have left. Without that row the
        // assertion on the row count in typeInto reports the failure.
        typeInto(first + 1, "FeeName", QStringLiteral("调料"));
        typeInto(first + 1, "BCSFMoney", QStringLiteral("40"));
        typeInto(first + 1, "Remark", QStringLiteral("早市"));
        rowsTyped = grid.Rows() - first;
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1194"));
    EXPECT_EQ(rowsTyped, 3) << "two lines and the free row";
    EXPECT_EQ(Column("Select TotalPrice From Hotel_SFB Where OrderCaption='费用开支'"), QStringList{"120.5"});
    EXPECT_EQ(Value("Select Remark From Hotel_SFB Where OrderCaption='费用开支'"), QStringLiteral("买菜"));
    // Expenses stand in the same table as the settlements and are told apart by their caption.
    // Their lines share the consumption table and are reached by the bill number read here.
    const QString expense = Value("Select BillCode From Hotel_SFB Where OrderCaption='费用开支'");
    ASSERT_FALSE(expense.isEmpty());
    QStringList lines;
    const auto rs = core::gDbAdo->OpenRs(
        QStringLiteral("Select FeeType, FeeName, BCSFMoney, Remark From Hotel_XFMX Where BillCode='%1' Order By ID").arg(expense));
    ASSERT_TRUE(rs) << core::gDbAdo->ErrorText().toStdString();
    for (; !rs->Eof(); rs->MoveNext())
        lines << QStringList{bills::ValueText(rs->Value(0)), bills::ValueText(rs->Value(1)), bills::ValueText(rs->Value(2)),
                             bills::ValueText(rs->Value(3))}
                     .join('/');
    // The four columns are joined by slashes, so an input left blank shows as nothing between
    // them: the first line ends in a slash for its missing remark, the second begins with one for
    // its missing type.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("采购/蔬菜/80.5/"), QStringLiteral("/调料/40/早市")}))
        << session->Ui().Messages().join('|').toStdString();

    // The open stay of 108: the guest's name changes, its ID and money stay.
    const QString id = Value("Select ID From Hotel_BKKD Where BillCode='KD-DEMO'");
    const QString total = Value("Select TotalPrice From Hotel_BKKD Where BillCode='KD-DEMO'");
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The demo guest's name must be in the header before it is overwritten, which shows that
        // the screen opened on the stay of 108.
        EXPECT_EQ(editor.CtrlItems()->GetItem(QStringLiteral("Customer"))->Text(), QStringLiteral("王先生"));
        Header(editor, "Customer", QStringLiteral("王先生夫妇"));
        Header(editor, "CusCount", QStringLiteral("2"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1173"));
    EXPECT_EQ(Value("Select Customer From Hotel_BKKD Where BillCode='KD-DEMO'"), QStringLiteral("王先生夫妇"));
    EXPECT_EQ(Value("Select CusCount From Hotel_BKKD Where BillCode='KD-DEMO'"), QStringLiteral("2"));
    // The same ID as before shows that the stay's row was changed in place and not deleted and
    // written again, which would give it a new one.
    EXPECT_EQ(Value("Select ID From Hotel_BKKD Where BillCode='KD-DEMO'"), id);
    EXPECT_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='KD-DEMO'"), total);
    EXPECT_TRUE(TileText(*board, QStringLiteral("108")).contains(QStringLiteral("王先生夫妇")));
}

// Two stations on one stay: while this one has the guest's details or the
// consumption open, the other takes a deposit and extends the stay; this
// one's save keeps both.
TEST_P(FrontDeskBoard, TheGuestsDetailsAndConsumptionKeepWhatAnotherStationChangedMeanwhile) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    struct Case {
        const char* command;
        // Number of the other station's deposit and at the same time the name of the line it
        // stores, so both can be recognised later. It differs between the cases because they work
        // on the same stay.
        const char* movement;
        std::function<void(dlgOrder&)> type;
    };
    // The cases run one after the other on the same stay. The name typed in the first is expected
    // after the second as well, so the order matters; line count, deposit and days are read anew
    // in each round.
    const std::vector<Case> cases{
        {"cmd1173", "YJ-OTHER1",
         [](dlgOrder& editor) { Header(editor, "Customer", QStringLiteral("王先生夫妇")); }},
        {"cmd1164", "YJ-OTHER2",
         [](dlgOrder& editor) {
             const int row = EntryRow(editor);
             Type(editor, row, "CLCode", QStringLiteral("C2101"));
             Type(editor, row, "Amount", QStringLiteral("2"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The number of lines before either station adds one; the count at the end of the round is
        // measured against it.
        const QString lines = Value("Select Count(*) From Hotel_XFMX Where BillCode='KD-DEMO'");
        QString deposit, days;
        Choose(*board, QStringLiteral("108"));
        session->OnNextModal([&](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            // The other station works after this editor has loaded the stay and before it saves,
            // so the editor's copy is out of date when OK is pressed. A save that wrote the whole
            // copy back would undo the deposit and the days.
            AtOtherStation([&c] {
                clsHotel movement;
                movement.BillCode = QString::fromLatin1(c.movement);
                movement.YJMoney = 300;
                movement.XZDays = 2;
                EXPECT_TRUE(frontdesk::AddDeposit(movement, QStringLiteral("KD-DEMO")).ok);
                StoreLineHere(QStringLiteral("KD-DEMO"), QString::fromLatin1(c.movement));
            });
            // Taken after the other station's save and before this one's: these are the values
            // that have to survive the OK.
            deposit = Value("Select YJMoney From Hotel_BKKD Where BillCode='KD-DEMO'");
            days = Value("Select YZDays From Hotel_BKKD Where BillCode='KD-DEMO'");
            c.type(editor);
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        Click(*board, QString::fromLatin1(c.command));
        ASSERT_FALSE(deposit.isEmpty());
        EXPECT_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD-DEMO'"), deposit);
        EXPECT_EQ(Value("Select YZDays From Hotel_BKKD Where BillCode='KD-DEMO'"), days);
        EXPECT_EQ(Value("Select Customer From Hotel_BKKD Where BillCode='KD-DEMO'"), QStringLiteral("王先生夫妇"));
        // The other station's line stays beside this one's.
        EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='KD-DEMO' And CLName='%1'")
                            .arg(QLatin1String(c.movement))),
                  QStringLiteral("1"));
        // The consumption case types a line at this station and the details case does not. With n
        // lines before, n + 2 are expected for the first and n + 1 for the second, one of them
        // from the other station.
        const int typed = QLatin1String(c.command) == QLatin1String("cmd1164") ? 1 : 0;
        EXPECT_EQ(Value("Select Count(*) From Hotel_XFMX Where BillCode='KD-DEMO'").toInt(), lines.toInt() + 1 + typed)
            << session->Ui().Messages().join('|').toStdString();
    }
}

// Station B has the consumption of a stay open while station A takes a
// deposit on it; B's save keeps the deposit, and what B shows and prints
// afterwards is the stay's money as stored: the deposit A took, the total of
// every line.
TEST_P(FrontDeskBoard, AConsumptionSavedAfterAnotherStationsDepositShowsTheStoredMoney) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QString shownDeposit, shownTotal, deposit, total;
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // Done while the consumption screen is open, so the deposit shown in its header was loaded
        // before the 300 came in.
        AtOtherStation([] {
            clsHotel movement;
            movement.BillCode = QStringLiteral("YJ-A");
            movement.YJMoney = 300;
            EXPECT_TRUE(frontdesk::AddDeposit(movement, QStringLiteral("KD-DEMO")).ok);
        });
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2101"));
        Type(editor, row, "Amount", QStringLiteral("2"));
        // Save instead of OK: the editor stays open, and its header can be read for what it shows
        // after storing.
        editor.tbrTop_ButtonClick(QStringLiteral("Save"));
        shownDeposit = Field(editor, "YJMoney");
        shownTotal = Field(editor, "TotalPrice");
        editor.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    // The expected figures come from the detail tables, the deposit movements and the consumption
    // lines. The stay's row and the editor's header are each compared with them, so the two cannot
    // pass by being wrong in the same way.
    deposit = Value("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode='KD-DEMO'");
    total = Value("Select Sum(SumP) From Hotel_XFMX Where BillCode='KD-DEMO'");
    // At least the 300 just taken. An empty text converts to 0, so without this line a query that
    // finds nothing could pass the comparisons below.
    ASSERT_GE(deposit.toDouble(), 300) << session->Ui().Messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD-DEMO'").toDouble(), deposit.toDouble());
    EXPECT_DOUBLE_EQ(Value("Select TotalPrice From Hotel_BKKD Where BillCode='KD-DEMO'").toDouble(), total.toDouble());
    EXPECT_DOUBLE_EQ(shownDeposit.toDouble(), deposit.toDouble()) << shownDeposit.toStdString();
    EXPECT_DOUBLE_EQ(shownTotal.toDouble(), total.toDouble()) << shownTotal.toStdString();
}

// Two stations open a deposit entry on the same stay at the same time and
// are given the same movement number; the station that saves second keeps
// the first one's deposit and stores its own under the next number. Saving
// again from that entry replaces its own movement only.
TEST_P(FrontDeskBoard, DepositsTakenTogetherAtTwoStationsBothCount) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QString given, stored;
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The number an entry shows on opening is a proposal: it is not held for this station, and
        // the other one can store a deposit under it first.
        given = editor.txtCode().text();
        ASSERT_FALSE(given.isEmpty());
        // The other station's entry had the same number and is saved first.
        AtOtherStation([&given] {
            clsHotel movement;
            movement.BillCode = given;
            movement.YJMoney = 300;
            EXPECT_TRUE(frontdesk::AddDeposit(movement, QStringLiteral("KD-DEMO")).ok);
        });
        Header(editor, "YJMoney", QStringLiteral("200"));
        // The number is taken by now, so the save has to move on to the next one. The number box
        // is read right afterwards, because it shows where the deposit went.
        editor.tbrTop_ButtonClick(QStringLiteral("Save"));
        stored = editor.txtCode().text();
        // The same entry once more, now with 250. It replaces its own movement of 200, so the
        // deposit comes to 300 + 250 = 550; adding a further movement would make it 750.
        Header(editor, "YJMoney", QStringLiteral("250"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1165"));
    EXPECT_NE(stored, given);
    EXPECT_EQ(Column(QStringLiteral("Select TotalPrice From Hotel_YJGL Where RelBillCode='KD-DEMO' Order By BillCode")),
              (QStringList{QStringLiteral("300"), QStringLiteral("250")}))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_YJGL Where BillCode='%1'").arg(stored)),
              QStringLiteral("250"));
    EXPECT_EQ(Value("Select YJMoney From Hotel_BKKD Where BillCode='KD-DEMO'"), QStringLiteral("550"));
}

// Two stations open two rooms at the same time and are given the same bill
// number; the station that saves second opens its room under the next
// number, and the other station's stay stays whole.
TEST_P(FrontDeskBoard, RoomsOpenedTogetherAtTwoStationsKeepTheirOwnStays) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QString given;
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&](QDialog& dialog) {
        // The number proposed for this opening is given to the other station below, which puts the
        // clash in place without depending on timing.
        given = Editor(dialog).txtCode().text();
        ASSERT_FALSE(given.isEmpty());
        AtOtherStation([&given] {
            clsHotel master;
            master.Code = QStringLiteral("102");
            master.BillCode = given;
            master.Customer = QStringLiteral("李四");
            // The one room of the other station's stay, at 200 both as list price and as price, so
            // it is opened without a discount.
            frontdesk::OpeningRow row;
            row.code = QStringLiteral("102");
            row.originPrice = row.price = 200;
            EXPECT_TRUE(frontdesk::OpenStay(QStringLiteral("Hotel"), master, {row}, true).ok);
        });
        // This opening goes on with a number that belongs to the stay of 102 by now, and has to
        // take another when it saves.
        OpenFor(dialog, QStringLiteral("张三"), QStringLiteral("0"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    const QString mine = Value("Select BillCode From Hotel Where Code='101'");
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_NE(mine, given);
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='102'"), given);
    EXPECT_EQ(Column(QStringLiteral("Select Code From Hotel_BKKD Where BillCode='%1'").arg(given)),
              QStringList{QStringLiteral("102")});
    EXPECT_EQ(Column(QStringLiteral("Select Customer From Hotel_BKKD Where BillCode='%1'").arg(mine)),
              QStringList{QStringLiteral("张三")})
        << session->Ui().Messages().join('|').toStdString();
    // The single line is the fee of 102. A second one would mean that the fee of 101 was written
    // into the other station's stay.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='%1'").arg(given)),
              QStringLiteral("1"));
}

// Two stations open a checkout, or a direct bill, at the same time and are
// given the same settlement number; the other station settles first. The
// station that saves second settles under the next number: the other
// station's settlement record, its stay and its lines stay whole.
TEST_P(FrontDeskBoard, SettlementsMadeTogetherAtTwoStationsKeepTheirOwnRecords) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    // Opened ahead of the table of cases, for the checkout case; the stay of 108, which the other
    // station settles, is part of the demo data.
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    ASSERT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("1"));
    struct Case {
        const char* command;
        const char* room; // none: a direct bill
        // Settles something at the other station under the number this screen has just shown, so
        // that the number is taken when this station saves.
        std::function<void(const QString& number)> otherStation;
        std::function<void(dlgOrder&)> type;
    };
    const std::vector<Case> cases{
        {"cmd1166", "101",
         // The other station checks the demo stay of 108 out.
         [](const QString& number) {
             frontdesk::CheckoutRequest request;
             request.resTable = QStringLiteral("Hotel");
             clsHotel bill;
             bill.BillCode = number;
             // Both cases settle 150 at the other station, here as the bill's total and below as
             // the price of a single line, so one check after the click serves for both.
             bill.TotalPrice = 150;
             bill.SKMode = QStringLiteral("现金");
             clsHotel src;
             src.Code = QStringLiteral("108");
             src.BillCode = QStringLiteral("KD-DEMO");
             EXPECT_TRUE(frontdesk::Checkout(request, bill, src, {{QStringLiteral("108"), QStringLiteral("KD-DEMO")}},
                                             {})
                             .ok);
         },
         [](dlgOrder&) {}},
        {"cmd1180", nullptr,
         [](const QString& number) {
             clsHotel bill;
             bill.BillCode = number;
             bill.SKMode = QStringLiteral("现金");
             auto line = std::make_shared<clsMtl>();
             line->Code = QStringLiteral("C2103");
             line->name = QStringLiteral("啤酒");
             line->SetAmount(1);
             line->SetOriginPrice(150);
             line->SetCJPrice(150);
             line->SetPrice(150);
             EXPECT_TRUE(frontdesk::DirectBill(bill, {line}).ok);
         },
         [](dlgOrder& editor) {
             const int row = EntryRow(editor);
             Type(editor, row, "CLCode", QStringLiteral("C2101"));
             Type(editor, row, "Amount", QStringLiteral("2"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString given, mine;
        if (c.room)
            Choose(*board, QString::fromLatin1(c.room));
        else
            board->lstRoom->setCurrentItem(nullptr);
        session->OnNextModal([&](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            given = editor.txtCode().text();
            ASSERT_FALSE(given.isEmpty());
            // Runs between the opening of this screen and its OK. The number was read just before,
            // and it has to be the same at both stations for the clash to happen.
            AtOtherStation([&] { c.otherStation(given); });
            c.type(editor);
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
            // Read after OK, when the box shows the number the settlement was really stored under.
            mine = editor.txtCode().text();
        });
        Click(*board, QString::fromLatin1(c.command));
        const QString told = session->Ui().Messages().join('|');
        EXPECT_NE(mine, given);
        EXPECT_EQ(Column(QStringLiteral("Select TotalPrice From Hotel_SFB Where BillCode='%1'").arg(given)),
                  QStringList{QStringLiteral("150")})
            << told.toStdString();
        EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode='%1'").arg(mine)),
                  QStringLiteral("1"))
            << told.toStdString();
        // A checkout is traced through the stays, which take the number of the settlement that
        // closed them. A direct bill has its lines and a stay row under its own number, so it is
        // checked there.
        if (c.room) {
            EXPECT_EQ(Value("Select RelBillCode From Hotel_BKKD Where BillCode='KD-DEMO'"), given);
            EXPECT_EQ(Value("Select RelBillCode From Hotel_BKKD Where Code='101'"), mine);
            // The room is left and goes to state 3, as with an ordinary checkout: the change of
            // number does not stop the rest of the settlement.
            EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("3"));
        } else {
            EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1'").arg(given)),
                      QStringList{QStringLiteral("C2103")});
            EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1'").arg(mine)),
                      QStringList{QStringLiteral("C2101")});
            // One stay row under the first number; the second bill's row has gone under the number
            // of its own.
            EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='%1'").arg(given)),
                      QStringLiteral("1"));
        }
    }
}

// This station merges 102 into 101's bill while another station changes
// what the merge screen showed: it joins 102 to the bill of 108, or checks
// 101 out. The merge is refused and the other station's change stays.
TEST_P(FrontDeskBoard, AMergeDoesNotUndoWhatAnotherStationDidMeanwhile) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    struct Case {
        const char* what;
        std::function<void()> otherStation;
        // Differs between the cases: the first refuses because of the room to be merged, the
        // second because of the master.
        const char* refused; // the resource the refusal names
        const char* parentOf102;
    };
    const std::vector<Case> cases{
        {"102 joined to 108",
         [this] {
             clsHotel master;
             master.Code = QStringLiteral("108");
             // The master is named by ID as well as by code, since a merged room has both a
             // ParentID and a ParentCode.
             master.ID = Value("Select ID From Hotel Where Code='108'").toLong();
             EXPECT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"108", "102"}).ok);
         },
         "102", "108"},
        {"101 checked out",
         [this] {
             frontdesk::CheckoutRequest request;
             request.resTable = QStringLiteral("Hotel");
             clsHotel bill;
             bill.BillCode = QStringLiteral("JZ-OTHER");
             clsHotel src;
             src.Code = QStringLiteral("101");
             src.BillCode = Value("Select BillCode From Hotel Where Code='101'");
             EXPECT_TRUE(frontdesk::Checkout(request, bill, src, {{src.Code, src.BillCode}}, {}).ok);
         },
         "101", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        // Takes back what the case before left: 102 was joined to 108 there, and a room that
        // belongs to another bill is not offered for merging.
        core::gDbAdo->ExecSql(QStringLiteral("Update Hotel Set ParentID=0, ParentCode='' Where Code='102'"));
        // Opens the two rooms where they are not open yet. The first case opens both, and the
        // second finds them still in state 1, as a refused merge leaves them open.
        for (const char* code : {"101", "102"})
            if (Value(QStringLiteral("Select State From Hotel Where Code='%1'").arg(QLatin1String(code))) != "1")
                OpenRoom(*board, QString::fromLatin1(code), QStringLiteral("张三"), QStringLiteral("0"));
        Choose(*board, QStringLiteral("101"));
        session->OnNextModal([&c](QDialog& dialog) {
            dlgOrder& editor = Editor(dialog);
            PickLeft(editor, QStringLiteral("102"));
            editor.cmdSelect_Click(0);
            // The other station acts after 102 has been taken into the merge and before OK, so
            // what the screen shows is out of date. The rooms have to be compared with the
            // database when the merge is saved.
            AtOtherStation(c.otherStation);
            editor.tbrTop_ButtonClick(QStringLiteral("OK"));
            if (editor.isVisible())
                editor.reject();
        });
        ui.AnswerMsgBox(platform::ui::vbYes);
        Click(*board, QStringLiteral("cmd1167"));
        // The first message is the question whether to merge, answered with yes; the refusal comes
        // after it and is therefore the second.
        EXPECT_EQ(ui.Messages().value(1),
                  QStringLiteral("[%1]已被其他站点改变了状态，请刷新后重试！").arg(QLatin1String(c.refused)));
        EXPECT_EQ(Value("Select ParentCode From Hotel Where Code='102'"), QString::fromLatin1(c.parentOf102));
    }
}

// A line changed on the checkout screen is stored as it is settled: its
// amount and money as typed, its timing stopped; the lines left alone stay
// as they were stored.
TEST_P(FrontDeskBoard, ALineChangedAtCheckoutIsStoredAsSettled) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(dialog, {{QStringLiteral("C2103"), QStringLiteral("3")}});
    });
    Click(*board, QStringLiteral("cmd1164"));
    // Confirms the starting point, 3 x 10 = 30 stored, so that the 20 found after the checkout can
    // be put down to the change made there.
    ASSERT_EQ(Value(QStringLiteral("Select SumP From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay)),
              QStringLiteral("30"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // Two beers in place of three: the line falls from 30 to 20 and the bill is settled at 200
        // + 20 = 220.
        Type(editor, RowOf(editor, QStringLiteral("C2103")), "Amount", QStringLiteral("2"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1166"));
    const QString told = session->Ui().Messages().join('|');
    EXPECT_EQ(Column("Select TotalPrice From Hotel_SFB"), QStringList{QStringLiteral("220")}) << told.toStdString();
    EXPECT_EQ(Column(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay)),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(Value(QStringLiteral("Select SumP From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay)),
              QStringLiteral("20"));
    EXPECT_EQ(Value(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay)),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='%1' And CLCode='101'").arg(stay)),
              QStringLiteral("0"));
}

// The deposit given back at a checkout with a part put on account: a
// movement of minus the deposit under the checkout's number, and the stay
// and the settlement record both hold what is left of the deposit, nothing.
TEST_P(FrontDeskBoard, ADepositRefundedAtCheckoutLeavesNoneOnTheStayOrTheSettlement) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("100"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    QString bill;
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&bill](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        bill = editor.txtCode().text();
        // The settlement pane is a part of the editor and is found by its type. At the checkout it
        // must be there, or the boxes below could not be ticked.
        auto* pane = editor.findChild<SettlementPane*>();
        ASSERT_NE(pane, nullptr);
        pane->chkFkType[SettlementPane::kOnAccount]->setChecked(true);
        // The amount is set after the box is ticked, because ticking it puts the whole amount due
        // into this input and would overwrite a figure given earlier.
        pane->txtGZMoney->setText(QStringLiteral("50"));
        pane->chkFkType[SettlementPane::kRefundDeposit]->setChecked(true);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1166"));
    const QString told = session->Ui().Messages().join('|');
    // The refund is a movement of its own, -100, and is filed under the settlement's number and
    // not under the stay's. Together with the 100 of the opening the deposit comes to 0, which the
    // two checks below expect.
    EXPECT_EQ(Column(QStringLiteral("Select TotalPrice From Hotel_YJGL Where BillCode='%1'").arg(bill)),
              QStringList{QStringLiteral("-100")})
        << told.toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)), QStringLiteral("0"));
    EXPECT_EQ(Column(QStringLiteral("Select YJMoney From Hotel_SFB Where BillCode='%1'").arg(bill)),
              QStringList{QStringLiteral("0")});
}

// The consumption chained after an opening holds typed lines: opening
// another operation from the board asks first, and keeping them keeps the
// editor with its lines.
TEST_P(FrontDeskBoard, TypedConsumptionIsNotClosedUnasked) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(22);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    Choose(*board, QStringLiteral("A01"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The ticked box makes the opening go on to the room's consumption. That second editor
        // opens without blocking the board, so the board's commands can still be used while it
        // holds typed lines.
        editor.HotelUI().chkRelOper->setChecked(true);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    // Lets the events already queued run, so that the editor that follows the opening is up before
    // it is looked for.
    MainWindowSession::Settle();
    dlgOrder* consumption = ModelessEditor();
    ASSERT_NE(consumption, nullptr);
    ASSERT_EQ(consumption->GetMsgID(), 1164);
    const int row = EntryRow(*consumption);
    Type(*consumption, row, "CLCode", QStringLiteral("C2104"));
    Type(*consumption, row, "Amount", QStringLiteral("4"));

    // Kept: nothing else opens, the lines stay typed.
    Choose(*board, QStringLiteral("A02"));
    ui.AnswerMsgBox(platform::ui::vbNo);
    bool opened = false;
    // Nothing opens after the answer No, so this script stays in the queue and plays the opening
    // that follows the answer Yes. That is why the flag is tested twice, false first and true at
    // the end.
    session->OnNextModal([&opened](QDialog& dialog) {
        opened = true;
        Editor(dialog).reject();
    });
    Click(*board, QStringLiteral("cmd1162"));
    EXPECT_FALSE(opened);
    // Compares the window itself: the same editor has to be there, not a new one that happens to
    // show the same stay.
    ASSERT_EQ(ModelessEditor(), consumption);
    // The object behind the row is read and not the cell's text, since the object is what a save
    // would store.
    const auto kept = consumption->grdPage().RowData(row).value<clsMtlPtr>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Code, QStringLiteral("C2104"));
    EXPECT_DOUBLE_EQ(kept->Amount(), 4);
    EXPECT_TRUE(ui.Messages().join('|').contains(QStringLiteral("还没有保存，是否放弃已输入的内容？")))
        << ui.Messages().join('|').toStdString();

    // Given up: the editor closes and the operation opens.
    ui.AnswerMsgBox(platform::ui::vbYes);
    // A02 is still the board's current table, so the click repeats the command that was given up
    // before.
    Click(*board, QStringLiteral("cmd1162"));
    EXPECT_TRUE(opened);
    // A window that came up without a script, or some other slip of the played session, is
    // reported here and would otherwise go unnoticed.
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// Here the typed lines meet the closing of their own window. The question is a different one than
// when another operation is opened: it offers to save the bill, and No lets the window close
// without saving.
TEST_P(FrontDeskBoard, ClosingTypedConsumptionAsksToSaveIt) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(22);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    Choose(*board, QStringLiteral("A01"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        editor.HotelUI().chkRelOper->setChecked(true);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    MainWindowSession::Settle();
    dlgOrder* consumption = ModelessEditor();
    ASSERT_NE(consumption, nullptr);
    ASSERT_EQ(consumption->GetMsgID(), 1164);
    const int row = EntryRow(*consumption);
    Type(*consumption, row, "CLCode", QStringLiteral("C2104"));
    Type(*consumption, row, "Amount", QStringLiteral("4"));
    // Checked ahead of the closing, so that a question that does not come cannot be put down to
    // lines that were not taken in.
    ASSERT_TRUE(consumption->HoldsUnsavedWork());

    // The close box (and Esc, which closes the same way) asks once; No drops the lines.
    ui.AnswerMsgBox(platform::ui::vbNo);
    consumption->close();
    EXPECT_FALSE(consumption->isVisible());
    // The messages are counted and not just searched, because being asked twice would otherwise
    // pass as well.
    EXPECT_EQ(ui.Messages().count(QStringLiteral("单据已经改变，是否保存当前单据?")), 1)
        << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// Three refusals in one open checkout, then the same stay settled without typing anything. The
// refusals must write nothing, or the last part could not start from an open room.
TEST_P(FrontDeskBoard, TheCheckoutRefusesWhatItCannotSettle) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    ASSERT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("1"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&ui](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        auto* pane = editor.findChild<SettlementPane*>();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(editor.CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->Text(), QStringLiteral("200"));
        // Too little paid.
        Header(editor, "BKZFMoney", QStringLiteral("199.99"));
        // 199.99 against 200 due: a single cent missing is enough for the refusal.
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        // A free bill needs its reason.
        pane->chkFkType[SettlementPane::kFree]->setChecked(true);
        // A free bill collects nothing, so the payment typed before is no longer too small. The
        // next OK gets as far as asking for the reason.
        EXPECT_EQ(editor.CtrlItems()->GetItem(QStringLiteral("SSMoney"))->Text(), QStringLiteral("0"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        // On account with nothing put on it.
        pane->chkFkType[SettlementPane::kOnAccount]->setChecked(true);
        // Set after the ticking, which by itself proposes the whole bill; the 0 therefore has to
        // come last to stay there.
        pane->txtGZMoney->setText(QStringLiteral("0"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        // The whole list is compared: one message for each OK, in this order, and no other box in
        // between.
        EXPECT_EQ(ui.Messages(),
                  (QStringList{QStringLiteral("付款金额不足!"), QStringLiteral("请在备注处输入免费或退单的原因!"),
                               QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!")}));
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(Value("Select Count(*) From Hotel_SFB"), QStringLiteral("0"));
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("1"));
    // Paid in full, the stay is settled.
    Choose(*board, QStringLiteral("101"));
    // OK alone: the screen comes up with the bill paid in full in cash, which the settlement below
    // shows as its pay mode.
    session->OnNextModal([](QDialog& dialog) { Editor(dialog).tbrTop_ButtonClick(QStringLiteral("OK")); });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(Column("Select SKMode From Hotel_SFB"), QStringList{"现金"}) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Value("Select RZState From Hotel_BKKD Where Code='101'"), QStringLiteral("已经离店"));
}

// First the targets that are refused, then a move to a dearer type and back, with the old room's
// fee dropped the first time and kept the second.
TEST_P(FrontDeskBoard, AChangeOfRoomChecksTheTargetAndPricesAnotherType) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    // Four targets with three messages: the room itself, a code that does not exist, the occupied
    // 108 and 103, which is not free either.
    const std::pair<const char*, QString> refusals[] = {
        {"101", QStringLiteral("新房间号跟原房间号相同！")},
        {"808", QStringLiteral("房间号808 不存在，请重新输入！")},
        {"108", QStringLiteral("新房间是非可供状态，请选择可供的房间！")},
        {"103", QStringLiteral("新房间是非可供状态，请选择可供的房间！")},
    };
    for (const auto& [code, message] : refusals) {
        ui.Reset();
        Choose(*board, QStringLiteral("101"));
        session->OnNextModal([code = QString::fromLatin1(code)](QDialog& dialog) {
            Header(Editor(dialog), "Code", code);
            Editor(dialog).tbrTop_ButtonClick(QStringLiteral("OK"));
            dialog.reject();
        });
        Click(*board, QStringLiteral("cmd1171"));
        EXPECT_EQ(ui.Messages(), QStringList{message}) << code;
        // A refused move has to leave the stay in 101, and the next round starts from there.
        EXPECT_EQ(Value("Select BillCode From Hotel Where Code='101'"), stay) << code;
    }
    // To a suite without a price typed: the suite's day price, asked first.
    ui.Reset();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        Header(Editor(dialog), "Code", QStringLiteral("201"));
        // A price of 0 counts as no price typed, so the suite's own day price, 480, is asked about
        // and charged.
        Header(Editor(dialog), "Price", QStringLiteral("0"));
        Editor(dialog).tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    // Across types the user is asked whether the old room's fee goes: yes.
    ui.AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbYes);
    // The two answers queued above are taken in the order of the questions: first the move itself,
    // then the fee of the old room.
    Click(*board, QStringLiteral("cmd1171"));
    const QChar cr(13);
    const QString dropOldFee = QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？");
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("原房间号：101 类型：标准间 房价：200") + cr +
                                              QStringLiteral("新房间号：201 类型：豪华套房 房价：480") + cr +
                                              QStringLiteral("确认要换房吗？"),
                                          dropOldFee}));
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='201'"), stay);
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("Select Price From Hotel_XFMX Where BillCode='%1' And CLCode='201'").arg(stay)),
              QStringLiteral("480"));
    // One line is left: the fee of 101 went with the answer Yes, and that of 201 came with the
    // move.
    EXPECT_EQ(Column(QStringLiteral("Select CLName From Hotel_XFMX Where BillCode='%1' Order By CLCode").arg(stay)),
              QStringList{QStringLiteral("房间费")});
    // Back to a standard room at a price typed, keeping the suite's fee: no.
    ui.Reset();
    Choose(*board, QStringLiteral("201"));
    session->OnNextModal([](QDialog& dialog) {
        Header(Editor(dialog), "Code", QStringLiteral("102"));
        // This time a price is given, below the 200 that 102 is listed at, so the fee of the new
        // room can be told from its list price.
        Header(Editor(dialog), "Price", QStringLiteral("180"));
        Editor(dialog).tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    // Yes to the move and No to dropping the old fee, so the stay ends up with the fees of both
    // rooms.
    ui.AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbNo);
    Click(*board, QStringLiteral("cmd1171"));
    EXPECT_EQ(ui.Messages().value(1), dropOldFee);
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='102'"), stay);
    EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1' Order By CLCode").arg(stay)),
              (QStringList{QStringLiteral("102"), QStringLiteral("201")}));
    // The suite's fee kept stops running; the new room's fee runs.
    EXPECT_EQ(Column(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='%1' Order By CLCode").arg(stay)),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // The new room's fee is the price typed, beside the room's list price.
    const QString fee = QStringLiteral(" From Hotel_XFMX Where BillCode='%1' And CLCode='102'").arg(stay);
    // The line has both prices: the listed 200 as its original price and the agreed 180 as the
    // deal price. The room's own row is not touched by a price typed for one stay.
    EXPECT_EQ(Value("Select PriceDay From Hotel Where Code='102'"), QStringLiteral("200"));
    EXPECT_EQ(Value(QStringLiteral("Select OriginPrice") + fee), QStringLiteral("200"));
    EXPECT_EQ(Value(QStringLiteral("Select CJPrice") + fee), QStringLiteral("180"));
}

// A merge and its cancelling through the two screens. The rooms listed on the left differ: the
// merge offers rooms that can be added, the cancelling shows the groups there are.
TEST_P(FrontDeskBoard, MergedBillsAreSplitAgain) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    for (const char* code : {"101", "102"}) {
        Choose(*board, QString::fromLatin1(code));
        // Both rooms are opened for the same guest, but as two stays with a bill each, which is
        // what there is to merge.
        session->OnNextModal([](QDialog& dialog) { OpenFor(dialog, QStringLiteral("张三"), QStringLiteral("0")); });
        Click(*board, QStringLiteral("cmd1162"));
    }
    // The merge lists the other open rooms that belong to no other bill.
    Choose(*board, QStringLiteral("101"));
    QStringList listed;
    session->OnNextModal([&listed](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        for (int row = left.FixedRows(); row < left.Rows(); ++row)
            listed << left.TextMatrix(row, left.ColIndex(QStringLiteral("Code")));
        PickLeft(editor, QStringLiteral("102"));
        editor.cmdSelect_Click(0);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    ui.AnswerMsgBox(platform::ui::vbYes);
    Click(*board, QStringLiteral("cmd1167"));
    listed.sort(); // rooms of one type and place come in either engine's order
    // 108 is in the list because of its demo stay. 101 is missing because it is the room the
    // others are merged into.
    EXPECT_EQ(listed, (QStringList{"102", "108"}));
    EXPECT_EQ(Value("Select ParentCode From Hotel Where Code='102'"), QStringLiteral("101"));
    // Cancelling lists only the masters with merged rooms; a master cannot be taken out.
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        // The group consists of two rows, the master 101 and the merged 102; rooms without a group
        // are not listed.
        EXPECT_EQ(left.Rows() - left.FixedRows(), 2);
        PickLeft(editor, QStringLiteral("101"));
        editor.cmdSelect_Click(0);
        // Moving the master has no effect: the grid of rooms to be taken out still has nothing but
        // its fixed rows.
        EXPECT_EQ(editor.grdPage().Rows(), editor.grdPage().FixedRows());
        PickLeft(editor, QStringLiteral("102"));
        editor.cmdSelect_Click(0);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1168"));
    EXPECT_EQ(Value("Select ParentID From Hotel Where Code='102'"), QStringLiteral("0"));
    // The room leaves the group and stays occupied, now with its own bill to settle.
    EXPECT_EQ(Value("Select State From Hotel Where Code='102'"), QStringLiteral("1"));
}

// This station takes 102 out of 101's bill while another station has taken
// it out already and joined it to the bill of 108: the cancel is refused and
// 102 stays with 108.
TEST_P(FrontDeskBoard, CancellingAMergeLeavesARoomAnotherStationMovedMeanwhile) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    for (const char* code : {"101", "102"})
        OpenRoom(*board, QString::fromLatin1(code), QStringLiteral("张三"), QStringLiteral("0"));
    // The group is formed by a direct call, since the screen for it has a test of its own; the
    // master needs its ID from the table as well as its code.
    clsHotel master;
    master.Code = QStringLiteral("101");
    master.ID = Value("Select ID From Hotel Where Code='101'").toLong();
    ASSERT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), master, {"101", "102"}).ok);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([this](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        PickLeft(editor, QStringLiteral("102"));
        editor.cmdSelect_Click(0);
        AtOtherStation([this] {
            // 102 is freed and then joined to 108, so it has a master again, but another one than
            // this screen shows. A test for having a master at all would let the cancelling
            // through and take 102 from the bill of 108.
            EXPECT_TRUE(frontdesk::CancelMerge(QStringLiteral("Hotel"), {"102"}).ok);
            clsHotel other;
            other.Code = QStringLiteral("108");
            other.ID = Value("Select ID From Hotel Where Code='108'").toLong();
            EXPECT_TRUE(frontdesk::MergeRooms(QStringLiteral("Hotel"), other, {"108", "102"}).ok);
        });
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
        if (editor.isVisible())
            editor.reject();
    });
    Click(*board, QStringLiteral("cmd1168"));
    // Cancelling asks nothing beforehand, so the refusal is the first message here, while in the
    // merge it is the second.
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("[102]已被其他站点改变了状态，请刷新后重试！"));
    EXPECT_EQ(Value("Select ParentCode From Hotel Where Code='102'"), QStringLiteral("108"));
}

// The tree node whose text is the caption (the first one found).
platform::tree::Node NodeOf(platform::tree::TreeView& tree, const QString& text) {
    auto nodes = tree.Nodes();
    // The nodes are counted from 1 up to and including Count, unlike the zero-based lists of Qt.
    for (int i = 1; i <= nodes.Count(); ++i)
        if (nodes.Item(i).Text() == text)
            return nodes.Item(i);
    // An empty node stands for not found; callers test it with IsNothing before they use it.
    return {};
}

// A room line takes its discount, billing and prices as typed, each pricing
// the room again; its other cells refuse typing.
TEST_P(FrontDeskBoard, ARoomLineIsRepricedByTheCellTypedOver) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    // Set to 1 for this run, so that the count of logged price changes at the end could show an
    // entry if one were written. The earlier value is put back after the click, as the setting is
    // shared by the whole program.
    const long autoLog = core::gAutoLog;
    core::gAutoLog = 1;
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        const int row = grid.FixedRows();
        ASSERT_LT(row, grid.Rows());
        // The row holds a pointer to the room itself, so what an edit does to the room can be read
        // through this variable without loading it again.
        const auto room = grid.RowData(row).value<clsHotelPtr>();
        ASSERT_NE(room, nullptr) << "the opened room is the first line";
        const auto typeInto = [&grid, row](const char* key, const QString& text) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            ASSERT_GT(col, 0) << key;
            grid.Select(row, col);
            grid.EditCell();
            ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
            grid.SetEditText(text);
            grid.FinishEditing();
        };
        const auto cell = [&grid, row](const char* key) {
            return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
        };
        for (const char* refused : {"Code", "Name"}) {
            const int col = grid.ColIndex(QString::fromLatin1(refused));
            // A column the grid does not have cannot refuse anything, so it is passed over.
            if (col <= 0)
                continue;
            grid.Select(row, col);
            grid.EditCell();
            // A cell that may not be typed into opens no editor, and the edit window is null.
            EXPECT_EQ(grid.EditWindow(), nullptr) << refused << " is the room's own";
        }
        struct Case {
            const char* key;
            const char* typed;
            double agio, originPrice, price;
        };
        room->OriginPrice = 200;
        room->Agio = 1;
        // The second case starts from what the first one left. The discount gives the price, 200 x
        // 0.8 = 160; a price typed gives the discount, 150 / 200 = 0.75. The list price of 200
        // stays put in both directions.
        const Case cases[] = {
            {"Agio", "0.8", 0.8, 200, 160},
            {"Price", "150", 0.75, 200, 150},
        };
        for (const Case& c : cases) {
            typeInto(c.key, QString::fromLatin1(c.typed));
            EXPECT_DOUBLE_EQ(room->Agio, c.agio) << c.key;
            EXPECT_DOUBLE_EQ(room->OriginPrice, c.originPrice) << c.key;
            EXPECT_DOUBLE_EQ(room->Price, c.price) << c.key;
            EXPECT_EQ(cell("Price"), bills::NumText(c.price)) << c.key;
        }
        // A room without a discount is priced at the list price typed (a
        // column this screen's grid does not show).
        room->Agio = 0;
        ASSERT_NE(editor.HotelMode(), nullptr);
        // Called directly with the column's key, as there is no cell to type into. The discount of
        // 0 is taken as none and becomes 1, so the price is 180 x 1; used as it stands, it would
        // make the room free.
        editor.HotelMode()->RoomCellEdited(editor, row, QStringLiteral("originprice"), QStringLiteral("180"));
        EXPECT_DOUBLE_EQ(room->Agio, 1);
        EXPECT_DOUBLE_EQ(room->Price, 180);
        EXPECT_EQ(cell("Price"), QStringLiteral("180")) << "the row shows the room again";
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1162"));
    core::gAutoLog = autoLog;
    // The room's own price typed over is not a sold room's price change.
    EXPECT_EQ(Value("Select Count(*) From Sys_Log Where Action Like '修改房价%'"), QStringLiteral("0"));
}

// Two rooms opened in one go share one bill number. This sets them apart from merged rooms, which
// keep a number each, and it is why sums over the stay rows and the lines need care.
TEST_P(FrontDeskBoard, TwoRoomsOpenUnderOneBillFromTheTree) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&ui](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
        platform::tree::Node group = NodeOf(tree, QStringLiteral("标准间"));
        ASSERT_FALSE(group.IsNothing());
        group.SetExpanded(true);
        // Only the available and booked rooms of the group are offered.
        QStringList offered;
        for (platform::tree::Node child = group.Child(); !child.IsNothing(); child = child.Next())
            offered << child.Text();
        // The occupied 108 and the other rooms that cannot be opened are missing from the group,
        // so the user cannot pick one by mistake.
        EXPECT_EQ(offered, (QStringList{"101", "102", "103"}));
        const platform::tree::Node room = NodeOf(tree, QStringLiteral("102"));
        ASSERT_FALSE(room.IsNothing());
        tree.SetSelectedItem(room);
        // The button adds the node selected in the tree. The double click below is the second way
        // to add it, and as 102 is in the grid by then it brings up a message and no further row.
        editor.cmdSelect_Click(0);
        emit tree.DblClick(); // the same room again
        EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("该房间已经选择！")});
        EXPECT_EQ(editor.grdPage().Rows() - editor.grdPage().FixedRows(), 2);
        Header(editor, "Customer", QStringLiteral("旅行团"));
        // Without a billing-method column the rooms take the stay's method;
        // an hourly column gives each room its own charge.
        editor.HotelMode()->Hotel()->RateType = 2;
        platform::grid::GridControl& grid = editor.grdPage();
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        ASSERT_GT(codeCol, 0);
        // Gives the grid a further column with the key HourJF, in which just the row of 102 says
        // True. The values stored for the two rooms below, 0 and 1, come from it.
        grid.SetCols(grid.Cols() + 1);
        grid.SetColKey(grid.Cols() - 1, QStringLiteral("HourJF"));
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.SetTextMatrix(row, grid.Cols() - 1,
                               grid.TextMatrix(row, codeCol) == QLatin1String("102") ? QStringLiteral("True") : QString());
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("Select RateType From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              (QStringList{"2", "2"}));
    EXPECT_EQ(Column(QStringLiteral("Select RateType From Hotel_XFMX Where BillCode='%1'").arg(stay)),
              (QStringList{"2", "2"}));
    // The bill's total counts each line once, though two stay rows share it.
    const double lines = Value(QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode='%1'").arg(stay)).toDouble();
    // More than nothing, since totals of 0 would make the comparisons below agree without proving
    // anything.
    EXPECT_GT(lines, 0);
    for (const QString& total : Column(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)))
        EXPECT_DOUBLE_EQ(total.toDouble(), lines);
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='102'"), stay);
    // Both rooms carry the same bill number, and 102 also points to 101 as its master, the room
    // the screen was opened on.
    EXPECT_EQ(Value("Select ParentCode From Hotel Where Code='102'"), QStringLiteral("101"));
    EXPECT_EQ(Column(QStringLiteral("Select Customer From Hotel_BKKD Where BillCode='%1' Order By Code").arg(stay)),
              (QStringList{"旅行团", "旅行团"}));
    EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1' Order By CLCode").arg(stay)),
              (QStringList{"101", "102"}));
    // The name of the fee line follows the room's part in the bill: 101 is the main room, and 102
    // is an hourly one because of its True cell.
    EXPECT_EQ(Column(QStringLiteral("Select CLName From Hotel_XFMX Where BillCode='%1' Order By CLCode").arg(stay)),
              (QStringList{"主房间费", "钟点房"}));
    EXPECT_EQ(Column(QStringLiteral("Select HourJF From Hotel_BKKD Where BillCode='%1' Order By Code").arg(stay)),
              (QStringList{"0", "1"}));
    // At checkout each line shows once, though both stay rows carry the
    // bill, and the totals row and the amount collected are the lines' sum.
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([lines](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
        const int sumCol = grid.ColIndex(QStringLiteral("SumP"));
        ASSERT_GT(codeCol, 0);
        ASSERT_GT(sumCol, 0);
        // Collects the code of each row shown. Lines read once for each of the two stay rows would
        // give 101 and 102 twice and double the sum below.
        QStringList shown;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (!grid.TextMatrix(row, codeCol).isEmpty())
                shown << grid.TextMatrix(row, codeCol);
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"101", "102"}));
        EXPECT_DOUBLE_EQ(editor.grdSum().TextMatrix(0, sumCol).toDouble(), lines);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(Column("Select TotalPrice From Hotel_SFB"), QStringList{bills::NumText(lines)})
        << session->Ui().Messages().join('|').toStdString();
}

// A booking from a grid without a group column records the stay's group.
TEST_P(FrontDeskBoard, ABookingWithoutAGroupColumnTakesTheStaysGroup) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        const int groupCol = grid.ColIndex(QStringLiteral("GroupName"));
        ASSERT_GT(groupCol, 0);
        // With its key changed the column can no longer be found, so for the save the grid has no
        // group column, although the cells are still there.
        grid.SetColKey(groupCol, QStringLiteral("NotAGroup"));
        // A group that the room itself does not have, so finding it in the booking shows that it
        // was taken from the stay.
        editor.HotelMode()->Hotel()->GroupName = QStringLiteral("团队");
        Header(editor, "Customer", QStringLiteral("王五"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1163"));
    EXPECT_EQ(Column("Select GroupName From Hotel_Order Where Code='101'"), QStringList{QStringLiteral("团队")})
        << session->Ui().Messages().join('|').toStdString();
}

// Rooms booked together from the tree are bookings of their own, each room
// under its own number. Another station booked 202 under the number this
// screen showed before this one saved: its booking stays.
TEST_P(FrontDeskBoard, EachRoomBookedTogetherHasItsOwnBookingNumber) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    QString shown;
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&shown](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        shown = editor.txtCode().text();
        ASSERT_FALSE(shown.isEmpty());
        // The other station books 202 under the number this screen has just shown, so that number
        // is gone before the first of the two rooms here is saved.
        AtOtherStation([&shown] {
            clsHotel booking;
            booking.BillCode = shown;
            booking.Customer = QStringLiteral("赵六");
            EXPECT_TRUE(frontdesk::BookStay(QStringLiteral("Hotel"), booking, {{"202", "202", "套房"}}).ok);
        });
        platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
        platform::tree::Node group = NodeOf(tree, QStringLiteral("标准间"));
        ASSERT_FALSE(group.IsNothing());
        group.SetExpanded(true);
        const platform::tree::Node room = NodeOf(tree, QStringLiteral("102"));
        ASSERT_FALSE(room.IsNothing());
        tree.SetSelectedItem(room);
        // Adds 102 to the 101 the screen was opened on; OK then has two rooms to book.
        editor.cmdSelect_Click(0);
        Header(editor, "Customer", QStringLiteral("王五"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1163"));
    const QStringList numbers = Column("Select BillCode From Hotel_Order Where Code In ('101', '102') Order By Code");
    ASSERT_EQ(numbers.size(), 2) << session->Ui().Messages().join('|').toStdString();
    EXPECT_NE(numbers.value(1), numbers.value(0));
    // Three numbers in all: one for each room booked here and the one first shown, which stays
    // with the booking of 202.
    EXPECT_FALSE(numbers.contains(shown));
    // Each room points to its own booking. Both queries sort by the room's code, so the numbers
    // can be compared place by place.
    EXPECT_EQ(Column("Select BillCode From Hotel Where Code In ('101', '102') Order By Code"), numbers);
    EXPECT_EQ(Column("Select State From Hotel Where Code In ('101', '102') Order By Code"), (QStringList{"2", "2"}));
    EXPECT_EQ(Column("Select Customer From Hotel_Order Where Code In ('101', '102') Order By Code"),
              (QStringList{"王五", "王五"}));
    // The room the screen opened on and the one added from the tree each
    // record the name and group their row showed.
    const QStringList names = Column("Select Name From Hotel Where Code In ('101', '102') Order By Code");
    ASSERT_EQ(names.size(), 2);
    // A name must be there in the first place, or the comparison below could hold between two
    // blanks.
    EXPECT_FALSE(names.value(0).isEmpty());
    EXPECT_EQ(Column("Select Name From Hotel_Order Where Code In ('101', '102') Order By Code"), names);
    EXPECT_EQ(Column("Select GroupName From Hotel_Order Where Code In ('101', '102') Order By Code"),
              Column("Select GroupName From Hotel Where Code In ('101', '102') Order By Code"));
    EXPECT_EQ(Column(QStringLiteral("Select Customer From Hotel_Order Where BillCode='%1'").arg(shown)),
              QStringList{QStringLiteral("赵六")});
    EXPECT_EQ(Value("Select BillCode From Hotel Where Code='202'"), shown);
}

// The restaurant edition chains its screens: the opening leads to the consumption, and its
// checkout button to the settlement, each in an editor of its own. The test presses on through all
// three without going back to the board.
TEST_P(FrontDeskBoard, ATableOpenedInTheRestaurantGoesOnToItsConsumption) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(22);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("A01"));
    QString flag;
    bool addAfter = false;
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        flag = editor.lblFlag().text();
        addAfter = editor.HotelUI().chkRelOper->isChecked(); // the restaurant's default
        Header(editor, "Customer", QStringLiteral("散客"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1162"));
    EXPECT_EQ(flag, QStringLiteral("餐桌号：A01"));
    EXPECT_TRUE(addAfter);
    // Edition 22 has its resources in CY_Table where 21 uses Hotel. Stays, lines and settlements
    // are in the same Hotel_ tables for both.
    const QString stay = Value("Select BillCode From CY_Table Where Code='A01'");
    ASSERT_FALSE(stay.isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // A table has no room-fee line.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='%1'").arg(stay)),
              QStringLiteral("0"));
    // The consumption of the table follows in an editor of its own, beside the board.
    MainWindowSession::Settle();
    dlgOrder* next = nullptr;
    // The opening's editor has been closed by its OK, so the one still visible is the editor that
    // followed it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<dlgOrder*>(widget); editor && editor->isVisible())
            next = editor;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetMsgID(), 1164);
    // The consumption is for the stay just opened, though the table was not chosen a second time.
    EXPECT_EQ(next->txtCode().text(), stay);
    const int row = EntryRow(*next);
    Type(*next, row, "CLCode", QStringLiteral("C2104"));
    Type(*next, row, "Amount", QStringLiteral("4"));
    // 结账 keeps the consumption and goes on to the checkout.
    next->tbrTop_ButtonClick(QStringLiteral("JZ"));
    MainWindowSession::Settle();
    // 4 x 5 = 20, with no fee for the table in it. The figure is in the stay already while the
    // checkout is open, so the button stored the typed line before going on.
    EXPECT_EQ(Value(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='%1'").arg(stay)),
              QStringLiteral("20"));
    dlgOrder* checkout = nullptr;
    // Looked up again, because the checkout is another window than the consumption. The command
    // number below makes sure that the right one was found.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<dlgOrder*>(widget); editor && editor->isVisible())
            checkout = editor;
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->GetMsgID(), 1166);
    EXPECT_EQ(checkout->lblFlag().text(), QStringLiteral("消费金额：20"));
    checkout->tbrTop_ButtonClick(QStringLiteral("OK"));
    MainWindowSession::Settle();
    EXPECT_EQ(Column("Select TotalPrice From Hotel_SFB"), QStringList{"20"})
        << session->Ui().Messages().join('|').toStdString();
    // After the settlement the table no longer points to a stay and can be opened for the next
    // guests.
    EXPECT_EQ(Value("Select BillCode From CY_Table Where Code='A01'"), QString());
}

// Plays the on-account part of the settlement pane: what it proposes, how the amounts to pay
// follow it, and which keys its input takes.
TEST_P(FrontDeskBoard, APartOfTheBillIsPutOnAccount) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        auto* pane = editor.findChild<SettlementPane*>();
        ASSERT_NE(pane, nullptr);
        const auto header = [&editor](const char* field) {
            return editor.CtrlItems()->GetItem(QString::fromLatin1(field))->Text();
        };
        pane->chkFkType[SettlementPane::kOnAccount]->setChecked(true);
        // Ticking the box puts the whole bill of 200 on account, so nothing is left to collect.
        // With 50 typed over it, 150 are to be paid now.
        EXPECT_EQ(pane->txtGZMoney->text(), QStringLiteral("200"));
        EXPECT_EQ(header("SSMoney"), QStringLiteral("0"));
        pane->txtGZMoney->setText(QStringLiteral("50"));
        EXPECT_EQ(header("BKZFMoney"), QStringLiteral("150"));
        EXPECT_EQ(header("SSMoney"), QStringLiteral("150"));
        // Keys: letters and full-width digits are dropped; above the total a key takes the last digit away.
        const auto press = [&pane](Qt::Key key, const QString& text) {
            // The key goes straight to the input with its text, so the pane's handling of keys
            // decides what gets in, as it would for a user.
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(pane->txtGZMoney, &event);
        };
        press(Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(pane->txtGZMoney->text(), QStringLiteral("50"));
        // There is no key code for this character, so the event carries an unknown key and just
        // the text tells what was typed. A test that asks whether the text is a digit in any
        // script would let it in.
        press(Qt::Key_unknown, QStringLiteral("５"));
        EXPECT_EQ(pane->txtGZMoney->text(), QStringLiteral("50")) << "a full-width digit is no digit here";
        pane->txtGZMoney->setText(QStringLiteral("250"));
        // 250 is more than the bill of 200. The 1 is not added, and the last digit is taken away,
        // which leaves 25.
        press(Qt::Key_1, QStringLiteral("1"));
        EXPECT_EQ(pane->txtGZMoney->text(), QStringLiteral("25"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1166"));
    // A part of 25 on account is enough for the whole settlement to be recorded as on account. The
    // room is left all the same and goes to state 3.
    EXPECT_EQ(Column("Select JSState From Hotel_SFB"), QStringList{"挂账"})
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Value("Select State From Hotel Where Code='101'"), QStringLiteral("3"));
}

// A part of the bill is signed for. The panel for it opens inside the pane and is closed by its
// own OK button, while the checkout stays open for its header inputs.
TEST_P(FrontDeskBoard, ASignedAmountLowersWhatIsCollectedAndKeepsWhatWasTyped) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        auto* pane = editor.findChild<SettlementPane*>();
        ASSERT_NE(pane, nullptr);
        pane->chkFkType[SettlementPane::kSigned]->setChecked(true);
        EXPECT_TRUE(pane->frameQD->isVisibleTo(pane));
        // The reason and the payment typed while the panel is open stay as typed.
        Header(editor, "Remark", QStringLiteral("经理签字"));
        Header(editor, "BKZFMoney", QStringLiteral("100"));
        // Half of the 200 is signed for, so 100 are left to collect, which the 100 typed as paid
        // just cover.
        pane->txtQDMoney->setText(QStringLiteral("100"));
        pane->cmdOK->click();
        EXPECT_FALSE(pane->frameQD->isVisibleTo(pane));
        EXPECT_EQ(Field(editor, "SSMoney"), QStringLiteral("100"));
        EXPECT_EQ(Field(editor, "Remark"), QStringLiteral("经理签字"));
        EXPECT_EQ(Field(editor, "BKZFMoney"), QStringLiteral("100"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(Column("Select QDMoney From Hotel_SFB"), QStringList{"100"})
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Column("Select Remark From Hotel_SFB"), QStringList{"经理签字"});
}

// Beers charged at a discount of their own (a member's price taken at
// another station): returning them takes back just what they charged.
TEST_P(FrontDeskBoard, AReturnedDiscountedLineTakesBackWhatItCharged) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    clsMtl beers;
    const auto id = mdlIndex::GetNewID(core::gDbAdo.get(), QStringLiteral("Hotel_XFMX"));
    ASSERT_TRUE(id.has_value());
    beers.ID = *id;
    beers.Code = QStringLiteral("C2103");
    beers.name = QStringLiteral("啤酒");
    beers.BillCode = stay;
    // The high number puts the beers behind the room fee. The queries below sort by it, and the
    // counter line is expected after the line it takes back.
    beers.OrderNo = 9;
    beers.SetAmount(2);
    beers.SetOriginPrice(10);
    // No price is set beyond the list price: the discount gives the charge, 2 x 10 x 0.8 = 16.
    beers.SetAgio(0.8);
    const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    ASSERT_TRUE(rs);
    rs->AddNew();
    beers.Serial(false, rs.get());
    rs->Update();
    const QString sums = QStringLiteral("Select SumP From Hotel_XFMX Where BillCode='%1' And CLCode='C2103' Order By OrderNo");
    // Confirms the 16 before the return, so that a wrong start cannot be taken for a wrong counter
    // line.
    ASSERT_EQ(Column(sums.arg(stay)), QStringList{"16"});

    security::clsPerm right;
    right.UserID = security::gPermUserID;
    right.MsgID = 1164;
    right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
    security::gDicPerm.insert(right.Key(), right);
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The return works on the loaded line, and its counter line has to carry the discount as
        // well. At the plain list price it would come to -20 and leave the guest 4 short of the
        // balance.
        RightClick(editor.grdPage(), RowOf(editor, "C2103"), QStringLiteral("消费退单"));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_EQ(Column(sums.arg(stay)), (QStringList{"16", "-16"})) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "");
}

// "<<" in consumption: the goods rows chosen on the left become lines of the
// bill, in the order they were chosen.
TEST_P(FrontDeskBoard, GoodsChosenOnTheLeftBecomeLinesInTheOrderChosen) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        // The left grid is filled by hand so that the test does not depend on the layout or the
        // goods it comes with. The columns are found by these keys.
        const QStringList keys{"Code", "Name", "Amount", "XHType", "Unit", "ProductArea"};
        // One more than the keys, for the fixed column in front; that is also why the keys go to
        // column c + 1.
        left.SetCols(static_cast<int>(keys.size()) + 1);
        left.SetFixedCols(1);
        left.SetRows(4);
        left.SetFixedRows(1);
        for (int c = 0; c < keys.size(); ++c)
            left.SetColKey(c + 1, keys[c]);
        const char* goods[][3] = {{"C2101", "宫保鸡丁", "2"}, {"C2103", "啤酒", "3"}, {"C2102", "鱼香肉丝", "1"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                left.SetTextMatrix(r + 1, c + 1, QString::fromUtf8(goods[r][c]));
        // Row 3 first, then 1 and 2: neither up nor down the grid, so the expected order can come
        // from nothing but the order of choosing.
        for (const int row : {3, 1, 2})
            left.SetIsSelected(row, true);
        platform::grid::GridControl& lines = editor.grdPage();
        // The row count beforehand still includes the free row, which the first item chosen will
        // fill.
        const int before = lines.Rows();
        editor.cmdSelect_Click(1);
        QStringList added;
        // Starts one row before the old end, at the former free row. Rows without a code, such as
        // the new free row, are left out.
        for (int row = before - 1; row < lines.Rows(); ++row)
            if (const clsMtlPtr line = mdlMtl::LineOfRow(lines, row); line && !line->Code.isEmpty())
                added << line->Code + QLatin1Char('x') + QString::number(line->Amount());
        // Row 3 is C2102 with 1, row 1 is C2101 with 2 and row 2 is C2103 with 3; the quantities
        // travel with their goods.
        EXPECT_EQ(added, (QStringList{"C2102x1", "C2101x2", "C2103x3"}));
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    // The condition on IsRoom leaves out the fee of 101, which is stored under the same number.
    // The order has to survive the saving as well.
    EXPECT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1' And IsRoom=0 Order By OrderNo")
                         .arg(stay)),
              (QStringList{"C2102", "C2101", "C2103"}));
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "") << session->Ui().Messages().join('|').toStdString();
}

// A goods group of the left outline loads its goods when it is expanded.
TEST_P(FrontDeskBoard, AnExpandedGroupOnTheLeftLoadsItsGoods) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJGroup (ID, Code, Name, ParentID, OrderNo) "
                                      "Values (901, 'G9', '茶水', 0, 1)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice, MtlType, OrderNo) "
                                      "Values ('G-001', '绿茶', 901, '壶', 30, 0, 1)"));
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        left.SetCols(3);
        left.SetFixedCols(1);
        left.SetRows(1);
        left.SetFixedRows(1);
        left.SetColKey(1, QStringLiteral("Code"));
        left.SetColKey(2, QStringLiteral("Name"));
        // Fills the grid with the groups from the table that the editor's kind of goods names. The
        // empty node stands for the top level, under which the new group was stored.
        mdlGridEx::LoadGridIndex(left, *core::gDbAdo, editor.Kind().tableGroup, platform::grid::GridNode());
        int group = -1;
        // A group's row stands at outline level 0 and has the group's ID as its data, so 901 finds
        // the group stored above whatever its place in the outline.
        for (int row = left.FixedRows(); row < left.Rows(); ++row)
            if (left.RowOutlineLevel(row) == 0 && left.RowData(row).toLongLong() == 901)
                group = row;
        // Gathers level and data of each row just for the failure message, where it shows what was
        // loaded if the group is missing.
        QStringList seen;
        for (int row = left.FixedRows(); row < left.Rows(); ++row)
            seen << QString::number(left.RowOutlineLevel(row)) + ":" + left.RowData(row).toString();
        ASSERT_GE(group, 0) << editor.Kind().tableGroup.toStdString() << seen.join('|').toStdString();
        // Reads the codes from the grid each time it is called, so the same lambda serves before
        // and after the group is expanded.
        const auto codes = [&left] {
            QStringList found;
            const int col = left.ColIndex(QStringLiteral("Code"));
            for (int row = left.FixedRows(); col >= 0 && row < left.Rows(); ++row)
                found << left.TextMatrix(row, col);
            return found;
        };
        // The goods must not be there yet. Otherwise the check after the expansion would say
        // nothing about when they were loaded.
        EXPECT_FALSE(codes().contains(QStringLiteral("G-001")));
        left.GetNode(group).SetExpanded(true);
        EXPECT_TRUE(codes().contains(QStringLiteral("G-001"))) << codes().join('|').toStdString();
        editor.tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    Click(*board, QStringLiteral("cmd1164"));
}

// Works through the menu of the lines in one open editor, on five stored lines: the room fee, a
// dish, a beer, a technician and a private room by the hour. Quantities, rights and new rows carry
// over from step to step, so the order of the steps is part of the test.
TEST_P(FrontDeskBoard, TheConsumptionLinesMenuReturnsGivesAwayAndStopsTheTimedCharge) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    // A private room charged by the hour.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, Unit, SalePrice, MtlType) "
                                      "Values ('T-001', '包间计时', '小时', 50, 2)"));
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(dialog, {{QStringLiteral("C2101"), QStringLiteral("2")},
                                {QStringLiteral("C2103"), QStringLiteral("1")},
                                {QStringLiteral("J03"), QStringLiteral("80")},
                                {QStringLiteral("T-001"), QStringLiteral("1")}});
    });
    // Stored first and opened again below: the menu's entries depend on whether a line has been
    // saved, and just typed lines would show another menu.
    Click(*board, QStringLiteral("cmd1164"));
    ASSERT_EQ(Column(QStringLiteral("Select CLCode From Hotel_XFMX Where BillCode='%1' Order By OrderNo").arg(stay)),
              (QStringList{"101", "C2101", "C2103", "J03", "T-001"}))
        << ui.Messages().join('|').toStdString();

    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& grid = editor.grdPage();
        EXPECT_EQ(editor.LineGridType(), 2105);
        // The menu of a timed line, of a goods line; none on the fixed row.
        // A stored consumption is returned, never deleted, at the front desk.
        EXPECT_EQ(RightClick(grid, RowOf(editor, "T-001"), QString()),
                  (QStringList{"增加消费", "消费退单", "消费赠单", "删除消费(off)", "停止计时", "上移", "下移",
                               "修改数量", "显示隐藏列"}));
        EXPECT_EQ(RightClick(grid, RowOf(editor, "C2101"), QString()),
                  (QStringList{"增加消费", "消费退单", "消费赠单", "删除消费(off)", "停止计时(off)", "上移", "下移",
                               "显示隐藏列"}));
        EXPECT_TRUE(RightClick(grid, 0, QString()).isEmpty());

        // A stored timed line's quantity is the clock's; 修改数量 opens it for typing.
        grid.Select(RowOf(editor, "T-001"), grid.ColIndex(QStringLiteral("Amount")));
        grid.EditCell();
        EXPECT_EQ(grid.EditWindow(), nullptr);
        RightClick(grid, RowOf(editor, "T-001"), QStringLiteral("修改数量"));
        // The command moves the cursor to the quantity column itself; the right click had put it
        // on column 1.
        EXPECT_EQ(grid.Col(), grid.ColIndex(QStringLiteral("Amount")));
        // A plain test and not an assertion, as a fatal one would leave the script here and skip
        // the rest of the menu. Typing needs an open cell, so a missing one is reported below and
        // passed over.
        if (grid.EditWindow()) {
            grid.SetEditText(QStringLiteral("3"));
            grid.FinishEditing();
        } else {
            ADD_FAILURE() << "修改数量 opened no quantity";
        }

        // The technician's timed charge stops on the stored line at once.
        ui.AnswerMsgBox(platform::ui::vbOK);
        // A second OK, for the note that follows the question. Both are needed before the menu
        // command, which does not come back until its boxes are answered.
        ui.AnswerMsgBox(platform::ui::vbOK);
        RightClick(grid, RowOf(editor, "J03"), QStringLiteral("停止计时"));
        EXPECT_EQ(ui.Messages().mid(ui.Messages().size() - 2),
                  (QStringList{"停止计时后，将不再自动计算消费时间，确定要停止吗？", "信息修改成功!"}));
        // Asked for while the editor is still open, so the change has reached the table without
        // the OK of the bill.
        EXPECT_EQ(Value(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='%1' And CLCode='J03'").arg(stay)),
                  QStringLiteral("1"));
        // The fifth entry is the one for the timing; its caption changes from stopping to starting
        // again once the charge is stopped.
        EXPECT_EQ(RightClick(grid, RowOf(editor, "J03"), QString()).value(4), QStringLiteral("重新计时"));

        // Two beers returned, once the user holds the right: the line is
        // marked and a counter line follows it.
        ui.AnswerMsgBox(platform::ui::vbOK);
        RightClick(grid, RowOf(editor, "C2101"), QStringLiteral("消费退单"));
        EXPECT_TRUE(ui.Messages().back().startsWith(QStringLiteral("用户Admin没有对该操作的权限")));
        // Refused, so no counter line was put in: the row under the dishes is still the beer.
        EXPECT_EQ(mdlMtl::LineOfRow(grid, RowOf(editor, "C2101") + 1)->Code, QStringLiteral("C2103"));
        security::clsPerm right;
        right.UserID = security::gPermUserID;
        right.MsgID = 1164;
        right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
        security::gDicPerm.insert(right.Key(), right);
        RightClick(grid, RowOf(editor, "C2101"), QStringLiteral("消费退单"));
        const int returned = RowOf(editor, "C2101");
        const clsMtlPtr counter = mdlMtl::LineOfRow(grid, returned + 1);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->Code, QStringLiteral("C2101"));
        EXPECT_EQ(counter->Amount(), -2);
        EXPECT_EQ(mdlMtl::LineOfRow(grid, returned)->Remark, QStringLiteral("已退单"));

        // The line bar holds the consumption's own commands; timing is on the line's menu.
        QStringList commands;
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->isVisible())
                commands << action->text();
        EXPECT_EQ(commands, (QStringList{"增加消费", "消费退单", "删除消费", "打印"}));
        // 增加消费 on the line bar adds a line for the next goods.
        QAction* add = editor.tbrRelOper().findChild<QAction*>(QStringLiteral("relAdd"));
        ASSERT_NE(add, nullptr);
        // Counted after the return, which has added a row of its own.
        const int rows = grid.Rows();
        add->trigger();
        EXPECT_EQ(grid.Rows(), rows + 1);
        // As the cursor moves, a stored line may be returned, a new one deleted.
        QAction* giveBack = editor.tbrRelOper().findChild<QAction*>(QStringLiteral("relAddLike"));
        QAction* remove = editor.tbrRelOper().findChild<QAction*>(QStringLiteral("relDelete"));
        ASSERT_TRUE(giveBack && remove);
        int fresh = -1;
        // Looks for a line that is not stored yet, such as the counter line of the return. Rows
        // without a line object are passed over.
        for (int r = grid.FixedRows(); r < grid.Rows() && fresh < 0; ++r)
            if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, r); line && !line->IsSaved)
                fresh = r;
        ASSERT_GE(fresh, grid.FixedRows());
        // Selecting the row is all that is done: the two buttons have to follow the cursor by
        // themselves. They are opposite to each other, a stored line can be returned and a new one
        // deleted.
        grid.Select(RowOf(editor, "C2103"), 1);
        EXPECT_TRUE(giveBack->isEnabled());
        EXPECT_FALSE(remove->isEnabled());
        grid.Select(fresh, 1);
        EXPECT_FALSE(giveBack->isEnabled());
        EXPECT_TRUE(remove->isEnabled());

        // The room's own charge is never given away; a dish is, by an administrator.
        const auto admin = [](QDialog& box) {
            auto& input = dynamic_cast<dlgInput&>(box);
            input.cmbField->setCurrentText(QStringLiteral("Admin"));
            input.txtEdit->clear();
            input.cmdOK_Click();
        };
        // A gift asks for the administrator each time, so the script is queued again ahead of each
        // of the three. The room's own charge is refused after the administrator was accepted.
        session->OnNextModal(admin);
        ui.AnswerMsgBox(platform::ui::vbOK);
        RightClick(grid, RowOf(editor, "101"), QStringLiteral("消费赠单"));
        EXPECT_EQ(ui.Messages().back(), QStringLiteral("已经开单的房间不能删除也不能赠单！"));
        // The private room given away: its line keeps its quantity, its sum
        // becomes 0 and the totals row nets it out.
        const int sumCol = grid.ColIndex(QStringLiteral("SumP"));
        ASSERT_GE(sumCol, 0);
        const int privateRoom = RowOf(editor, "T-001");
        const double charged = grid.TextMatrix(privateRoom, sumCol).toDouble();
        // There has to be a charge to begin with, or giving it away could not be seen in the sum.
        ASSERT_GT(charged, 0);
        const double totalBefore = editor.grdSum().TextMatrix(0, sumCol).toDouble();
        session->OnNextModal(admin);
        RightClick(grid, privateRoom, QStringLiteral("消费赠单"));
        // 3 is the quantity typed through the menu above. A gift clears the money and keeps the
        // quantity.
        EXPECT_EQ(mdlMtl::LineOfRow(grid, privateRoom)->Amount(), 3);
        EXPECT_EQ(grid.TextMatrix(privateRoom, sumCol).toDouble(), 0);
        // The total falls by just what the line charged before. It is compared with the figure
        // taken ahead of the gift, since other lines have changed it by then.
        EXPECT_DOUBLE_EQ(editor.grdSum().TextMatrix(0, sumCol).toDouble(), totalBefore - charged);
        session->OnNextModal(admin);
        RightClick(grid, RowOf(editor, "C2103"), QStringLiteral("消费赠单"));
        // The return, the gifts and the changed quantity are stored with this OK; the queries
        // after the click read them back from the table.
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_EQ(
        Column(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode='%1' And CLCode='C2101' Order By OrderNo")
                   .arg(stay)),
        (QStringList{"2", "-2"}));
    EXPECT_EQ(Value(QStringLiteral("Select Remark From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay)),
              QStringLiteral("赠"));
    EXPECT_EQ(Value(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='%1' And CLCode='J03'").arg(stay)),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode='%1' And CLCode='T-001'").arg(stay)),
              QStringLiteral("3"));
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// Every text of the report as filled for the print, row by row.
QString ReportText(platform::report::ReportControl& report) {
    // Rows and columns of a report are counted from 1. Empty cells are left out, so texts that
    // stand apart on the sheet become neighbours in the result; a caption and its value can be
    // searched as one text, such as "押金|300.00".
    QStringList texts;
    for (int row = 1; row <= report.Rows(); ++row)
        for (int col = 1; col <= report.Cols(); ++col)
            if (!report.CellText(row, col).isEmpty())
                texts << report.CellText(row, col);
    return texts.join(QLatin1Char('|'));
}

// The shipped guest's bill template in the report folder, and the right to
// print consumption.
void ShipGuestBillTemplate() {
    const QString shipped = core::gDftPathRpt + QStringLiteral("/前台/宾客账单.tab");
    // A failed assertion here returns from the helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped).path()));
    // QFile::copy does not overwrite, so a template that an earlier test left at this place has to
    // go first or the copy would fail.
    QFile::remove(shipped);
    ASSERT_TRUE(QFile::copy(testsupport::SourcePath(QStringLiteral("data/Report/前台/宾客账单.tab")), shipped));
    // Goes into the dictionary in memory for the current user; the commands of the consumption
    // screen look there when they are used.
    security::clsPerm right;
    right.UserID = security::gPermUserID;
    right.MsgID = 1164;
    right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
    security::gDicPerm.insert(right.Key(), right);
}

// 导出 at the front desk asks for the workbook as every export does: no file,
// no report window; a file chosen receives the guest's bill.
TEST_P(FrontDeskBoard, TheGuestsBillExportsToTheWorkbookTheUserNames) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("300"));
    ASSERT_NO_FATAL_FAILURE(ShipGuestBillTemplate());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString workbook = out.filePath(QStringLiteral("账单.xls"));

    Choose(*board, QStringLiteral("101"));
    int previews = 0;
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The messages so far are counted, because the cancelled export must not add one and
        // earlier steps may have left some.
        const qsizetype before = ui.Messages().size();
        // First round, with the file dialog cancelled. No script for a preview is queued yet, so a
        // report window that opened here would be noticed.
        ui.CancelSaveFile();
        editor.tbrTop_ButtonClick(QStringLiteral("Excel"));
        EXPECT_EQ(ui.Messages().size(), before) << ui.Messages().join('|').toStdString();
        // One file dialog has been shown, which proves that the export came as far as asking for
        // the file and did not stop earlier.
        EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::SaveFile).size(), 1);

        // The second round does open the report, so its script is queued from inside the editor's
        // own. The counter shows at the end that it came up exactly once.
        session->OnNextModal([&](QDialog& preview) {
            ++previews;
            preview.reject();
        });
        // The name of the workbook for the file dialog, and a No for the question that comes up in
        // this export.
        ui.AnswerSaveFile(workbook).AnswerMsgBox(platform::ui::vbNo);
        editor.tbrTop_ButtonClick(QStringLiteral("Excel"));
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_EQ(previews, 1);
    // A size above 0 shows that the file was written and filled, not just created.
    EXPECT_GT(QFileInfo(workbook).size(), 0) << ui.Messages().join('|').toStdString();
    EXPECT_FALSE(ui.Messages().join('|').contains(QStringLiteral("导出Excel文件失败"))) << ui.Messages().join('|').toStdString();
}

// With an after-print printer set, the guest's bill previewed from the
// consumption screen goes to that printer.
TEST_P(FrontDeskBoard, TheGuestsBillGoesToTheAfterPrintPrinterWhenOneIsSet) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("300"));
    ASSERT_NO_FATAL_FAILURE(ShipGuestBillTemplate());
    // The print settings belong to the whole program. They are kept here and put back after the
    // click, or the tests that follow would print to this printer.
    const long after = core::gPrintAfter;
    const QString afterPrinter = core::gPrinterDftNameAfter;
    core::gPrintAfter = 1;
    core::gPrinterDftNameAfter = QStringLiteral("吧台账单打印机");

    Choose(*board, QStringLiteral("101"));
    // The text stays as it is when no preview opens, so a failure tells a missing window from a
    // wrong printer.
    QString printer = QStringLiteral("(no preview)");
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        session->OnNextModal([&](QDialog& preview) {
            // The preview's report carries the name of the printer it would go to. It is read here
            // while the window exists, and nothing is printed.
            printer = qobject_cast<frmPreview*>(&preview)->ExcelRpt().PrinterName();
            preview.reject();
        });
        // The command is found by its object name, which does not change with the caption. If it
        // were missing nothing would be triggered, and the marker text above would show it.
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->objectName() == QLatin1String("relPrintNew"))
                action->trigger();
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    core::gPrintAfter = after;
    core::gPrinterDftNameAfter = afterPrinter;
    EXPECT_EQ(printer, QStringLiteral("吧台账单打印机"));
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// Follows one bill through three prints in the same window: the preview, the direct print that
// marks the lines, and the print of new lines, which must then find none. The kitchen tickets are
// caught in a folder of their own.
TEST_P(FrontDeskBoard, TheGuestsBillPrintsTheStayWithItsConsumptionAndMarksItPrinted) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("300"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(
            dialog, {{QStringLiteral("C2101"), QStringLiteral("2")}, {QStringLiteral("C2103"), QStringLiteral("3")}});
    });
    Click(*board, QStringLiteral("cmd1164"));

    ASSERT_NO_FATAL_FAILURE(ShipGuestBillTemplate());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("bill.pdf"));
    // The kitchens print by goods group, with the bill's template: their
    // tickets come before the bill.
    QTemporaryDir kitchens;
    ASSERT_TRUE(kitchens.isValid());
    frontdesk::SetTicketPrinter([&kitchens](platform::report::ReportControl& report, const QString& printer) {
        return report.PrintToPdf(kitchens.filePath(printer + QStringLiteral(".pdf")));
    });
    const long byType = core::gPrintByType;
    const long after = core::gPrintAfter;
    // Printing by goods group is switched on so that the kitchens get tickets, and the printer for
    // the time after is switched off. Both are put back at the end.
    core::gPrintByType = 1;
    core::gPrintAfter = 0;

    Choose(*board, QStringLiteral("101"));
    QString previewed, afterPrint, printer;
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // 打印 of the top bar: the bill in the preview.
        session->OnNextModal([&](QDialog& preview) {
            auto* window = qobject_cast<frmPreview*>(&preview);
            ASSERT_NE(window, nullptr) << preview.objectName().toStdString();
            previewed = ReportText(window->ExcelRpt());
            printer = window->ExcelRpt().PrinterName();
            preview.reject();
        });
        editor.tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
        // Straight to the printer: the lines are printed and marked.
        platform::report::SetPrintToFile(pdf);
        editor.tbrTop_ButtonClick(QStringLiteral("PrintDirect"));
        // The redirection to the file is lifted right after the direct print, so it covers that
        // one print and nothing later.
        platform::report::SetPrintToFile(QString());
        // Printing only what is new then finds nothing more.
        session->OnNextModal([&](QDialog& preview) {
            afterPrint = ReportText(qobject_cast<frmPreview*>(&preview)->ExcelRpt());
            preview.reject();
        });
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->objectName() == QLatin1String("relPrintNew"))
                action->trigger();
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    EXPECT_TRUE(previewed.contains(QStringLiteral("宾客账单|房间|101|单号|") + stay + QStringLiteral("|宾客|张三")))
        << previewed.toStdString();
    // The figures follow from the lines: 2 x 38 = 76 and 3 x 10 = 30, with the room 200 + 76 + 30
    // = 306. The deposit of 300 is shown beside the total and is not taken off it.
    for (const char* text :
         {"101|主房间费|1.00|200.00|200.00", "C2101|宫保鸡丁|份|2.00|38.00|76.00", "C2103|啤酒|瓶|3.00|10.00|30.00",
          "押金|300.00", "消费合计|306.00"})
        EXPECT_TRUE(previewed.contains(QString::fromUtf8(text))) << text << " in " << previewed.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Distinct leaves a single 1 only if each line of the stay carries the mark, the room fee
    // included.
    EXPECT_EQ(Column(QStringLiteral("Select Distinct PrintFlag From Hotel_XFMX Where BillCode='%1'").arg(stay)),
              QStringList{"1"});
    EXPECT_FALSE(afterPrint.contains(QStringLiteral("宫保鸡丁"))) << afterPrint.toStdString();
    EXPECT_EQ(printer, QString()) << "no after-print printer set: the default printer";
    // Each kitchen printer has its file, one for the bar with the beers and one for the hot
    // kitchen with the dishes.
    EXPECT_EQ(QDir(kitchens.path()).entryList(QDir::Files), (QStringList{"吧台.pdf", "热菜厨房.pdf"}));
    core::gPrintByType = byType;
    core::gPrintAfter = after;
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// Printing what is new stores the lines typed in the window first: they
// print, and a line stored before counts as printed.
TEST_P(FrontDeskBoard, PrintingTheNewConsumptionStoresTheTypedLinesFirst) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("300"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    Choose(*board, QStringLiteral("101"));
    // The beers are stored in a session of their own, so that the next one finds them as old
    // consumption.
    session->OnNextModal([](QDialog& dialog) { AddConsumption(dialog, {{QStringLiteral("C2103"), QStringLiteral("3")}}); });
    Click(*board, QStringLiteral("cmd1164"));
    ASSERT_NO_FATAL_FAILURE(ShipGuestBillTemplate());
    const long byType = core::gPrintByType;
    // Without printing by goods group no kitchen tickets are made, and the one window to expect is
    // the preview of the bill.
    core::gPrintByType = 0;

    Choose(*board, QStringLiteral("101"));
    QString previewed = QStringLiteral("(no preview)");
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        const int row = EntryRow(editor);
        Type(editor, row, "CLCode", QStringLiteral("C2101"));
        Type(editor, row, "Amount", QStringLiteral("2"));
        // Queued before the command is triggered. By the time the preview shows, the typed dishes
        // must already have been stored.
        session->OnNextModal([&](QDialog& preview) {
            previewed = ReportText(qobject_cast<frmPreview*>(&preview)->ExcelRpt());
            preview.reject();
        });
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->objectName() == QLatin1String("relPrintNew"))
                action->trigger();
        // OK comes after the print has stored the line. The list of codes at the end has C2101
        // once, so the line is not stored a second time.
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    core::gPrintByType = byType;
    EXPECT_TRUE(previewed.contains(QStringLiteral("C2101|宫保鸡丁|份|2.00|38.00|76.00"))) << previewed.toStdString();
    // The total covers the printed lines alone, 2 x 38 = 76; the room's 200 and the beers' 30 were
    // stored before and are not in it.
    EXPECT_TRUE(previewed.contains(QStringLiteral("消费合计|76.00"))) << previewed.toStdString();
    EXPECT_FALSE(previewed.contains(QStringLiteral("啤酒"))) << previewed.toStdString();
    EXPECT_EQ(Column(QStringLiteral("Select Code From Hotel_XFMX Where BillCode='%1' Order By OrderNo").arg(stay)),
              (QStringList{"101", "C2103", "C2101"}));
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// The bill type's template, made by the user as master and
// details: the bill's header (the room) above each printer's lines.
TEST_P(FrontDeskBoard, AKitchenTicketLaidOutWithAHeaderNamesTheRoom) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) {
        AddConsumption(
            dialog, {{QStringLiteral("C2101"), QStringLiteral("2")}, {QStringLiteral("C2103"), QStringLiteral("3")}});
    });
    Click(*board, QStringLiteral("cmd1164"));

    const QString bill = core::gDftPathRpt + QStringLiteral("/前台/宾客账单.tab");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(bill).path()));
    QFile::remove(bill);
    ASSERT_TRUE(QFile::copy(testsupport::SourcePath(QStringLiteral("data/Report/前台/宾客账单.tab")), bill));
    security::clsPerm right;
    right.UserID = security::gPermUserID;
    right.MsgID = 1164;
    right.PermString = QStringLiteral("AAAAAAAAAAXXXXX");
    security::gDicPerm.insert(right.Key(), right);
    // A small layout of three rows: the title with the field @Code beside it, a caption, and the
    // line row with @CLName. A text that begins with @ is replaced by the field of that name when
    // the ticket is filled.
    platform::report::ReportControl layout;
    layout.SetRows(3);
    layout.SetCols(2);
    layout.SetCellText(1, 1, QStringLiteral("厨房单"));
    layout.SetCellUserValue(1, 1, 1, 1, 1);
    layout.SetCellText(1, 2, QStringLiteral("@Code"));
    layout.SetCellText(2, 1, QStringLiteral("品名"));
    layout.SetCellText(3, 1, QStringLiteral("@CLName"));
    // The first two rows are the header, which leaves the third as the row for the goods.
    ASSERT_TRUE(layout.SetFixedHeaderRows(2));
    QFile::remove(bill);
    ASSERT_TRUE(layout.SaveFile(bill));
    QStringList tickets;
    frontdesk::SetTicketPrinter([&tickets](platform::report::ReportControl& report, const QString& printer) {
        // Notes each ticket as printer, room and first goods, read from the filled report at the
        // moment it would be printed. The room comes from the bill's header, the goods from its
        // lines.
        tickets << printer + QStringLiteral(":") + report.CellText(1, 2) + QStringLiteral(":") + report.CellText(3, 1);
        // Nothing goes to a printer; the result is the one a printed ticket would give.
        return true;
    });
    const long byType = core::gPrintByType;
    const long after = core::gPrintAfter;
    core::gPrintByType = 1;
    core::gPrintAfter = 0;
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        // The bill itself follows the tickets as a preview, which has to be closed for the command
        // to end.
        session->OnNextModal([](QDialog& preview) { preview.reject(); });
        for (QAction* action : editor.tbrRelOper().actions())
            if (action->objectName() == QLatin1String("relPrintNew"))
                action->trigger();
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    core::gPrintByType = byType;
    core::gPrintAfter = after;
    EXPECT_EQ(tickets, (QStringList{"吧台:101:啤酒", "热菜厨房:101:宫保鸡丁"}))
        << session->Ui().Messages().join('|').toStdString();
}

// The list's row of the code, in the list's grid.
int ListRowOf(objlist::dlgCustomer& list, const QString& code) {
    platform::grid::GridControl& grid = *list.grdPage();
    const int col = grid.ColIndex(QStringLiteral("Code"));
    // A list without a code column fails the test on col at once and ends in the same failure as a
    // code that is not there.
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == code)
            return row;
    ADD_FAILURE() << "no list row " << code.toStdString();
    return -1;
}

// Services and private rooms cannot go into the bill with their item alone: a service needs a
// technician, a private room a real room and a way of billing. Each is asked for in a further
// window, so the scripts here are nested up to three deep, each queued just before the step that
// opens its window.
TEST_P(FrontDeskBoard, ServicesAndPrivateRoomsFromTheTreeTakeTheirTechnicianOrRoomFromAList) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    // A foot massage needs a technician; J01 is busy.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice, MtlType) "
                                      "Values ('S-001', '足疗', 1, '钟', 120, 1)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, GroupID, Unit, SalePrice, MtlType) "
                                      "Values ('T-001', '包间计时', 1, '小时', 50, 2)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Update YL_JS Set JSState='忙' Where Code='J01'"));
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());

    // Two billing methods to choose from.
    lists::gDicRateType = std::vector<lists::RateType>{{QStringLiteral("按小时"), 1}, {QStringLiteral("按半小时"), 2}};
    Choose(*board, QStringLiteral("101"));
    // Filled inside the script and checked after the click, like the other results declared here,
    // so these have to live outside the lambda.
    QStringList listed;
    QString rateAsked, serviceEnd;
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
        platform::tree::Node group = NodeOf(tree, QStringLiteral("01|办公用品"));
        ASSERT_FALSE(group.IsNothing());
        platform::tree::Node service;
        for (platform::tree::Node child = group.Child(); !child.IsNothing(); child = child.Next())
            if (child.Text().contains(QStringLiteral("足疗")))
                service = child;
        ASSERT_FALSE(service.IsNothing());
        tree.SetSelectedItem(service);
        // The technician list opens as a picker: a busy technician is refused,
        // a free one goes to the line.
        session->OnNextModal([&](QDialog& picker) {
            // The picker is a plain dialog around the list, so the list is looked up as its child
            // instead of casting the window.
            auto* list = picker.findChild<objlist::dlgCustomer*>();
            ASSERT_NE(list, nullptr) << picker.objectName().toStdString();
            platform::grid::GridControl& grid = *list->grdPage();
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                listed << grid.TextMatrix(row, grid.ColIndex(QStringLiteral("Code")));
            // The refusal comes up in a box while the double click is being handled, so its answer
            // has to be queued before the row is double-clicked.
            ui.AnswerMsgBox(platform::ui::vbOK);
            grid.SetRow(ListRowOf(*list, QStringLiteral("J01")));
            list->grdPage_DblClick();
            EXPECT_EQ(ui.Messages().back(), QStringLiteral("只有处于闲状态的技师才能够上钟！"));
            grid.SetRow(ListRowOf(*list, QStringLiteral("J02")));
            // The refusal left the list open, and the second double click, on a free technician,
            // hands the code to the line and ends the picking.
            list->grdPage_DblClick();
        });
        // The technician list opens from within this double click, so the line is complete as soon
        // as the call returns.
        emit tree.DblClick();
        const clsMtlPtr line = mdlMtl::LineOfRow(editor.grdPage(), RowOf(editor, "S-001"));
        ASSERT_NE(line, nullptr);
        // The line has two codes: Code is the service and CodeEx the technician who gives it.
        EXPECT_EQ(line->CodeEx, QStringLiteral("J02"));
        EXPECT_EQ(line->CusText2, QStringLiteral("2号技师"));
        EXPECT_EQ(line->Amount(), 1);
        // The guest leaves when the service ends: the remark names the
        // technician and the time of day (a line ending on a date alone ends
        // at midnight), the expected departure is the line's end.
        const auto stayCopy = editor.HotelMode()->Hotel();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^技师:J02预离:\\d\\d:\\d\\d$")).match(stayCopy->Remark).hasMatch())
            << stayCopy->Remark.toStdString();
        // The stay held by the editor takes over the end of the service. It is kept in serviceEnd,
        // because the database can be compared with it once the bill is saved.
        EXPECT_EQ(stayCopy->YDLKDate, line->XQDate);
        serviceEnd = line->XQDate;

        // A private room charged by the hour takes its room from the room
        // list: one that is not available is refused.
        platform::tree::Node privateRoom;
        for (platform::tree::Node child = group.Child(); !child.IsNothing(); child = child.Next())
            if (child.Text().contains(QStringLiteral("包间计时")))
                privateRoom = child;
        ASSERT_FALSE(privateRoom.IsNothing());
        tree.SetSelectedItem(privateRoom);
        session->OnNextModal([&](QDialog& picker) {
            auto* list = picker.findChild<objlist::dlgCustomer*>();
            ASSERT_NE(list, nullptr);
            platform::grid::GridControl& grid = *list->grdPage();
            // As with the busy technician, the answer to the refusal has to be there before the
            // double click on the occupied K03.
            ui.AnswerMsgBox(platform::ui::vbOK);
            grid.SetRow(ListRowOf(*list, QStringLiteral("K03")));
            list->grdPage_DblClick();
            EXPECT_EQ(ui.Messages().back(), QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"));
            grid.SetRow(ListRowOf(*list, QStringLiteral("K02")));
            // The room's billing method is asked for.
            session->OnNextModal([&](QDialog& box) {
                auto& input = dynamic_cast<dlgInput&>(box);
                rateAsked = input.windowTitle();
                // The method is chosen by its name; the number that belongs to it, 2, has to
                // arrive on the line below.
                input.cmbEdit->setCurrentIndex(input.cmbEdit->findText(QStringLiteral("按半小时")));
                input.cmdOK_Click();
            });
            list->grdPage_DblClick();
        });
        emit tree.DblClick();
        // The line is found under the room's code K02 and not under the item's T-001: the room
        // picked takes the item's place.
        const clsMtlPtr room = mdlMtl::LineOfRow(editor.grdPage(), RowOf(editor, "K02"));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->IsRoom, 1);
        EXPECT_EQ(room->MtlType, 2);
        EXPECT_EQ(room->name, QStringLiteral("房间费"));
        EXPECT_EQ(room->RateType, 2);
        // Picked again with the billing method cancelled: the line still
        // comes, with the method the item had.
        session->OnNextModal([&](QDialog& picker) {
            auto* list = picker.findChild<objlist::dlgCustomer*>();
            ASSERT_NE(list, nullptr);
            list->grdPage()->SetRow(ListRowOf(*list, QStringLiteral("K02")));
            session->OnNextModal([](QDialog& box) { dynamic_cast<dlgInput&>(box).cmdCancel_Click(); });
            list->grdPage_DblClick();
        });
        emit tree.DblClick();
        platform::grid::GridControl& lines = editor.grdPage();
        int second = -1;
        // K02 stands on two rows now, and RowOf gives the first. The search for the second starts
        // one row below it.
        for (int row = RowOf(editor, "K02") + 1; row < lines.Rows(); ++row)
            if (lines.TextMatrix(row, lines.ColIndex(QStringLiteral("CLCode"))) == QLatin1String("K02"))
                second = row;
        ASSERT_GT(second, 0);
        EXPECT_EQ(mdlMtl::LineOfRow(lines, second)->RateType, 0);
        // With no billing methods set up there is nothing to ask: an empty
        // choice box would be an unscripted window and fail the test.
        lists::gDicRateType.reset();
        session->OnNextModal([&](QDialog& picker) {
            auto* list = picker.findChild<objlist::dlgCustomer*>();
            ASSERT_NE(list, nullptr);
            list->grdPage()->SetRow(ListRowOf(*list, QStringLiteral("K02")));
            list->grdPage_DblClick();
        });
        emit tree.DblClick();
        int roomLines = 0;
        for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
            if (lines.TextMatrix(row, lines.ColIndex(QStringLiteral("CLCode"))) == QLatin1String("K02"))
                ++roomLines;
        // Three picks gave three lines. Unlike a technician who is busy, a room already in this
        // bill is not refused a second time.
        EXPECT_EQ(roomLines, 3);
        editor.tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    Click(*board, QStringLiteral("cmd1164"));
    // Cleared once more outside the script, since a failed assertion could end that before it
    // comes to its own reset. The list of billing methods is shared by the whole program.
    lists::gDicRateType.reset();
    EXPECT_EQ(rateAsked, QStringLiteral("请选择计费方法"));
    // The expected departure is the stay's once the consumption is saved.
    ASSERT_FALSE(serviceEnd.isEmpty());
    // The first ten characters are the date. The time of day is left out of the comparison.
    EXPECT_EQ(Value(QStringLiteral("Select YDLKDate From Hotel_BKKD Where BillCode='%1'").arg(stay)).left(10),
              serviceEnd.left(10));
    EXPECT_TRUE(Value(QStringLiteral("Select Remark From Hotel_BKKD Where BillCode='%1'").arg(stay))
                    .startsWith(QStringLiteral("技师:J02预离:")));
    // The busy J01 is in the list as well: the state is tested when a technician is picked and
    // does not shorten the list.
    EXPECT_EQ(listed, (QStringList{"J01", "J02", "J03", "J04", "J05"}));
    EXPECT_EQ(Value(QStringLiteral("Select CodeEx From Hotel_XFMX Where BillCode='%1' And CLCode='S-001'").arg(stay)),
              QStringLiteral("J02"));
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "") << ui.Messages().join('|').toStdString();
}

// The designer is opened from the left grid's menu at the checkout, changes the caption of one
// column, and the change has to show in the grid behind it while the checkout is still open.
TEST_P(FrontDeskBoard, TheLeftGridsMenuOpensItsColumnDesigner) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    Choose(*board, QStringLiteral("108"));
    QStringList menu;
    long designed = 0;
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        // There must be a row below the fixed ones, since the menu is opened on the first of them.
        ASSERT_GT(left.Rows(), left.FixedRows());
        menu = RightClick(left, left.FixedRows(), QStringLiteral("显示隐藏列"));
        // The script shows the editor without a modal loop: the designer comes modeless.
        auto* designer = MainWindowSession::OpenWindowOf<dlgGridSet>(QStringLiteral("dlgGridSet"));
        ASSERT_NE(designer, nullptr) << MainWindowSession::OpenWindowNames().join(',').toStdString();
        // Notes which grid the designer was opened for. The number is compared at the end, as the
        // lines in the same window have a layout of their own.
        designed = designer->mlngGridTypeOpen;
        // A caption changed there is the left grid's at once.
        platform::grid::GridControl& columns = *designer->grdCols;
        // The designer lists one column of the grid in each of its rows. The row is found by the
        // column's key, because the caption is what gets changed.
        for (int row = columns.FixedRows(); row < columns.Rows(); ++row)
            if (columns.TextMatrix(row, columns.ColIndex(QStringLiteral("Key"))) == QLatin1String("BillCode")) {
                columns.Select(row, columns.ColIndex(QStringLiteral("Caption")));
                columns.EditCell();
                columns.SetEditText(QStringLiteral("账单号"));
                columns.FinishEditing();
            }
        designer->tbrTop_ButtonClick(QStringLiteral("OK"));
        EXPECT_EQ(left.TextMatrix(0, left.ColIndex(QStringLiteral("BillCode"))), QStringLiteral("账单号"));
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1166"));
    EXPECT_EQ(menu, QStringList{QStringLiteral("显示隐藏列")});
    EXPECT_EQ(designed, 2163);
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// The checkout's settlement pane stands beside the header at its width; the
// left pane beside the lines keeps the width the user left it at, per
// operation; a consumption entry has no settlement pane.
TEST_P(FrontDeskBoard, TheSettlementPaneStandsBesideTheHeaderAndTheLeftPaneKeepsItsWidth) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    // Sizes of a splitter's panes, looked up by its object name. An unknown name gives an empty
    // list, so the checks on the sizes fail instead of reading a pane that is not there.
    const auto paneSizes = [](QDialog& dialog, const char* name) {
        auto* splitter = dialog.findChild<QSplitter*>(QString::fromLatin1(name));
        return splitter ? splitter->sizes() : QList<int>{};
    };
    QList<int> top;
    int settlementWidth = 0;
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([&](QDialog& dialog) {
        dlgOrder& editor = Editor(dialog);
        dialog.show(); // the panes are laid out as the window shows
        top = paneSizes(dialog, "elcTop");
        // The width expected is the larger of 1800 twips in pixels and the least width the pane's
        // contents need, as a layout does not squeeze a pane below its minimum.
        settlementWidth = std::max(core::TwipsToPixels(1800), editor.HotelUI().frameFkType->minimumSizeHint().width());
        auto* bottom = dialog.findChild<QSplitter*>(QStringLiteral("elcBottom"));
        ASSERT_NE(bottom, nullptr);
        const QList<int> sizes = bottom->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // 300 for the left pane and the remainder for the lines. The sum stays as it was, because
        // QSplitter shares out any difference among the panes and the left one would not end up at
        // 300.
        bottom->setSizes({300, sizes.at(0) + sizes.at(1) - 300});
        // Closing the window is the moment at which the width has to be remembered; nothing was
        // saved in the bill.
        dialog.close();
    });
    Click(*board, QStringLiteral("cmd1166"));
    ASSERT_EQ(top.size(), 2) << "the header and the settlement pane";
    EXPECT_EQ(top.at(1), settlementWidth);

    QList<int> bottomAgain;
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([&](QDialog& dialog) {
        dialog.show();
        bottomAgain = paneSizes(dialog, "elcBottom");
        dialog.close();
    });
    Click(*board, QStringLiteral("cmd1166"));
    // The second opening belongs to the same operation, the checkout, so it has to find the width
    // that was left there.
    EXPECT_EQ(bottomAgain.value(0), 300);

    QList<int> consumptionTop;
    Choose(*board, QStringLiteral("108"));
    session->OnNextModal([&](QDialog& dialog) {
        dialog.show();
        consumptionTop = paneSizes(dialog, "elcTop");
        dialog.reject();
    });
    Click(*board, QStringLiteral("cmd1164"));
    // The splitter still has its second pane, collapsed to 0. The default of -1 would show that
    // there is no second pane at all, which would be another failure.
    EXPECT_EQ(consumptionTop.value(1, -1), 0) << "no settlement pane";
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// Saving consumption again tests only the lines not stored yet against the
// default warehouse: a stored beer the stock no longer covers does not stop
// the next save, a new one does.
TEST_P(FrontDeskBoard, OnlyNewConsumptionIsTestedAgainstTheStock) {
    ASSERT_TRUE(Started());
    frmHotel* board = OpenBoard(21);
    ASSERT_NE(board, nullptr);
    auto& ui = session->Ui();
    OpenRoom(*board, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("0"));
    const QString stay = Value("Select BillCode From Hotel Where Code='101'");
    ASSERT_FALSE(stay.isEmpty());
    Choose(*board, QStringLiteral("101"));
    session->OnNextModal([](QDialog& dialog) { AddConsumption(dialog, {{QStringLiteral("C2103"), QStringLiteral("3")}}); });
    Click(*board, QStringLiteral("cmd1164"));
    const QString beers =
        QStringLiteral("Select Sum(Amount) From Hotel_XFMX Where BillCode='%1' And CLCode='C2103'").arg(stay);
    // The starting point: three beers stored while the stock was not yet tested, which OpenBoard
    // had switched off.
    ASSERT_EQ(Value(beers), QStringLiteral("3"));

    // From now on stock may not go below zero, and there is no beer in stock.
    startup::gAllowZeroKC = 0;
    struct Case {
        const char* added;
        bool saved;
    };
    // The first round saves the stay again with nothing new and must go through although the
    // stored beers are not covered. The second types one more beer and must be refused.
    for (const Case& c : {Case{nullptr, true}, Case{"1", false}}) {
        const qsizetype shownBefore = ui.Messages().size();
        Choose(*board, QStringLiteral("101"));
        session->OnNextModal([&](QDialog& dialog) {
            std::vector<std::pair<QString, QString>> goods;
            if (c.added)
                goods.emplace_back(QStringLiteral("C2103"), QString::fromLatin1(c.added));
            // The window is shown by hand, because the test after the OK asks whether it is still
            // visible; a window that was not shown would look closed in either case.
            dialog.show();
            AddConsumption(dialog, goods);
            if (dialog.isVisible())
                dialog.reject();
        });
        Click(*board, QStringLiteral("cmd1164"));
        // Just the messages of this round count, so the list is cut at the number noted before it.
        const QString shown = ui.Messages().mid(shownBefore).join('|');
        EXPECT_EQ(!shown.contains(QStringLiteral("将出现负库存")), c.saved)
            << (c.added ? "a new beer" : "nothing new") << ": " << shown.toStdString();
        EXPECT_EQ(Value(beers), QStringLiteral("3")) << "a refused beer is not stored";
    }
    // The setting is shared by the whole program and goes back to the value that OpenBoard gives
    // it.
    startup::gAllowZeroKC = 1;
}

// Runs each test of the suite once on both database engines. Rows without an Order By can come in
// a different order on each of them, so a query that is compared as a list has to sort, or the
// test sorts the result.
QV_ON_BOTH_ENGINES(Engines, FrontDeskBoard);

} // namespace
