-- Template account set qvtmp.sys: approval flows.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Approval flows (group OA_FlowGroup). DBID is the record type served;
-- UserListPerm the starters ("[所有人]" everybody).
CREATE TABLE OA_FlowList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DBID int DEFAULT 0,
    GroupID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Name varchar(100),
    UserListPerm text,
    StepS int DEFAULT 0
);

-- Steps of a flow (ObjID), one per step number.
CREATE TABLE OA_FlowStep (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    StepNo int DEFAULT 0,
    Name varchar(100),
    AuthManList text
);
CREATE UNIQUE INDEX UX_OA_FlowStep_Step ON OA_FlowStep (ObjID, StepNo);

-- Step list of a flow (ObjID).
CREATE TABLE OA_FlowDetail (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    OrderNo int DEFAULT 0,
    Name varchar(100)
);

-- Flow groups.
CREATE TABLE OA_FlowGroup (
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

-- Approval history, one row per action, numbered by the database. The note
-- is AuthNote; the bill editor reads it as AuthCont, which is kept equal to it.
CREATE TABLE OA_AuthStep (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DBID int DEFAULT 0,
    FlowID int DEFAULT 0,
    ObjID int DEFAULT 0,
    BillCode varchar(50),
    StepName varchar(100),
    StepNo int DEFAULT 0,
    AuthTime datetime,
    AuthMan varchar(50),
    AuthResult varchar(50),
    AuthNote text,
    AuthCont text,
    NextAuthMan varchar(255),
    AuthStatus varchar(50)
);

-- Approval entries: one row per record and flow (record type 4213);
-- ParentID 0 on every entry.
CREATE TABLE OA_FlowAuthList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    DBID int DEFAULT 0,
    FlowID int DEFAULT 0,
    AuthStepNo int DEFAULT 0,
    ParentID int DEFAULT 0,
    FlowSDate datetime,
    FlowEDate datetime,
    BillDate datetime,
    AuthTime datetime,
    Code varchar(50),
    Name varchar(100),
    OrderCaption varchar(100),
    AuthStepName varchar(100),
    BillMan varchar(50),
    AuthMan varchar(50),
    AuthResult varchar(50),
    AuthStatus varchar(50),
    NextAuthMan varchar(255),
    AuthEdManList varchar(255)
);
