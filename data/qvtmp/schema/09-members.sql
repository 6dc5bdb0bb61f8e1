-- Template account set qvtmp.sys: members.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Members (group Mem_Group); Code is the card number.
CREATE TABLE Member (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    Sex varchar(50),
    IDNumber varchar(50),
    IDClass varchar(50),
    Email varchar(255),
    Mobile varchar(50),
    UseFlag varchar(50),
    Pwd varchar(255),
    memcardtype int DEFAULT 0,
    yhtype int DEFAULT 0,
    MemGrade varchar(100),
    YHAgio float,
    TotalJE decimal(18,4) DEFAULT 0,
    TotalJF float DEFAULT 0,
    TotalXF decimal(18,4) DEFAULT 0,
    TotalXFCZK decimal(18,4) DEFAULT 0,
    birthday datetime,
    comday datetime,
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

-- Member groups.
CREATE TABLE Mem_Group (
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

-- Member grades: the consumption threshold Data and the discount.
CREATE TABLE Mem_Grade (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Name varchar(100),
    Data decimal(18,4) DEFAULT 0,
    Agio float,
    OrderNo int DEFAULT 0
);

-- Discount and card kinds (YHType 3 = count card).
CREATE TABLE Mem_YHType (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo int DEFAULT 0,
    Name varchar(100),
    YHType int DEFAULT 0,
    Agio float
);

-- Member card types.
CREATE TABLE Mem_CardType (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo int DEFAULT 0,
    Name varchar(100)
);

-- Member top-ups and point movements (ObjID = member).
CREATE TABLE Mem_Pay (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    Code varchar(50),
    JFDate datetime,
    JFValue decimal(18,4) DEFAULT 0,
    JF float DEFAULT 0,
    GroupID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Name varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);
