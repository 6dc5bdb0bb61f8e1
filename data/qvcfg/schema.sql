-- Configuration database qvcfg.sys: the master copy of the definition tables
-- of every edition, and the per-machine settings (window placements,
-- versions, refresh flag). Always a local file.
--
-- Written in the DDL both engines accept; names that are keywords somewhere
-- ([Key], [Left], [Top], [Row], [RowCount], [NotNull], [Value]) stay in brackets.

-- One row per edition or module (soft id). Start-up refuses to run without
-- the row of the running edition.
CREATE TABLE SoftParm (
    SoftID int NOT NULL PRIMARY KEY,
    Name varchar(100),
    Caption varchar(100),
    GridType int DEFAULT 0,
    TableGroup varchar(100),
    TableName varchar(100),
    ViewName varchar(100),
    ParentKey varchar(50),
    TabPropInfo varchar(100),
    StrIndex text,
    StrNavIndex text,
    RoleStrIndex text,
    StrGridListIndex text,
    RptStrIndex text,
    DftDBMtlFile varchar(255),
    TableColor varchar(100),
    DftCfgFile varchar(255),
    ColorObjID int DEFAULT 0,
    DBIDIndex text,
    FLowIndex text,
    CheckList text,
    TableList text
);

-- One row per grid type. ID is only a row number: copying a grid type may
-- keep it, so the key is GridType.
CREATE TABLE GridList (
    ID int DEFAULT 0,
    GridType int NOT NULL PRIMARY KEY,
    SoftID int DEFAULT 0,
    ChineseName varchar(100),
    TblName varchar(100),
    RowHeight int DEFAULT 0,
    FixRows int DEFAULT 1,
    WordWrap int DEFAULT 0,
    FuncList text
);

-- One row per column of a grid type, shown in OrderNo order.
CREATE TABLE GridDisp (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GridType int DEFAULT 0,
    OrderNo int DEFAULT 0,
    [Key] varchar(100),
    Name varchar(250),
    Caption varchar(250),
    Width int DEFAULT 0,
    DataType int DEFAULT 0,
    Alignment int DEFAULT 1,
    Format varchar(100),
    IsHidden smallint DEFAULT 0,
    SqlNo int DEFAULT 0,
    SortMode varchar(50),
    SQLFlag int DEFAULT 0,
    EditType varchar(50),
    DBNotExist int DEFAULT 0,
    FlagC int DEFAULT 0
);
CREATE UNIQUE INDEX UX_GridDisp_GridType_Key ON GridDisp (GridType, [Key]);

-- One row per record type; ID equals GridType for every type the input form
-- opens by grid type.
CREATE TABLE DBTblList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    GridType int DEFAULT 0,
    SoftID int DEFAULT 0,
    Caption varchar(100),
    Name varchar(100),
    tblName varchar(100),
    TableGroup varchar(100),
    TGField varchar(50),
    TableView varchar(100),
    TableSub varchar(100),
    TableSubView varchar(100),
    TableRel varchar(100),
    DateCode varchar(50),
    RelField varchar(50) DEFAULT 'PID',
    PropType int DEFAULT 0,
    MsgID int DEFAULT 0,
    GridTypeC int DEFAULT 0,
    GridTypeG int DEFAULT 0,
    ShowSelObj int DEFAULT 0,
    ShowExec int DEFAULT 0,
    PropIDList text,
    StrNavIndex text,
    ParentPath varchar(255),
    RptFileName varchar(255),
    AutoCode smallint DEFAULT 0,
    PreCode varchar(50),
    DateField varchar(50),
    Format varchar(100),
    NeedAuth int DEFAULT 0,
    Rows int DEFAULT 0,
    Cols int DEFAULT 0,
    RowHeight int DEFAULT 0,
    ColWidth int DEFAULT 0,
    lblWidth int DEFAULT 0,
    SpaceColWidth int DEFAULT 0,
    SpaceRowHeight int DEFAULT 0,
    HasToolBar smallint DEFAULT 0,
    ControlType int DEFAULT 0
);

-- Input fields of a record type (ObjID = DBTblList.ID), laid out by Row, Col.
CREATE TABLE DBTblField (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    GridType int DEFAULT 0,
    Field varchar(100),
    Code varchar(100),
    Title varchar(100),
    Style int DEFAULT 0,
    [Row] int DEFAULT 0,
    Col int DEFAULT 0,
    [RowCount] int DEFAULT 1,
    ColCount int DEFAULT 1,
    HasButton int DEFAULT 0,
    IsMultiLine smallint DEFAULT 0,
    CmbStyle int DEFAULT 0,
    IsLocked smallint DEFAULT 0,
    [NotNull] smallint DEFAULT 0,
    DataType int DEFAULT 0,
    DataFormat int DEFAULT 0
);

-- One row per bill type; ID equals OrderType for every type opened by type.
CREATE TABLE OrderList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    OrderType int DEFAULT 0,
    Name varchar(100),
    Caption varchar(100),
    GridType int DEFAULT 0,
    GridTypeG int DEFAULT 0,
    ChildGridType int DEFAULT 0,
    RelGridType varchar(50),
    BusinessType int DEFAULT 0,
    InOutType int DEFAULT 0,
    PreCode varchar(50),
    Format varchar(100),
    RptFileName varchar(255),
    ParentPath varchar(255),
    TableGroup varchar(100),
    TableGroupEx varchar(100),
    TableName varchar(100),
    TableProp varchar(100),
    TableSubView varchar(100),
    SoftID int DEFAULT 0,
    IsHide int DEFAULT 0,
    tblName varchar(100),
    TableView varchar(100),
    TGField varchar(50),
    StrNavIndex text,
    Rows int DEFAULT 0,
    Cols int DEFAULT 0,
    RowHeight int DEFAULT 0,
    ColWidth int DEFAULT 0,
    lblWidth int DEFAULT 0,
    SpaceColWidth int DEFAULT 0,
    SpaceRowHeight int DEFAULT 0,
    AutoCode smallint DEFAULT 0,
    DateField varchar(50)
);

-- Header input fields of a bill type (ObjID = OrderList.ID): the fields of
-- DBTblField plus OrderType.
CREATE TABLE OrderField (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    OrderType int DEFAULT 0,
    GridType int DEFAULT 0,
    Field varchar(100),
    Code varchar(100),
    Title varchar(100),
    Style int DEFAULT 0,
    [Row] int DEFAULT 0,
    Col int DEFAULT 0,
    [RowCount] int DEFAULT 1,
    ColCount int DEFAULT 1,
    HasButton int DEFAULT 0,
    IsMultiLine smallint DEFAULT 0,
    CmbStyle int DEFAULT 0,
    IsLocked smallint DEFAULT 0,
    [NotNull] smallint DEFAULT 0,
    DataType int DEFAULT 0,
    DataFormat int DEFAULT 0
);

-- The bill editor and browser read the header fields under this name; the
-- designer writes OrderField. One table, two names.
CREATE VIEW OrderListField AS SELECT * FROM OrderField;

-- Report tree and analysis definitions.
CREATE TABLE AnlyList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Name varchar(100),
    Code varchar(50),
    RelKey varchar(255),
    OrderNo int DEFAULT 0,
    GridType int DEFAULT 0,
    SqlQuery text,
    tblType int DEFAULT 0,
    SqlConType int DEFAULT -1,
    ShowPhoto int DEFAULT 0,
    RptFileName varchar(255),
    TblName varchar(100),
    DateCode varchar(50),
    BuildType int DEFAULT 0,
    IsTip int DEFAULT 0,
    TipDays int DEFAULT 0,
    GroupCode varchar(255),
    ChartType int DEFAULT 0,
    ShowXJ int DEFAULT 0,
    ShowZJ int DEFAULT 0,
    IsHide int DEFAULT 0,
    RsCount int DEFAULT 0
);

-- Window placements and pane sizes, in twips; a row per window key, added the
-- first time the window opens.
CREATE TABLE RegPostion (
    Name varchar(250),
    State int DEFAULT 0,
    [Left] int DEFAULT 0,
    [Top] int DEFAULT 0,
    Width int DEFAULT 0,
    Height int DEFAULT 0
);

-- Structure version of this database (DBSysVer 2: every patch applied).
CREATE TABLE DBInfo (
    DBVer int DEFAULT 0,
    DBSysVer int DEFAULT 0
);

-- Definition version: the largest ValueF switches newer definition columns on.
CREATE TABLE SysVer (
    ValueF int DEFAULT 0
);

-- Refresh flag of the definition import: 1 = the definitions here are current.
CREATE TABLE SysInfo (
    ValueF int DEFAULT 0
);

-- Report templates offered for a record type (ObjID = DBTblList.ID, which
-- equals the type's grid type).
CREATE TABLE DBTblDftRpt (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    FileName varchar(255),
    OrderNo int DEFAULT 0
);

-- Report templates offered for a bill type (ObjID = OrderList.ID = OrderType).
CREATE TABLE OrderDftRpt (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    FileName varchar(255),
    OrderNo int DEFAULT 0
);

-- Category sets and definition lists; read only, the rows ship with the
-- database. Code "ZTSZ" marks the salary account-set definition.
CREATE TABLE TypeList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    TableName varchar(100),
    TableGroup varchar(100),
    GridType int DEFAULT 0,
    GridTypeG int DEFAULT 0,
    GridTypeCmb int DEFAULT 0,
    ParentKey varchar(50),
    ViewName varchar(100)
);

-- Main property tabs of a soft id (list window).
CREATE TABLE TabPropM (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SoftID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    TabData int DEFAULT 0,
    GridType int DEFAULT 0,
    GridChild int DEFAULT 0,
    GridChildWidth int DEFAULT 0,
    HasToolBar smallint DEFAULT 0,
    TabVisible smallint DEFAULT 0,
    TabCaption varchar(100),
    TableName varchar(100),
    ChildTableName varchar(100),
    ViewName varchar(100),
    ControlType int DEFAULT 0,
    OrderType int DEFAULT 0
);

-- Extended property tabs of a record type (ObjID); SoftParm.TabPropInfo
-- names this table for the edition.
CREATE TABLE TabPropInfo (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    SoftID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    TabData int DEFAULT 0,
    GridType int DEFAULT 0,
    GridChild int DEFAULT 0,
    GridChildWidth int DEFAULT 0,
    HasToolBar smallint DEFAULT 0,
    TabVisible smallint DEFAULT 0,
    TabCaption varchar(100),
    TableName varchar(100),
    ChildTableName varchar(100),
    ViewName varchar(100),
    ControlType int DEFAULT 0,
    OrderType int DEFAULT 0
);

-- A second report tree with the columns of AnlyList.
CREATE TABLE AnlyListEx (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Name varchar(100),
    Code varchar(50),
    RelKey varchar(255),
    OrderNo int DEFAULT 0,
    GridType int DEFAULT 0,
    SqlQuery text,
    tblType int DEFAULT 0,
    SqlConType int DEFAULT -1,
    ShowPhoto int DEFAULT 0,
    RptFileName varchar(255),
    TblName varchar(100),
    DateCode varchar(50),
    BuildType int DEFAULT 0,
    IsTip int DEFAULT 0,
    TipDays int DEFAULT 0,
    GroupCode varchar(255),
    ChartType int DEFAULT 0,
    ShowXJ int DEFAULT 0,
    ShowZJ int DEFAULT 0,
    IsHide int DEFAULT 0,
    RsCount int DEFAULT 0
);

-- Report templates offered for an analysis (ObjID = AnlyList.ID).
CREATE TABLE AnlyDftRptFile (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    FileName varchar(255),
    OrderNo int DEFAULT 0
);

-- Which tables follow a table when its records are deleted: TableRel is a
-- "|" list of related tables joined on RelKey = RelKey2.
CREATE TABLE SysTblRelD (
    TableName varchar(100),
    RelKey varchar(50),
    RelKey2 varchar(50),
    TableRel varchar(255)
);

-- Countries (ParentID 0) and provinces (ParentID 1).
CREATE TABLE AreaGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Cities of a province (ObjID). The post code must stay the first column:
-- it is read by position.
CREATE TABLE AreaCity (
    PostCode varchar(10),
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    City varchar(100),
    OrderNo int DEFAULT 0
);

-- Master copy of the drop-down list definitions (the account set's own
-- Pub_TypeList has the same shape).
CREATE TABLE Pub_TypeList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    tblName varchar(255),
    DataField varchar(50),
    NotDropDown int DEFAULT 0,
    GridType int DEFAULT 12,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    IsTree int DEFAULT 0
);
CREATE UNIQUE INDEX UX_Pub_TypeList_Code ON Pub_TypeList (Code);

-- Group and item tables of category set 30, which keeps its entries in this
-- database (TypeList row 30 names them).
CREATE TABLE Cfg_TypeGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsSys smallint DEFAULT 0
);

CREATE TABLE Cfg_TypeItem (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    State int DEFAULT 0
);

-- Report templates as a tree: a row with children is a folder.
CREATE TABLE RptList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    FileName varchar(255),
    RptType int DEFAULT 0,
    OrderNo int DEFAULT 0
);
