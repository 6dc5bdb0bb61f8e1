#pragma once

// The command ids the windows dispatch on and the rights are kept under, and
// the operations a right is checked for. The ids are those of the command
// design (data/commands: the catalogue of the toolbar palette and the menus)
// and of the role tree the rights editor shows (the template's Sys_Roles);
// the first word of the comment after each id is its caption there, which
// the command catalogue test compares, so a name cannot drift from its row
// ("" for a palette row without a caption that the role tree lacks too).
//
// Some numbers mean one thing on the main window and another on a window's
// own toolbar or in the role tree (1061 is the classic style of the main
// window and the batch change of goods in the rights): each meaning has its
// own name, which the comment's caption tells apart.
namespace shell {

enum class Command : long {
    None = 0, // a window opened without a command of its own

    // File
    NewAccountSet = 57600,       // 新建(&N)
    OpenAccountSet = 57601,      // 打开(&O)
    Exit = 57602,                // 退出(&C)
    Save = 57603,                // 保存(&S)
    SaveAs = 57604,              // 另存为
    ExitAll = 57665,             // 退出(&E)
    UserSettings = 1073,         // 用户设置
    ChangePassword = 1074,       // 密码修改
    ExportData = 1075,           // 导出数据
    ImportData = 1076,           // 导入数据
    Statistics = 1077,           // 预览 (opens the statistics report; 统计查询 in the rights)
    Print = 57607,               // 打印
    SwitchUser = 1078,           // 切换用户
    ExportToExcel = 1094,        // 导出到Excel
    SwitchUserOnToolbar = 1183,  // JBGL (the toolbar's switch of user)
    ClearData = 1184,            // 清空数据
    Backup = 1186,               // 备份数据
    Restore = 1187,              // 恢复数据
    Compact = 1188,              // 压缩数据
    UpgradeDatabase = 1193,      // 数据库升级
    AccountSetLock = 1906,       // 账套锁定
    UserRights = 1249,           // 操作员管理
    UserRightsEditor = 1100,     // 用户权限设置
    ChangePasswordRouted = 1292, // 修改密码

    // Edit
    Undo = 57643,     // 撤销(U)
    Cut = 57635,      // 剪切
    Copy = 57634,     // 复制(&C)
    Paste = 57637,    // 粘贴(P)
    SelectAll = 1064, // 全选

    // View
    ToolbarList = 59392,       // 工具条列表
    StatusBar = 59393,         // 状态条
    Appearance = 1057,         // 界面外观
    WinXpStyle = 1058,         // WinXp样式
    ClassicStyle = 1061,       // 经典样式
    GradientStyle = 1060,      // 渐变样式
    NativeXpStyle = 1062,      // NativeXp样式
    ShowHideGroups = 1063,     // 显示/隐藏分组
    ShowHideColumns = 1070,    // 显示隐藏列
    CustomColumns = 1071,      // 自定义列
    GridOnTop = 1072,          // 表格显示在上
    ShowHideProperties = 1084, // 显示隐藏属性
    Scheme = 1093,             // 界面方案
    LargeIcons = 1097,         // 显示大图标
    ToolbarIcons = 1099,       // 工具条图标
    MiddleIcons = 1100,        // 显示中等图标
    SmallIcons = 1103,         // 显示小图标

    // Window
    Cascade = 57650,      // 层叠(&C)
    Tile = 57651,         // 平铺
    ArrangeIcons = 57649, // 排列图标
    WindowList = 35000,   // 文件列表

    // Help
    EmailUs = 1020,      // 给我Email
    HomePage = 1021,     // 访问主页
    HelpManual = 1022,   // 帮助手册
    OnlineUpdate = 1023, // 在线更新
    Notice = 1118,       // 查看公告
    WebPage = 1197,      // ShowWebB
    About = 57664,       // 关于

    // Tool
    Calculator = 1026,       // 计算器
    PhoneArea = 1027,        // 电话号码归属地
    IpAddress = 1028,        // IP地址查询
    Calendar = 1030,         // 万年历
    SystemOptions = 1029,    // 系统选项
    Tools = 1025,            // 工具(&T)
    SystemLog = 1031,        // 用户论坛 (opens the system log)
    CardSettings = 1092,     // 名片设置
    MakePinyinCodes = 1092,  // 名片设置 (the list windows' 生成拼音码 on the same id)
    ReportSettings = 1096,   // 报表设置
    PostCode = 1104,         // 邮编查询
    IdCardCheck = 1160,      // 身份证验证
    Notepad = 1185,          // 记事本
    CompanySettings = 1191,  // 公司设置
    SystemParameters = 1266, // 系统参数设置
    Definitions = 1357,      // 定义设置
    ShortcutPaths = 1651,    // 快捷路径
    Operate = 1079,          // 操作

    // Group
    AddGroup = 1035,       // 增加分组
    AddSubGroup = 1036,    // 增加子分组
    DeleteGroup = 1037,    // 删除分组
    RenameGroup = 1038,    // 重命名分组
    ExpandAll = 1039,      // 展开所有
    Collapse = 1040,       // 折叠
    MoveGroupUp = 1041,    // 分组上移
    MoveGroupDown = 1042,  // 分组下移
    EmailGroup = 1080,     // 给该组发送Email
    TextGroup = 1081,      // 给该组发送短信
    ShowGroupCodes = 1157, // 显示编码
    GroupRights = 1034,    // 查看权限设置

    // Person
    Persons = 1043,               // Person
    AddBlankPerson = 1044,        // 增加空白记录
    AddSimilarPerson = 1045,      // 增加相似记录
    EditPerson = 1046,            // 修改记录
    DeletePerson = 1047,          // 删除记录
    DeleteNamelessPersons = 1048, // 删除姓名为空的记录
    PersonAdvancedQuery = 1054,   // 高级查询
    EmailPerson = 1082,           // 发送Email
    TextPerson = 1083,            // 发送短信
    CustomOrder = 1105,           // 自定义排列顺序
    ShowPersonReminders = 1106,   // 显示提醒信息
    CheckData = 1107,             // 检查数据
    SameName = 1110,              // 姓名相同
    SameMobile = 1111,            // 手机相同
    SameOfficePhone = 1112,       // 办公电话相同
    SameEmail = 1113,             // 邮箱相同
    SameCompany = 1114,           // 公司相同
    Contacts = 1049,              // 联系记录
    Bookmarks = 1065,             // 书签

    // Contact records
    AddContact = 1050,     // 增加联系记录
    DeleteContact = 1051,  // 删除联系记录
    ExportContacts = 1052, // 导出联系记录
    EditContact = 1053,    // 修改联系记录
    ContactColumns = 1122, // 显示隐藏列

    // Bookmarks
    PreviousBookmark = 1066, // 上一书签
    NextBookmark = 1067,     // 下一书签
    ClearBookmarks = 1068,   // 清除所有书签
    SetBookmark = 1069,      // 设置书签

    // Company directory
    CompanyDirectory = 1085,  // 企业名录
    CorpColumns = 1086,       // 显示隐藏列
    CorpDetails = 1091,       // 显示详细信息
    CorpEmail = 1087,         // 发送Email
    CorpToAddressBook = 1095, // 导入到我的通讯录
    CorpToExcel = 1089,       // 导出到Excel
    CorpAdvancedQuery = 1115, // 高级查询
    CorpWebSearch = 1117,     // 互联网搜索
    CorpLicence = 1116,       // 授权设置
    CorpWebSearchToo = 1119,  // 互联网搜索
    CorpSelectAll = 1120,     // 选择所有
    CorpSelectNone = 1121,    // 取消所有选择

    // The property area of the list windows
    NavigationSettings = 1123, // 导航显示设置
    PropAdd = 1124,            // Add
    PropEdit = 1125,           // Edit
    PropDelete = 1126,         // Del
    PropColumns = 1127,        // ShowHideCol
    PropImport = 1128,         // Import
    PropExport = 1129,         // Export
    PropPrintPreview = 1130,   // PrintView
    PropFind = 1131,           // Find
    PropInsert = 1132,         // Insert
    PropTabs = 1150,           // ShowHideTab

    // The records of the list windows
    RecordList = 1133,           // 资料列表
    AddRecord = 1134,            // 增加
    AddSimilarRecord = 1135,     // 增加类似
    EditRecord = 1136,           // 修改
    DeleteRecord = 1137,         // Del
    DeleteEmptyRecords = 1138,   // DelNull
    CheckRecords = 1139,         // Check
    ImportRecords = 1140,        // Import
    ExportRecords = 1141,        // Export
    RecordColumns = 1142,        // 显示隐藏列
    Query = 1143,                // Sql
    AdvancedQuery = 1144,        // AdvSql
    InsertRecord = 1145,         // Insert
    CheckA = 1152,               // CheckA
    CheckB = 1146,               // CheckB
    CheckC = 1147,               // CheckC
    CheckD = 1148,               // CheckD
    CheckE = 1153,               // CheckE
    EmailRecords = 1149,         // 发送Email
    ClearAssets = 1151,          // 资产清除
    Sort = 1154,                 // 排序
    SortSettings = 1155,         // 排序设置
    ShowReminders = 1156,        // 显示提醒
    RecordProperties = 1158,     // 显示隐藏属性
    ReCode = 1159,               // 重新编码
    SystemSettings = 1182,       // 系统设置
    RepairPlans = 1203,          // 维修计划
    InspectionPlans = 1204,      // 检修计划
    EquipmentInOut = 1205,       // 设备出入库
    Transfers = 1206,            // 调拨管理
    EquipmentTests = 1207,       // 设备试验
    Repairs = 1208,              // 维修管理
    Suppliers = 1209,            // 供应商资料
    PartsReceipt = 1210,         // 配件入库
    PartsIssue = 1211,           // 配件领用
    Contracts = 1212,            // 合同管理
    Customers = 1213,            // 客户管理
    ContainerChart = 1214,       // 集装箱动态图
    DemandPlans = 1215,          // 需求计划
    Refresh = 1216,              // Refresh
    Pd = 1219,                   // PD
    TypeLists = 1246,            // 类型列表
    CostPrices = 1245,           // 成本价格
    Lookup = 1262,               // 查找
    ReservedNumbers = 1533,      // 预留编号
    OtherDepartmentsData = 1811, // 其他部门数据

    // Goods (the rights of the goods catalogue)
    GoodsBatchChange = 1061, // 批量修改货品
    GoodsDelete = 1062,      // 删除货品

    // Front desk
    FrontDeskMenu = 1161,     // "" the pop-up of the commands below, opening the front desk's list
    CheckIn = 1162,           // 宾客开单
    Reserve = 1163,           // 宾客预定
    AddConsumption = 1164,    // 增加消费
    Deposit = 1165,           // 续退押金
    CheckOut = 1166,          // 宾客结账
    MergeBills = 1167,        // 合并账单
    SplitBill = 1168,         // 拆分账单
    ChangeRoom = 1171,        // 更换房间
    RoomState = 1170,         // 房态更改
    ShiftHandover = 1172,     // 交班管理
    EditGuest = 1173,         // 更改宾客登记信息
    FrontDeskSettings = 1174, // 系统配置
    Goods = 1175,             // 商品管理
    Rooms = 1176,             // 房间设置
    FrontDeskReports = 1177,  // 报表查询
    Reservations = 1178,      // 预订管理
    OnAccount = 1179,         // 挂账管理
    Takeaway = 1180,          // 快餐外卖
    Finance = 1181,           // 财务管理
    Members = 1189,           // 会员管理
    Clients = 1190,           // 客户管理
    Staff = 1192,             // 员工管理
    Expenses = 1194,          // 费用开支
    History = 1195,           // 历史明细
    Technicians = 1198,       // 技师管理
    Tokens = 1199,            // 手牌管理
    Charging = 1200,          // 计费设置
    JoinRoom = 1201,          // 并入客房
    ChangeQuantity = 1202,    // 修改数量

    // The menus' entries that open bills, bill lists and approval lists
    PurchaseOrder = 1221,         // 采购订单
    PurchaseReceipt = 1381,       // 采购入库单
    StockCount = 1382,            // 库存盘点单
    ConsignmentIssue = 1088,      // 委托代销出库单
    MaterialIssue = 1090,         // 领料出库单
    FundTransfer = 1268,          // 资金转账单
    StoreReceipt = 1400,          // 门店收款单
    StorePayment = 1401,          // 门店付款单
    StoreSale = 1402,             // 门店销售单
    StorePurchase = 1403,         // 门店进货单
    Receivables = 1404,           // 应收管理
    Payables = 1405,              // 应付管理
    MaterialDemandSummary = 1474, // 物资需求汇总单
    OutsourcingOrder = 1475,      // 委外加工订单
    ProductionOrder = 1485,       // 生产订单
    OtherPayable = 1601,          // 其他应付单
    OtherReceivable = 1602,       // 其他应收单
    MaterialPurchasePlan = 1603,  // 物资采购计划
    SalesQuotation = 1604,        // 销售报价单
    MaterialDemand = 1605,        // 物资需求单
    ExpenseApplication = 1611,    // 费用申请单
    PaymentRequest = 1612,        // 请款单
    InternalTransferOrder = 1613, // 内部调拨订单
    ApprovalsToDo = 1431,         // 待我审批
    MyApplications = 1434,        // 我的申请
    ApprovalsDone = 1435,         // 我已审批
    SalaryAccountSets = 1303,     // 工资帐套设置
    MonthEnd = 1308,              // 月末处理

    // Workflow
    Workflow = 1217,         // OA
    WorkflowSettings = 1218, // 流程设置
};

// The operations a right is granted for (the columns of the rights editor),
// and the operations the record forms and bill editor carry out under them.
enum class RecordOperation : long {
    Browse = 1,  // 浏览: open the window or the record
    Add = 2,     // 新增
    Edit = 3,    // 修改
    Delete = 4,  // 删除
    Audit = 5,   // 审核: approve, and act on other users' records
    Execute = 6, // 执行: batch change, import, re-code
    Print = 7,   // 打印: print and export
    CopyAdd = 8, // a new record copied from the current one (checked as Add)
    Void = 9,    // a bill voided (checked as Delete)
    Strict = 10, // 严管: change strictly controlled fields
};

// The numbers the long-typed ids and operations of the windows carry.
constexpr long Id(Command command) { return static_cast<long>(command); }
constexpr long Code(RecordOperation operation) { return static_cast<long>(operation); }

} // namespace shell
