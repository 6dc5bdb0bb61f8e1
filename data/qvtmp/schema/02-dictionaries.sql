-- Template account set qvtmp.sys: dictionaries, drop-down lists and category tables.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Drop-down and dictionary list definitions, one row per list. A list whose
-- tblName is empty keeps its own entries in Pub_TypeDetail; lists made on
-- demand take IDs downwards from the smallest. Codes are unique.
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

-- Entries of the lists that keep their own entries (ObjID = Pub_TypeList.ID).
CREATE TABLE Pub_TypeDetail (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    SName varchar(50),
    OrderNo int DEFAULT 0,
    ParentID int DEFAULT 0,
    Data float,
    InOutType int,
    ChangeType int,
    ForeColor int,
    BackColor int,
    FileName varchar(255),
    IsSys smallint DEFAULT 0,
    Remark varchar(255),
    Agio float,
    YHAgio float
);

-- Bank accounts (account lists and the bank analysis).
CREATE TABLE Pub_Bank (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    BankAccount varchar(50),
    OrderNo int DEFAULT 0,
    Remark varchar(255)
);

-- Receipt, payment and return type codes with their texts. Bill prints join
-- all three codes with INNER JOIN, so every code in use needs a row and the
-- codes are never Null.
CREATE TABLE Pub_SFType (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SKType int DEFAULT 0,
    SKTypeEx varchar(50),
    FKType int DEFAULT 0,
    FKTypeEx varchar(50),
    TKType int DEFAULT 0,
    TKTypeEx varchar(50)
);

-- Accounting subjects: the entry table of list 191, a tree.
CREATE TABLE CW_SubjectNew (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Colours (colour and size dictionaries).
CREATE TABLE FZ_Color (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Sizes (colour and size dictionaries).
CREATE TABLE FZ_Size (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Colour groups.
CREATE TABLE FZ_ColorGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Size groups.
CREATE TABLE FZ_SizeGroup (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    OrderNo int DEFAULT 0
);

-- Membership of a colour in a colour group: ObjID is the group, ID the member.
CREATE TABLE FZ_ColorRel (
    ObjID int NOT NULL,
    ID int NOT NULL,
    PRIMARY KEY (ObjID, ID)
);

-- Membership of a size in a size group: ObjID is the group, ID the member.
CREATE TABLE FZ_SizeRel (
    ObjID int NOT NULL,
    ID int NOT NULL,
    PRIMARY KEY (ObjID, ID)
);

-- Person groups: the group table a list window uses when its definition names none.
CREATE TABLE PersonGroup (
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
