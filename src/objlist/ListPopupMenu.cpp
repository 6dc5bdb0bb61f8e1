/*
 * Builds the window's context menus and runs the command picked from them. PopupMenuItems chooses
 * the items for a menu kind from the window's state and the product number, as plain data without
 * any Qt menu. ShowPopupMenu has AddItems turn that data into a QMenu, each entry carrying its
 * command id, shows it at the mouse pointer and passes the picked id to WinCmdMsg. The main grid's
 * menu is joined from a head that depends on the product number and a tail that depends mostly on
 * the table and grid type.
 */
#include "ListPopupMenu.h"
#include "windows/CommandIds.h"

#include "dlgCustomer.h"
#include "ListCommandIds.h"
#include "ListState.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

#include <QCursor>
#include <QMenu>

// The menus are built when asked for, by kind; which items a mode allows is
// decided by the command update when the menu shows (refused items stay in
// the menu, greyed).
namespace objlist {

using shell::Command;
using shell::Id;

namespace {

using Items = std::vector<PopupItem>;

// The caption's bytes are read as UTF-8, so this source has to be saved and compiled as UTF-8. The
// two overloads below bring both command enums to one number, which lets their items stand side by
// side in a menu. A true group asks for a separator above the item.
PopupItem Item(const char* caption, long id, bool group = false) { return {QString::fromUtf8(caption), id, group, {}}; }
PopupItem Item(const char* caption, Command id, bool group = false) { return Item(caption, Id(id), group); }
PopupItem Item(const char* caption, ListCommand id, bool group = false) { return Item(caption, Id(id), group); }

PopupItem CheckData(bool full) {
    // The parent carries an id too, which AddItems uses to grey the whole submenu.
    PopupItem menu = Item("检查数据", Command::CheckRecords);
    menu.items = {Item("编码相同", Command::CheckA), Item("名称相同", Command::CheckB)};
    if (full)
        menu.items.insert(menu.items.end(), {Item("手机相同", Command::CheckC), Item("邮件相同", Command::CheckD),
                                             Item("公司相同", Command::CheckE)});
    return menu;
}

// Gives the first part of the main grid's menu; MainGridTail's items follow it whatever the
// number.
Items MainGridHead(const ListState& s, long softID) {
    // Any nonzero showTree offers the child-record item, but just in the branches for 4, 82 and
    // the default.
    const bool tree = s.showTree != 0;
    switch (softID) {
    // No head, so the menu starts with the tail's items.
    case 0: return {};
    case 2:
    case 2082:
        return {Item("增加", Command::AddRecord, true),
                Item("复制增加", Command::AddSimilarRecord),
                Item("删除", Command::DeleteRecord, true),
                Item("删除名称为空的记录", Command::DeleteEmptyRecords),
                Item("自定义排列顺序", Command::SortSettings),
                Item("提醒显示", Command::ShowReminders),
                Item("重新编码", Command::ReCode),
                Item("发送Email", Command::EmailRecords),
                Item("显示隐藏列", Command::RecordColumns, true),
                Item("显示隐藏属性", Command::RecordProperties)};
    // The card commands come first here, and the check submenu has all five comparisons.
    case 3:
        return {Item("会员卡挂失", ListCommand::ReportCardLost), Item("取消挂失", ListCommand::CancelCardLost),
                Item("会员卡换卡", ListCommand::ChangeCard),
                Item("增加", Command::AddRecord, true), Item("复制增加", Command::AddSimilarRecord),
                Item("删除", Command::DeleteRecord), Item("自定义排列顺序", Command::SortSettings), CheckData(true),
                Item("提醒显示", Command::ShowReminders), Item("重新编码", Command::ReCode, true),
                Item("给选定用户发送Email", Command::EmailRecords, true),
                Item("显示隐藏列", Command::RecordColumns, true), Item("显示隐藏属性", Command::RecordProperties)};
    case 4:
    case 82: {
        // Built in parts so that the child-record item lands directly after the two add items,
        // above the separator that opens the delete group.
        Items items{Item("增加", Command::AddRecord, true), Item("复制增加", Command::AddSimilarRecord)};
        if (tree)
            items.push_back(Item("增加子合同", ListCommand::AddChildRecord));
        items.insert(items.end(),
                     {Item("删除", Command::DeleteRecord, true),
                      Item("删除名称为空的记录", Command::DeleteEmptyRecords),
                      Item("自定义排列顺序", Command::SortSettings), Item("显示隐藏列", Command::RecordColumns, true),
                      Item("显示隐藏属性", Command::RecordProperties),
                      Item("发送通知信息", ListCommand::SendNotice, true)});
        return items;
    }
    case 5:
    case 6:
    case 35:
    case 36:
    case 38:
    case 89:
    case 95: {
        // CheckData(false) leaves the submenu with the code and name comparisons.
        Items items{Item("新增资产", Command::AddRecord, true), Item("复制增加", Command::AddSimilarRecord),
                    Item("删除", Command::DeleteRecord), Item("自定义排列顺序", Command::SortSettings),
                    CheckData(false), Item("资产清理", Command::ClearAssets), Item("重新编码", Command::ReCode),
                    Item("显示隐藏列", Command::RecordColumns, true), Item("显示隐藏属性", Command::RecordProperties),
                    Item("查看折旧信息", ListCommand::ShowDepreciation),
                    Item("资产拆分", ListCommand::SplitAsset),
                    Item("自动报废", ListCommand::AutoScrap, true)};
        // Rent is computed where assets are lent: the rental edition's lists.
        if (core::gSoftID == 89)
            items.push_back(Item("自动计算日租金", ListCommand::AutoDailyRent, true));
        return items;
    }
    // Every number without a branch of its own gets this head.
    default: {
        Items items{Item("增加", Command::AddRecord, true), Item("复制增加", Command::AddSimilarRecord)};
        if (tree)
            items.push_back(Item("增加子节点", ListCommand::AddChildRecord));
        items.insert(
            items.end(),
            {Item("删除", Command::DeleteRecord, true), Item("删除名称为空的记录", Command::DeleteEmptyRecords),
             Item("自定义排列顺序", Command::SortSettings), Item("提醒显示", Command::ShowReminders),
             Item("重新编码", Command::ReCode), Item("发送Email", Command::EmailRecords),
             Item("显示隐藏列", Command::RecordColumns, true), Item("显示隐藏属性", Command::RecordProperties)});
        return items;
    }
    }
}

// Tests core::gSoftID and not the softID given to PopupMenuItems, so passing another number there
// does not change these items.
Items MainGridTail(const ListState& s) {
    Items items;
    if (core::gSoftID != 38)
        items.push_back(Item("生成拼音码", Command::MakePinyinCodes));
    items.insert(items.end(), {Item("导出选定字段", ListCommand::ExportColumn),
                               Item("按照当前排序生产新序号", ListCommand::RenumberInOrder),
                               Item("查找编码相同", ListCommand::FindSameCode, true),
                               Item("查找条形码相同", ListCommand::FindSameBarCode),
                               Item("查找名称相同", ListCommand::FindSameName)});
    // Lowered once so the comparisons ignore letter case; a table name added below must be written
    // in lower case.
    const QString table = s.tableName.toLower();
    if (table == QLatin1String("rs_employee") || table == QLatin1String("ht_zwb"))
        items.push_back(Item("自动计算", ListCommand::ForcedRecalculation, true));
    items.push_back(Item("批量修改", ListCommand::BatchChange, true));
    // The grid may not exist yet, hence the null test. Column 0 holds the row numbers and a
    // missing column gives a negative index, so a usable FilePath column lies above 0.
    if (s.grdPage && s.grdPage->ColIndex(QStringLiteral("FilePath")) > 0)
        items.push_back(Item("查看附件", ListCommand::OpenRowFile, true));
    if (s.gridType == 5101 && core::gSoftID == 95)
        items.push_back(Item("自动生成附属设备", ListCommand::BuildAssetDetails, true));
    if (s.gridType == 5121 && s.showTree == 1)
        items.push_back(Item("增加子节点", ListCommand::AddChildRecord));
    // Same command as for grid type 5101 above, under another caption. The grid types exclude each
    // other, so one menu cannot show both.
    if (s.gridType == 5301)
        items.push_back(Item("自动生成资产明细", ListCommand::BuildAssetDetails, true));
    return items;
}

Items PropertyGridItems(const ListState& s) {
    Items items{Item("增加", Command::PropAdd), Item("删除", Command::PropDelete), Item("查看", Command::PropFind),
                Item("导出", Command::PropExport, true), Item("显示隐藏列", Command::PropColumns, true),
                Item("设置自定义排列顺序", ListCommand::PropSortSettings, true)};
    // Without a current property page the table is empty and the grid type 0. None of the
    // conditions below then holds, and the menu keeps its six fixed items.
    const QString table = s.prop.curProp ? s.prop.curProp->TableName : QString();
    const long gridType = s.prop.curProp ? s.prop.curProp->GridType : 0;
    if (table.compare(QLatin1String("ht_sfjh"), Qt::CaseInsensitive) == 0)
        items.push_back(Item("自动生成收付款计划", ListCommand::BuildPaymentPlan));
    if (gridType == 6005)
        items.push_back(Item("拷贝属性到选定主表内容", ListCommand::CopyPropsToSelected));
    if (gridType == 6021 || gridType == 6025)
        items.push_back(Item("执行此计划", ListCommand::ExecutePlan, true));
    return items;
}

// Calls itself for nested items, so submenus may go to any depth. Whether an item is enabled is
// asked of the window while the menu is being filled, and ShowPopupMenu fills a new one at each
// call, so the state is current.
void AddItems(QMenu& menu, const Items& items, const dlgCustomer& window) {
    for (const PopupItem& item : items) {
        // An item that opens a group gets no line when it comes first: "增加" is marked as a group
        // but starts several heads. In a submenu the test looks at that submenu, not at its
        // parent.
        if (item.group && !menu.isEmpty())
            menu.addSeparator();
        if (!item.items.empty()) {
            QMenu* sub = menu.addMenu(item.caption);
            // A submenu's entry is an action owned by the submenu, so id and enabled state are set
            // through menuAction. Disabling it keeps the submenu from opening, whatever its items
            // allow.
            sub->menuAction()->setData(qlonglong(item.id));
            sub->menuAction()->setEnabled(window.CommandEnabled(item.id));
            AddItems(*sub, item.items, window);
            // Keeps the parent from being added a second time as a plain item.
            continue;
        }
        QAction* action = menu.addAction(item.caption);
        // Stored as a 64-bit integer, the type ShowPopupMenu reads it back with.
        action->setData(qlonglong(item.id));
        action->setEnabled(window.CommandEnabled(item.id));
    }
}

} // namespace

// The modifiers are compared as a whole, so Shift+F10 matches while Shift+Ctrl+F10 does not.
bool IsMenuKey(int keyCode, int shift) {
    constexpr int kF10 = 121;
    return keyCode == kF10 && shift == platform::grid::ShiftMask;
}

// Reads the state without changing it. A kind without a case, such as 3 or 4, gives an empty list,
// and ShowPopupMenu then shows nothing.
std::vector<PopupItem> PopupMenuItems(const ListState& s, long softID, long iType) {
    switch (iType) {
    case 0:
        return {Item("增加分组", Command::AddGroup),
                Item("增加子分组", Command::AddSubGroup),
                Item("删除分组", Command::DeleteGroup),
                Item("重命名分组", Command::RenameGroup),
                Item("分组上移", Command::MoveGroupUp, true),
                Item("分组下移", Command::MoveGroupDown),
                Item("查看权限设置", Command::GroupRights, true)};
    case 1: {
        Items items = MainGridHead(s, softID);
        const Items tail = MainGridTail(s);
        items.insert(items.end(), tail.begin(), tail.end());
        return items;
    }
    case 2: return PropertyGridItems(s);
    case 5: return {Item("选择插入", Command::InsertRecord), Item("显示隐藏列", Command::RecordColumns)};
    case 6: return {Item("属性页显示设置", Command::PropTabs)};
    case 7:
        return {Item("重命名文件", Command::PropEdit), Item("设置为缺省照片", ListCommand::SetDefaultPicture, true)};
    case 8: return {Item("导航显示设置", Command::NavigationSettings)};
    // Bears the same caption as the column items of other kinds but sends its own command, since
    // each grid's columns are handled separately.
    case 9: return {Item("显示隐藏列", ListCommand::PropRowsExColumns)};
    // Shares the add, delete, find and export commands with kind 2, yet takes nothing from the
    // current property page.
    case 10:
        return {Item("增加", Command::PropAdd), Item("删除", Command::PropDelete), Item("查看", Command::PropFind),
                Item("导出", Command::PropExport, true),
                Item("显示隐藏列", ListCommand::PicturesColumns, true),
                Item("设置为缺省打印照片", ListCommand::SetDefaultPrintPicture, true)};
    default: return {};
    }
}

void dlgCustomer::ShowPopupMenu(long iType) {
    try {
        // Lives on the stack, so the menu and its actions are gone when the call ends; the picked
        // action may be used no later than that.
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Popup"));
        AddItems(menu, PopupMenuItems(*d, SoftID(), iType), *this);
        if (menu.isEmpty())
            return;
        // The call waits until the menu closes and gives null when the user dismisses it. The data
        // test also passes over an action that carries no command id.
        if (QAction* picked = menu.exec(QCursor::pos()); picked && picked->data().isValid())
            WinCmdMsg(static_cast<long>(picked->data().toLongLong()));
    } catch (...) {
        // Covers the picked command as well as the building of the menu. Exceptions have to stop
        // here, because Qt does not support them passing through its event loop.
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

} // namespace objlist
