-- Template account set qvtmp.sys: customers, vendors and customer relations.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Customers (group Pub_CusGroup). The totals are recomputed from the sales
-- bills; LastRelDate follows the contact notes.
CREATE TABLE Pub_Customer (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    SName varchar(50),
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    ParentID int DEFAULT 0,
    LinkMan varchar(50),
    Phone varchar(50),
    CorpAddress varchar(255),
    CorpFax varchar(50),
    HomeAddress varchar(255),
    QQ varchar(50),
    MobileTel varchar(50),
    CorpWebUrl varchar(255),
    Email varchar(255),
    Mobile varchar(50),
    CorpName varchar(100),
    CrmCust1 varchar(100),
    CrmCust2 varchar(100),
    BillMan varchar(50),
    YHAgio float,
    TotalJE decimal(18,4) DEFAULT 0,
    TotalYSFMoney decimal(18,4) DEFAULT 0,
    TotalWSFMoney decimal(18,4) DEFAULT 0,
    LastRelDate datetime,
    ObjID int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime,
    Remark varchar(255)
);

-- Customer groups.
CREATE TABLE Pub_CusGroup (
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

-- Vendors (group Pub_VenGroup). Totals come from the purchase bills, the
-- grade from VEN_GRADE.
CREATE TABLE Pub_Vender (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Code varchar(50),
    Name varchar(100),
    SName varchar(50),
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    ParentID int DEFAULT 0,
    LinkMan varchar(50),
    CorpTel varchar(50),
    HeadShip varchar(50),
    CorpFax varchar(50),
    CorpAddress varchar(255),
    CorpBankName varchar(100),
    CorpBankNumber varchar(50),
    TotalJE decimal(18,4) DEFAULT 0,
    TotalYSFMoney decimal(18,4) DEFAULT 0,
    TotalWSFMoney decimal(18,4) DEFAULT 0,
    LastRKDate datetime,
    SumGrade float DEFAULT 0,
    LastGradeDate datetime,
    ObjID int DEFAULT 0,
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

-- Vendor groups.
CREATE TABLE Pub_VenGroup (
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

-- Vendor grading rows (ObjID = vendor); sixteen scores.
CREATE TABLE VEN_GRADE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    Grade0 float DEFAULT 0,
    Grade1 float DEFAULT 0,
    Grade2 float DEFAULT 0,
    Grade3 float DEFAULT 0,
    Grade4 float DEFAULT 0,
    Grade5 float DEFAULT 0,
    Grade6 float DEFAULT 0,
    Grade7 float DEFAULT 0,
    Grade8 float DEFAULT 0,
    Grade9 float DEFAULT 0,
    Grade10 float DEFAULT 0,
    Grade11 float DEFAULT 0,
    Grade12 float DEFAULT 0,
    Grade13 float DEFAULT 0,
    Grade14 float DEFAULT 0,
    Grade15 float DEFAULT 0,
    GradeDate datetime,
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

-- Customer contact notes (ObjID = customer).
CREATE TABLE CRM_NOTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    RelDate datetime,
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

-- Service schedule 1 records (ObjID = Crm_SaleSvc.ID).
CREATE TABLE CRM_SALEBY (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    BYDate1 datetime,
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

-- Service schedule 2 records (ObjID = Crm_SaleSvc.ID).
CREATE TABLE CRM_SALEBY2 (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    BYDate2 datetime,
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

-- After-sales service records of a customer (ObjID), with the last service
-- of each schedule and its interval in months.
CREATE TABLE Crm_SaleSvc (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    AZDate datetime,
    BYDate1 datetime,
    BYDate2 datetime,
    BYPeriod1 int DEFAULT 0,
    BYPeriod2 int DEFAULT 0,
    CWCode varchar(50),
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

-- Contact (follow-up) records of a customer or person.
CREATE TABLE CRM_RelInfo (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    RelID int DEFAULT 0,
    PropType int DEFAULT 0,
    CustomerID int DEFAULT 0,
    Name varchar(100),
    PersonType varchar(100),
    ProjectName varchar(100),
    RelContent varchar(255),
    RelAddress varchar(255),
    RelMode varchar(50),
    RelType varchar(50),
    RelName varchar(100),
    RelResult varchar(255),
    RelCourse varchar(255),
    NextRelContent varchar(255),
    Remark varchar(255),
    Title varchar(100),
    Cont text,
    Result varchar(255),
    EmpMan varchar(50),
    RelMan varchar(50),
    RelBeginTime datetime,
    RelTime datetime,
    NextRelDate datetime,
    BookinDate datetime,
    RelDate datetime,
    GroupID int DEFAULT 0,
    ObjID int DEFAULT 0,
    ParentID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    MarkF int DEFAULT 0,
    CheckFlag int DEFAULT 0,
    FlagE int DEFAULT 0,
    IsSys smallint DEFAULT 0,
    Code varchar(50),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthStatus varchar(50),
    BillDate datetime,
    AuthDate datetime
);
