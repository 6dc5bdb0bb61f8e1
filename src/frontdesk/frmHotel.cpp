/*
 * Shows the front desk's resources as coloured tiles and runs commands on the current one.
 * LoadMainRs reads the resource table into room objects, adds the stay data of open bills, and
 * ShowRooms turns them into tiles that each carry a shared pointer to their room. Toolbar buttons,
 * the context menu and double clicks lead to WinCmdMsg, which checks the room's state against the
 * command table, runs the operation and loads the board again. Kitchen printing, returns and gifts
 * go past that table and check for an open bill through OpenRoomSelected. Every load replaces the
 * room objects, so a selection is carried over by code and not by pointer.
 */
#include "frmHotel.h"

#include "PlainNames.h"
#include "TileLines.h"
#include "core/BoundQueries.h"
#include "core/ErrorLog.h"
#include "mdlHotel.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QColor>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

using shell::Command;

namespace {

// One row serves both the toolbar, which takes its id and caption, and WinCmdMsg, which checks the
// states and quotes the caption when it refuses.
struct HotelCommand {
    long id;
    const char* caption;
    // The states the resource must be in; empty: any.
    std::vector<long> states;
};

// The list is built on the first call and lives until the program ends, so the pointers CommandOf
// hands out stay valid.
const std::vector<HotelCommand>& Commands()
{
    static const std::vector<HotelCommand> commands{
        {Id(Command::CheckIn), "宾客开单", {0, 2}},
        {Id(Command::Reserve), "宾客预定", {0}},
        {Id(Command::AddConsumption), "增加消费", {1}},
        {Id(Command::Deposit), "续退押金", {1}},
        {Id(Command::CheckOut), "宾客结账", {1}},
        {Id(Command::MergeBills), "合并账单", {1}},
        {Id(Command::SplitBill), "拆分账单", {1}},
        {Id(Command::RoomState), "房态更改", {0, 3, 4, 5, 6}},
        {Id(Command::ChangeRoom), "更换房间", {1}},
        {Id(Command::EditGuest), "更改宾客登记信息", {1}},
        {Id(Command::Takeaway), "快餐外卖", {}},
        {Id(Command::Expenses), "费用开支", {}},
    };
    return commands;
}

const HotelCommand* CommandOf(long id)
{
    for (const auto& command : Commands())
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

frmHotel::frmHotel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHotel"));
    setWindowTitle(QStringLiteral("前台管理"));
    auto* layout = new QVBoxLayout(this);
    tbrHotel = new QToolBar(this);
    tbrHotel->setObjectName(QStringLiteral("tbrHotel"));
    for (const auto& command : Commands()) {
        QAction* action = tbrHotel->addAction(QString::fromUtf8(command.caption));
        // The id makes the object name: id 1162 would give cmd1162.
        action->setObjectName(QStringLiteral("cmd%1").arg(command.id));
        const long id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { WinCmdMsg(id); });
    }
    // These last four actions are not in the command table, so WinCmdMsg neither checks nor runs
    // them.
    QAction* kitchen = tbrHotel->addAction(QStringLiteral("打印厨房单"));
    kitchen->setObjectName(QStringLiteral("cmdPrintKitchen"));
    connect(kitchen, &QAction::triggered, this, [this] { cmdPrintKitchen_Click(); });
    QAction* giveBack = tbrHotel->addAction(QStringLiteral("消费退单"));
    giveBack->setObjectName(QStringLiteral("cmdReturn"));
    connect(giveBack, &QAction::triggered, this, [this] { cmdReturn_Click(); });
    QAction* gift = tbrHotel->addAction(QStringLiteral("消费赠单"));
    gift->setObjectName(QStringLiteral("cmdGift"));
    connect(gift, &QAction::triggered, this, [this] { cmdGift_Click(); });
    QAction* refresh = tbrHotel->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(refresh, &QAction::triggered, this, [this] { LoadMainRs(mSoftID); });
    lstRoom = new QListWidget(this);
    lstRoom->setObjectName(QStringLiteral("lstRoom"));
    lstRoom->setViewMode(QListView::IconMode);
    lstRoom->setResizeMode(QListView::Adjust);
    lstRoom->setGridSize(QSize(120, 96));
    lstRoom->setMovement(QListView::Static);
    // The list does not take ownership of a delegate; passing it as the parent is what gets the
    // delegate deleted.
    lstRoom->setItemDelegate(new frontdesk::TileLinesDelegate(lstRoom));
    lstRoom->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstRoom, &QListWidget::itemDoubleClicked, this, &frmHotel::lstRoom_DblClick);
    // The menu borrows the toolbar's actions without owning them, so both offer the same commands
    // and the actions survive the menu. The position arrives in viewport coordinates, hence the
    // mapping through the viewport.
    connect(lstRoom, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        for (QAction* action : tbrHotel->actions())
            menu.addAction(action);
        menu.exec(lstRoom->viewport()->mapToGlobal(at));
    });
    layout->addWidget(tbrHotel);
    layout->addWidget(lstRoom);
}

// State 6 and any number without a case of its own share the last colour.
QColor frmHotel::StateColor(long state)
{
    switch (state) {
    case 0:
        return QColor(0xC8, 0xF0, 0xC8); // available: green
    case 1:
        return QColor(0xF8, 0xB4, 0xB4); // bill open: red
    case 2:
        return QColor(0xFF, 0xE4, 0x9C); // booked: yellow
    case 3:
        return QColor(0xB4, 0xD8, 0xF8); // cleaning: blue
    case 4:
        return QColor(0xD0, 0xD0, 0xD0); // repair: grey
    case 5:
        return QColor(0xE0, 0xC8, 0xF0); // held: violet
    default:
        return QColor(0xA0, 0xA0, 0xA0); // out of use
    }
}

// Works in two passes: first every resource row becomes a room, then each open room is completed
// from its stay row. The edition is remembered first, because refreshing and reloading pass
// mSoftID back in.
bool frmHotel::LoadMainRs(long softID)
{
    mSoftID = softID;
    mResTable = frontdesk::ResourceTable(softID, false);
    mRooms.clear();
    try {
        // A table name cannot be a bound parameter, so it is put into the text; the codes in the
        // stay query below are bound.
        const auto rs = core::BoundRows(frontdesk::AccountSet(),
                                        QStringLiteral("Select * From %1 Order By Code").arg(mResTable));
        for (; !rs->Eof(); rs->MoveNext()) {
            auto room = std::make_shared<clsHotel>();
            room->Serial(true, rs.get());
            // Edition 21 sets the flag whatever the row says, and does so before the price is
            // worked out.
            room->IsHotel = softID == 21 ? 1 : room->IsHotel;
            room->UpdatePrice();
            mRooms.push_back(room);
        }
        // The money of an open bill is that of its stay, and so is the
        // discount its new consumption is charged at.
        for (const auto& room : mRooms)
            if (room->State == 1 && !room->BillCode.isEmpty()) {
                const auto stay = core::BoundRows(
                    frontdesk::AccountSet(),
                    QStringLiteral("Select Customer, BeginDate, YJMoney, TotalPrice, TotalSumHK, HourJF, Agio From Hotel_BKKD "
                                   "Where BillCode=? And Code=?"),
                    {room->BillCode, room->Code});
                // Without a stay row the room keeps the values of its resource row.
                if (!stay->Eof())
                    room->Serial(true, stay.get());
            }
    } catch (...) {
        // The old rooms are gone by now, so the board shows those read before the failure, and
        // false tells the caller that the load is not complete.
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRs"));
        ShowRooms();
        return false;
    }
    ShowRooms();
    return true;
}

// The code is noted before loading, since the load puts new objects in place of the old ones.
void frmHotel::Reload() {
    const clsHotelPtr room = SelectedRoom();
    const QString code = room ? room->Code : QString();
    LoadMainRs(mSoftID);
    SelectCode(code);
}

void frmHotel::ShowRooms()
{
    // The old tiles still hold their rooms even after mRooms was refilled, so the selected code
    // can be read here, but no longer after clear().
    const QString selected = SelectedRoom() ? SelectedRoom()->Code : QString();
    lstRoom->clear();
    for (const auto& room : mRooms) {
        auto* item = new QListWidgetItem(room->GetCellText(1), lstRoom);
        item->setBackground(StateColor(room->State));
        item->setToolTip(frontdesk::ShownLines(room->GetDetailText(mSoftID)));
        // The tile shares ownership of its room, which is how the handlers get from an item back
        // to its object.
        item->setData(Qt::UserRole, QVariant::fromValue(room));
        item->setTextAlignment(Qt::AlignCenter);
        if (room->Code == selected)
            lstRoom->setCurrentItem(item);
    }
}

clsHotelPtr frmHotel::SelectedRoom() const
{
    const QListWidgetItem* item = lstRoom ? lstRoom->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).value<clsHotelPtr>() : nullptr;
}

// The comparison is exact and the first match wins; without a match the current tile stays as it
// is.
bool frmHotel::SelectCode(const QString& code)
{
    for (int i = 0; i < lstRoom->count(); ++i)
        if (lstRoom->item(i)->data(Qt::UserRole).value<clsHotelPtr>()->Code == code) {
            lstRoom->setCurrentRow(i);
            return true;
        }
    return false;
}

void frmHotel::lstRoom_DblClick(QListWidgetItem* item)
{
    const auto room = item ? item->data(Qt::UserRole).value<clsHotelPtr>() : nullptr;
    if (!room)
        return;
    // WinCmdMsg works on the current tile, so the clicked one has to become current first.
    lstRoom->setCurrentItem(item);
    // Any state but 1 is sent as a check-in, and WinCmdMsg sorts out the rest: states 0 and 2 go
    // on, while state 4 gets the message that the command does not fit.
    WinCmdMsg(room->State == 1 ? Id(Command::AddConsumption) : Id(Command::CheckIn));
}

bool frmHotel::WinCmdMsg(long cmdID)
{
    // An unknown id returns false without a message.
    const HotelCommand* command = CommandOf(cmdID);
    if (!command)
        return false;
    clsHotelPtr room = SelectedRoom();
    // A command with an empty state list skips both checks and may go on with a null room, which
    // OpenEditor replaces with an empty one.
    if (!command->states.empty()) {
        if (!room) {
            platform::ui::MsgBox(QStringLiteral("请先选择一个资源！"), platform::ui::vbExclamation);
            return false;
        }
        // For example, 宾客结账 lists state 1 alone, so a room in state 0 is refused with its code,
        // state name and the caption.
        if (std::find(command->states.begin(), command->states.end(), room->State) == command->states.end()) {
            platform::ui::MsgBox(QStringLiteral("[%1]当前的状态是[%2]，不能%3！")
                                     .arg(room->Code, room->GetStrState(), QString::fromUtf8(command->caption)),
                                 platform::ui::vbExclamation);
            return false;
        }
    }
    bool done = false;
    switch (cmdID) {
    case Id(Command::CheckIn):
    case Id(Command::Reserve):
    case Id(Command::AddConsumption):
    case Id(Command::Deposit):
    case Id(Command::SplitBill):
    case Id(Command::ChangeRoom):
    case Id(Command::EditGuest):
    case Id(Command::Takeaway):
    case Id(Command::Expenses):
        done = OpenEditor(room, cmdID);
        break;
    case Id(Command::CheckOut):
        done = CheckOut(room);
        break;
    case Id(Command::MergeBills):
        done = MergeBills(room);
        break;

    case Id(Command::RoomState):
        done = ChangeRoomState(room);
        break;

    default:
        return false;
    }
    // The board is loaded again even when the operation was cancelled or failed, so the tiles show
    // what is stored now. The local pointer keeps the old room alive until its code has been used.
    const QString code = room ? room->Code : QString();
    LoadMainRs(mSoftID);
    SelectCode(code);
    return done;
}

// Both conditions are needed, because the callers look up consumption by bill code. The user is
// told here, so a caller just stops on null.
clsHotelPtr frmHotel::OpenRoomSelected()
{
    const clsHotelPtr room = SelectedRoom();
    if (!room || room->State != 1 || room->BillCode.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("请选择一个已开单的房间！"), platform::ui::vbExclamation);
        return nullptr;
    }
    return room;
}

bool frmHotel::cmdPrintKitchen_Click()
{
    const clsHotelPtr room = OpenRoomSelected();
    return room && PrintKitchen(room);
}

bool frmHotel::cmdReturn_Click() { return ChangeLine(false); }

bool frmHotel::cmdGift_Click() { return ChangeLine(true); }
