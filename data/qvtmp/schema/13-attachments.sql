-- Attachment files of records (ObjID = the record), one table per record
-- type; the list window's attachment tabs show them. GroupID is the
-- attachment group (HT_FileGroup) chosen when the file was added.
CREATE TABLE HT_File (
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

CREATE TABLE Pub_CusFile (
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

CREATE TABLE Pub_VenFile (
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
