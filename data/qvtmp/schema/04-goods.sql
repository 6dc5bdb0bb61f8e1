-- Template account set qvtmp.sys: goods, warehouses and stock.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Goods and materials (group Pub_CJGroup). Code is what bill lines carry
-- (CLCode); CostPrice follows the cost recalculation, SalePrice the price
-- adjustment bill.
CREATE TABLE Pub_CJB (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    SName varchar(50),
    CodeEx varchar(50),
    BarCode varchar(50),
    GroupID int DEFAULT 0,
    Unit varchar(50),
    FZUnit varchar(50),
    XHType varchar(100),
    PinPai varchar(100),
    Color varchar(50),
    ProductArea varchar(100),
    Provide varchar(100),
    MtlType int DEFAULT 0,
    BuyPrice decimal(18,6) DEFAULT 0,
    SalePrice decimal(18,6) DEFAULT 0,
    CostPrice decimal(18,6) DEFAULT 0,
    Price1 decimal(18,6) DEFAULT 0,
    Price2 decimal(18,6) DEFAULT 0,
    OriginPrice decimal(18,6) DEFAULT 0,
    JF float DEFAULT 0,
    UpAmount decimal(18,6) DEFAULT 0,
    DownAmount decimal(18,6) DEFAULT 0,
    DefaultCK varchar(100),
    Remark varchar(255),
    AgioFlag int DEFAULT 1,
    SizeGroupID int DEFAULT 0,
    ColorGroupID int DEFAULT 0,
    CustomerID int DEFAULT 0,
    UseDate int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    AuthMan varchar(50),
    AuthDate datetime,
    BillMan varchar(50),
    BillDate datetime,
    OrderNo int DEFAULT 0,
    DftPrint int DEFAULT 0,
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    MarkF int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    AuthStatus varchar(50)
);

-- Goods groups (a tree); also the navigation groups of the front desk. DftPrint names the
-- kitchen printer of the group's goods.
CREATE TABLE Pub_CJGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsHide int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    RelKey varchar(255),
    GridType int DEFAULT 0,
    DftPrint varchar(255)
);

-- Extra prices of a goods (Code) per unit.
CREATE TABLE Pub_CJPrice (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo int DEFAULT 0,
    Code varchar(50),
    Unit varchar(50),
    CostPrice decimal(18,6) DEFAULT 0,
    SalePrice decimal(18,6) DEFAULT 0,
    CJPrice decimal(18,6) DEFAULT 0,
    Price decimal(18,6) DEFAULT 0
);

-- Pictures of a goods (ObjID = Pub_CJB.ID).
CREATE TABLE Pub_CJImg (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    FilePath varchar(255),
    FileName varchar(255),
    FileExt varchar(50),
    FileLength int DEFAULT 0,
    FileDate datetime,
    ContB image,
    RelPath varchar(255),
    Cont varchar(255),
    NoteF varchar(255),
    EmpMan varchar(50),
    Remark varchar(255)
);

-- Bills of materials: one row per component (Code) of a made goods
-- (ParentCode), with the goods line columns.
CREATE TABLE SC_BOM (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentCode varchar(50),
    Code varchar(50),
    Name varchar(100),
    Amount decimal(18,6) DEFAULT 0,
    BillCode varchar(50),
    OrderNo int DEFAULT 0,
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    RowLevel int DEFAULT 0,
    GroupID int DEFAULT 0,
    CLCode varchar(50),
    CLName varchar(100),
    CodeEx varchar(50),
    BarCode varchar(50),
    SName varchar(50),
    GroupName varchar(100),
    XHType varchar(100),
    Unit varchar(50),
    Color varchar(50),
    SizeEx varchar(50),
    PinPai varchar(100),
    PiHao varchar(50),
    FCode varchar(50),
    SNPre varchar(50),
    SNLen varchar(50),
    PosCode varchar(50),
    ProductArea varchar(100),
    Provide varchar(100),
    MoneyType varchar(50),
    ColorID int DEFAULT 0,
    SizeGroupID int DEFAULT 0,
    ColorGroupID int DEFAULT 0,
    MtlType int DEFAULT 0,
    IOType int DEFAULT 0,
    CKName varchar(100),
    AmountExec decimal(18,6) DEFAULT 0,
    YXDAmount decimal(18,6) DEFAULT 0,
    PDAmount decimal(18,6) DEFAULT 0,
    UpAmount decimal(18,6) DEFAULT 0,
    DownAmount decimal(18,6) DEFAULT 0,
    UAmount1 decimal(18,6) DEFAULT 0,
    UAmount2 decimal(18,6) DEFAULT 0,
    UBAmount decimal(18,6) DEFAULT 0,
    FZUnit varchar(50),
    UPrice1 decimal(18,6) DEFAULT 0,
    UPrice2 decimal(18,6) DEFAULT 0,
    OriginPrice decimal(18,6) DEFAULT 0,
    Agio decimal(18,6) DEFAULT 0,
    CJPrice decimal(18,6) DEFAULT 0,
    Price decimal(18,6) DEFAULT 0,
    Cess decimal(18,6) DEFAULT 0,
    BuyPrice decimal(18,6) DEFAULT 0,
    CostPrice decimal(18,6) DEFAULT 0,
    SalePrice decimal(18,6) DEFAULT 0,
    Price1 decimal(18,6) DEFAULT 0,
    Price2 decimal(18,6) DEFAULT 0,
    PriceNew decimal(18,6) DEFAULT 0,
    SumP decimal(18,4) DEFAULT 0,
    SumHK decimal(18,4) DEFAULT 0,
    SumCess decimal(18,4) DEFAULT 0,
    SumPEx decimal(18,4) DEFAULT 0,
    SumJF decimal(18,4) DEFAULT 0,
    JF float DEFAULT 0,
    JS float DEFAULT 0,
    CusVal1 decimal(18,4) DEFAULT 0,
    CusVal2 decimal(18,4) DEFAULT 0,
    CusVal3 decimal(18,4) DEFAULT 0,
    CusText1 varchar(100),
    CusText2 varchar(100),
    CusText3 varchar(100),
    CusText4 varchar(100),
    CusText5 varchar(100),
    RelBillCode varchar(50),
    RelOrderType int DEFAULT 0,
    RelBillDate datetime,
    AgioFlag int DEFAULT 1,
    TDFlag int DEFAULT 0,
    IsRoom int DEFAULT 0,
    RateType int DEFAULT 0,
    UseDate int DEFAULT 0,
    StopJS int DEFAULT 0,
    HourJF int DEFAULT 0,
    PrintFlag int DEFAULT 0,
    EditFlag int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    AuthMan varchar(50),
    BillMan varchar(50),
    EmpMan varchar(50),
    Remark varchar(255),
    Memos varchar(255),
    DefaultCK varchar(100),
    AuthDate datetime,
    BillDate datetime,
    ExpDate datetime,
    XFDate datetime,
    XQDate datetime,
    SJJHDate datetime,
    IsZZCX int DEFAULT 0
);

-- Warehouses.
CREATE TABLE JXC_CK (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    ParentID int DEFAULT 0,
    ObjID int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Remark varchar(255)
);

-- Stock of a goods (CLCode) in a warehouse (CKName): one row each, the sum
-- of the stock movements; limits 0 mean none.
CREATE TABLE JXC_CKCJB (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CKName varchar(100),
    CLCode varchar(50),
    Amount decimal(18,6) DEFAULT 0,
    UpAmount decimal(18,6) DEFAULT 0,
    DownAmount decimal(18,6) DEFAULT 0,
    GG varchar(50)
);
CREATE UNIQUE INDEX UX_JXC_CKCJB_CKName_CLCode ON JXC_CKCJB (CKName, CLCode);

-- Batch stock of a goods in a warehouse.
CREATE TABLE JXC_CKCJBPH (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CLCode varchar(50),
    CKName varchar(50),
    PiHao varchar(50),
    CusText1 varchar(100),
    Amount decimal(18,6) DEFAULT 0,
    BeginDate datetime,
    BuildDate datetime,
    EndDate datetime
);
