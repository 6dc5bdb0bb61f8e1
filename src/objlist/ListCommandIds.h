#pragma once

// The list window's own command ids: the entries of its pop-up menus, the F3
// key, and the ids the main window or a calling window sends it that have no
// command of the main window's behind them. They are the window's alone
// (1044 and 1154 are other commands on the main window), so they never reach
// the main window's table; the commands it shares with the main window are
// shell::Command.
namespace objlist {

enum class ListCommand : long {
    PropRowsExColumns = -3,        // 显示隐藏列 of the second property grid
    BatchChange = -2,              // 批量修改
    BuildPaymentPlan = -1,         // 自动生成收付款计划
    CheckSameNames = 0,            // as the 名称相同 of 检查数据
    MainWindowOwn1 = 1,            // acted on by the main window; nothing here
    ExportColumn = 2,              // 导出选定字段
    RenumberInOrder = 3,           // 按照当前排序生产新序号
    PicturesColumns = 7,           // 显示隐藏列 of the attachment grid
    FindSameCode = 9,              // 查找编码相同
    FindSameName = 10,             // 查找名称相同
    FindSameBarCode = 11,          // 查找条形码相同
    AddChildRecord = 12,           // 增加子合同, 增加子节点
    OpenRowFile = 13,              // 查看附件
    CopyPropsToSelected = 14,      // 拷贝属性到选定主表内容
    ReturnGroup = 15,              // 选择该分组: the group goes back to the caller
    NewEquipmentMovement = 17,     // a new 设备出入库 record
    NewEquipmentIssue = 18,        // a new 设备出库 record
    NewEquipmentIssueToo = 19,     // the same as NewEquipmentIssue
    PropSortSettings = 20,         // 设置自定义排列顺序 of the property grid
    SetImageSaveMode = 21,         // pictures are saved in the first save mode
    SetDefaultPrintPicture = 22,   // 设置为缺省打印照片
    SetDefaultPicture = 23,        // 设置为缺省照片
    MainWindowOwn143 = 143,        // acted on by the main window; nothing here
    ExecutePlan = 1044,            // 执行此计划
    ShowDepreciation = 1154,       // 查看折旧信息: nothing here
    AutoScrap = 1467,              // 自动报废
    AutoDailyRent = 1468,          // 自动计算日租金
    ForcedRecalculation = 1515,    // 自动计算
    BuildAssetDetails = 1829,      // 自动生成附属设备, 自动生成资产明细
    SplitAsset = 1855,             // 资产拆分
    SendNotice = 1901,             // 发送通知信息
    SetGroupLayout = 1903,         // the layout of the selected group
    SetGroupsLayout = 1904,        // the layout of the selected groups and those below
    ReportCardLost = 20031,        // 会员卡挂失
    CancelCardLost = 20032,        // 取消挂失
    ChangeCard = 20033,            // 会员卡换卡
    FocusQuery = 65532,            // F3: the focus into the query value
};

constexpr long Id(ListCommand command) { return static_cast<long>(command); }

} // namespace objlist
