#pragma once

// The bill editor's own command ids: the keys of its table, the OK of the
// front desk's check-out, and the entries of its grids' pop-up menus. They
// are the editor's alone (several reuse a number the main window gives
// another command), so they never reach the main window's table; the rights
// the editor checks are those of the bill's command (shell::Command).
namespace billeditor {

enum class BillCommand : long {
    Ok = 1,                  // F5, F7, F8: the toolbar's OK
    Save = 2,                // F9
    PrintAfterSave = 3,      // F10
    GiftLine = 4,            // 消费赠单
    FocusCode = 5,           // F3: the code input
    FocusQuantity = 6,       // F4: the quantity input
    Close = 7,               // Esc
    PrintPreview = 8,        // Ctrl+P
    LeftGridColumns = 10,    // the front desk's left grid: 显示隐藏列
    AddSettlementLine = 11,  // 增加 of a settlement grid; on goods lines, the return (退单)
    DeleteSettlementLine = 12, // 删除 of a settlement grid
    FindRelatedBill = 13,    // 查找 of a settlement grid
    ExpandBom = 14,          // 展开物料清单(BOM)
    MakeUniqueCodes = 15,    // 自动生成唯一码
    Discount = 20,           // 打折
    MoveLineUp = 31,         // 上移
    MoveLineDown = 32,       // 下移
    AutoCount = 33,          // 自动盘点
    CountCurrentStock = 34,  // 计算当前库存
    ShowGoodsPicture = 36,   // 查看商品图片
    ShowAllGoodsPictures = 37, // 查看全部商品图片
    SortByCode = 38,         // 按照编码重新排序
    ToggleTiming = 1057,     // 停止计时 / 重新计时
    AddLine = 1060,          // 增加
    BatchChangeLines = 1061, // 批量修改
    DeleteLine = 1062,       // 删除
    CheckOut = 1166,         // the check-out's OK
    EditApproval = 1125,     // 修改 of the approval grid
    DeleteDetailRows = 1126, // 删除 of the detail grid
    DetailColumns = 1127,    // 显示隐藏列 of the detail and approval grids
    ChangeQuantity = 1202,   // 修改数量 of a timed line
    LineColumns = 1261,      // 显示隐藏列 of the lines
    FindGoods = 1262,        // 查找 of the goods lines
};

constexpr long Id(BillCommand command) { return static_cast<long>(command); }

} // namespace billeditor
