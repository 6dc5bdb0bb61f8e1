-- Template account set qvtmp.sys: every new account set is a copy of it (a
-- file in stand-alone mode, a database on the server in network mode), so it
-- holds every table of an account set at the newest structure version and
-- the rows a new set starts with. The schema is the files of this folder in
-- name order; this one holds the system tables, options and numbering.
--
-- Written in the DDL both engines accept; names that are keywords somewhere
-- ([Value]) stay in brackets.

-- Users, and in the plain user tree also the group rows that hold them: a
-- group has ParentID 0, its users carry the group's ID. "Admin" is the
-- built-in administrator.
CREATE TABLE Sys_Users (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Name varchar(50) NOT NULL,
    Pwd varchar(255),
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    GroupID int DEFAULT 0,
    Code varchar(50),
    IsGroup int DEFAULT 0,
    IsTemp int DEFAULT 0,
    UserAuthID int DEFAULT 0,
    PermID int DEFAULT 0,
    AuthGrade int DEFAULT 0,
    RelKey varchar(255)
);
CREATE UNIQUE INDEX UX_Sys_Users_Name ON Sys_Users (Name);

-- Role tree of the permission editor: one row per command or folder.
CREATE TABLE Sys_Roles (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0,
    PermString varchar(50)
);

-- One operation, report or group string per owner (user or permission
-- group) and role.
CREATE TABLE Sys_Permission (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserID int DEFAULT 0,
    RoleID int DEFAULT 0,
    PermString text,
    IsRpt int DEFAULT 0,
    PermID int DEFAULT 0
);

-- Permission groups (a group tree).
CREATE TABLE Sys_PermGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Name varchar(100),
    Code varchar(50),
    OrderNo int DEFAULT 0,
    RelKey varchar(255)
);

-- Departments / user groups (a group tree).
CREATE TABLE Sys_UGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    Name varchar(100),
    Code varchar(50),
    OrderNo int DEFAULT 0,
    IsHide int DEFAULT 0,
    RelKey varchar(255)
);

-- Operation log. The writer sets neither ID nor OccurTime, and never
-- Resultion: a new login row is open ("1") until it is ended.
CREATE TABLE Sys_Log (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    BillCode varchar(100),
    Action varchar(50),
    Operation varchar(255),
    LoginUserName varchar(50),
    ComputerName varchar(100),
    ComputerIP varchar(50),
    ComputerUser varchar(100),
    OccurTime datetime DEFAULT (getdate()),
    TJYear int,
    TJMonth int,
    FlagL int DEFAULT 0,
    FlagO int DEFAULT 0,
    Resultion varchar(10) DEFAULT '1'
);

-- Company information, one item per Code.
CREATE TABLE Sys_Info (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    Cont varchar(255),
    IsOrg int DEFAULT 0
);
CREATE UNIQUE INDEX UX_Sys_Info_Code ON Sys_Info (Code);

-- Structure version of the account set.
CREATE TABLE Sys_DBInfo (
    DBVer int DEFAULT 0
);

-- Units of measure: XS base units make one unit.
CREATE TABLE Sys_UnitTran (
    Name varchar(50) NOT NULL PRIMARY KEY,
    BaseUnit varchar(50),
    XS float DEFAULT 1,
    OrderNo int DEFAULT 0
);

-- Currencies: XS is the rate to the base currency.
CREATE TABLE Sys_MoneyTran (
    Name varchar(50) NOT NULL PRIMARY KEY,
    BaseUnit varchar(50),
    XS float DEFAULT 1,
    OrderNo int DEFAULT 0
);

-- Account-set options, one row per code; the value is text (numbers, masks,
-- paths, dates and "Key|Key|" lists alike). ID is the load order, not a key:
-- ParmID is the row's key. ParentID -1 marks stored field lists.
CREATE TABLE Pub_ParmSet (
    ParmID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParentID int DEFAULT 0,
    ID int DEFAULT 0,
    Code varchar(50),
    Name varchar(50),
    OrderNo int DEFAULT 0,
    [Value] text,
    IsSys int DEFAULT 0
);
CREATE UNIQUE INDEX UX_Pub_ParmSet_Code ON Pub_ParmSet (Code) WHERE ParentID >= 0;

-- Grid row colours of the edition (SoftParm.TableColor names this table):
-- the rows of scheme ObjID, entry ID -1..20; colours are RGB numbers.
CREATE TABLE Sys_Color (
    ObjID int NOT NULL,
    ID int NOT NULL,
    OrderNo int DEFAULT 0,
    Name1 varchar(100),
    Name varchar(100),
    RowOutlineLevel int DEFAULT 0,
    ForeColor int DEFAULT 0,
    BackColor int DEFAULT 0,
    PRIMARY KEY (ObjID, ID)
);

-- Bill-number counter per bill type.
CREATE TABLE TP_OrderCode (
    OrderType int NOT NULL PRIMARY KEY,
    OrderNumber int DEFAULT 0
);
