-- Template account set qvtmp.sys: employees, archives and salary.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Employees (group RS_EmpGroup). Age and WorkYears are recomputed daily;
-- AuthGrade > 0 marks a head of department.
CREATE TABLE RS_Employee (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    SName varchar(50),
    Sex varchar(50),
    Tel varchar(50),
    MobileTel varchar(50),
    HeadShip varchar(50),
    NewDepartMent varchar(100),
    RZDate datetime,
    birthday datetime,
    ZZState varchar(50),
    WorkYears int DEFAULT 0,
    Age int DEFAULT 0,
    HSTxDays float DEFAULT 0,
    AuthGrade int DEFAULT 0,
    IDCard varchar(50),
    TechPost varchar(50),
    GZBankNumber varchar(50),
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Employee groups.
CREATE TABLE RS_EmpGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsHide int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    RelKey varchar(255),
    GridType int DEFAULT 0
);

-- Transfers of an employee (ObjID).
CREATE TABLE RS_DDGL (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    ddDate datetime,
    OldDepartMent varchar(100),
    NewDepartMent varchar(100),
    OldHeadShip varchar(50),
    NewHeadShip varchar(50),
    GroupID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Attendance of an employee (ObjID).
CREATE TABLE RS_KQB (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    JBDays float DEFAULT 0,
    TXDays float DEFAULT 0,
    TXDate datetime,
    GroupID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Personnel archives (group RS_DAGroup).
CREATE TABLE RS_DAB (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GroupID int DEFAULT 0,
    ZCIOType varchar(50),
    JYManL varchar(50),
    JYDate datetime,
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Archive lending (ObjID = archive).
CREATE TABLE RS_DAIO (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    ZCIOType varchar(50),
    EmpMan varchar(50),
    JCDate datetime,
    GroupID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Archive groups.
CREATE TABLE RS_DAGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsHide int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    RelKey varchar(255),
    GridType int DEFAULT 0
);

-- Salary account sets.
CREATE TABLE GZ_ZTB (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    IsHide int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    RelKey varchar(255),
    GridType int DEFAULT 0
);

-- Salary items of a salary account set (ObjID); Code is the salary sheet
-- column. TypeF: 2 文本项目, 0 工资项目, 1 计算项目, -1 所得税项目.
CREATE TABLE GZ_ZTDetail (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    TypeF int DEFAULT 0,
    DataType int DEFAULT 0,
    Alignment int DEFAULT 1,
    Width int DEFAULT 1200,
    Format varchar(50),
    IsSys smallint DEFAULT 0,
    State int DEFAULT 0
);

-- Members of a salary account set.
CREATE TABLE GZ_ZTRYB (
    ZTID int NOT NULL,
    EmpID int NOT NULL,
    PRIMARY KEY (ZTID, EmpID)
);

-- Salary periods, one per salary account set and month.
CREATE TABLE GZ_GZZT (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ZTID int DEFAULT 0,
    GZYear int DEFAULT 0,
    GZMonth int DEFAULT 0,
    GZDays int DEFAULT 0,
    Name varchar(100),
    GZDate datetime,
    QQDays float DEFAULT 0,
    IsJZ int DEFAULT 0,
    IsDft int DEFAULT 0
);
CREATE UNIQUE INDEX UX_GZ_GZZT_Period ON GZ_GZZT (ZTID, GZYear, GZMonth);

-- Salary rows, one per employee and period (ObjID). The salary items are
-- further columns named by their codes (F1..F60 ship with the template).
CREATE TABLE GZ_GZDetail (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    EmpID int DEFAULT 0,
    GZDepartMent varchar(100),
    ZTID int DEFAULT 0,
    GZYear int DEFAULT 0,
    GZMonth int DEFAULT 0,
    GZDays int DEFAULT 0,
    OrderNo int DEFAULT 0,
    FlagF int DEFAULT 0,
    MarkF int DEFAULT 0,
    IsJZ int DEFAULT 0,
    IsDft int DEFAULT 0,
    GZDate datetime,
    GZYearMonth varchar(50),
    EmpMan varchar(50),
    EmpCode varchar(50),
    IDCard varchar(50),
    HeadShip varchar(50),
    TechPost varchar(50),
    Department varchar(100),
    Func varchar(100),
    GZBankNumber varchar(50),
    Signer varchar(50),
    QQDays float DEFAULT 0,
    CQDays float DEFAULT 0,
    HSTxDays float DEFAULT 0,
    CurMonTXDays float DEFAULT 0,
    CurMonQJDays float DEFAULT 0,
    CurMonJBDays float DEFAULT 0,
    WorkYears float DEFAULT 0,
    DayGZ decimal(18,4) DEFAULT 0,
    YFGZ decimal(18,4) DEFAULT 0,
    [SUM] decimal(18,4) DEFAULT 0,
    SJ decimal(18,4) DEFAULT 0,
    F1 decimal(18,4) DEFAULT 0,
    F2 decimal(18,4) DEFAULT 0,
    F3 decimal(18,4) DEFAULT 0,
    F4 decimal(18,4) DEFAULT 0,
    F5 decimal(18,4) DEFAULT 0,
    F6 decimal(18,4) DEFAULT 0,
    F7 decimal(18,4) DEFAULT 0,
    F8 decimal(18,4) DEFAULT 0,
    F9 decimal(18,4) DEFAULT 0,
    F10 decimal(18,4) DEFAULT 0,
    F11 decimal(18,4) DEFAULT 0,
    F12 decimal(18,4) DEFAULT 0,
    F13 decimal(18,4) DEFAULT 0,
    F14 decimal(18,4) DEFAULT 0,
    F15 decimal(18,4) DEFAULT 0,
    F16 decimal(18,4) DEFAULT 0,
    F17 decimal(18,4) DEFAULT 0,
    F18 decimal(18,4) DEFAULT 0,
    F19 decimal(18,4) DEFAULT 0,
    F20 decimal(18,4) DEFAULT 0,
    F21 decimal(18,4) DEFAULT 0,
    F22 decimal(18,4) DEFAULT 0,
    F23 decimal(18,4) DEFAULT 0,
    F24 decimal(18,4) DEFAULT 0,
    F25 decimal(18,4) DEFAULT 0,
    F26 decimal(18,4) DEFAULT 0,
    F27 decimal(18,4) DEFAULT 0,
    F28 decimal(18,4) DEFAULT 0,
    F29 decimal(18,4) DEFAULT 0,
    F30 decimal(18,4) DEFAULT 0,
    F31 decimal(18,4) DEFAULT 0,
    F32 decimal(18,4) DEFAULT 0,
    F33 decimal(18,4) DEFAULT 0,
    F34 decimal(18,4) DEFAULT 0,
    F35 decimal(18,4) DEFAULT 0,
    F36 decimal(18,4) DEFAULT 0,
    F37 decimal(18,4) DEFAULT 0,
    F38 decimal(18,4) DEFAULT 0,
    F39 decimal(18,4) DEFAULT 0,
    F40 decimal(18,4) DEFAULT 0,
    F41 decimal(18,4) DEFAULT 0,
    F42 decimal(18,4) DEFAULT 0,
    F43 decimal(18,4) DEFAULT 0,
    F44 decimal(18,4) DEFAULT 0,
    F45 decimal(18,4) DEFAULT 0,
    F46 decimal(18,4) DEFAULT 0,
    F47 decimal(18,4) DEFAULT 0,
    F48 decimal(18,4) DEFAULT 0,
    F49 decimal(18,4) DEFAULT 0,
    F50 decimal(18,4) DEFAULT 0,
    F51 decimal(18,4) DEFAULT 0,
    F52 decimal(18,4) DEFAULT 0,
    F53 decimal(18,4) DEFAULT 0,
    F54 decimal(18,4) DEFAULT 0,
    F55 decimal(18,4) DEFAULT 0,
    F56 decimal(18,4) DEFAULT 0,
    F57 decimal(18,4) DEFAULT 0,
    F58 decimal(18,4) DEFAULT 0,
    F59 decimal(18,4) DEFAULT 0,
    F60 decimal(18,4) DEFAULT 0
);

-- Salary setting entries (a dictionary entry table).
CREATE TABLE GZ_GZSZ (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    IsSys smallint DEFAULT 0
);
