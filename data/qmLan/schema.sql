-- Language database qmLan.sys: the captions recorded per window and the
-- replacement texts applied when the multi-language option is on.

-- One row per recorded window (Code is the caller's key).
CREATE TABLE FrmList (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo int DEFAULT 0,
    Code varchar(255),
    Name varchar(255)
);

-- One row per recorded element of a window (ObjID = FrmList.ID): the recorded
-- text (Name, Caption) and the text shown instead (Title).
CREATE TABLE FrmDetail (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ObjID int DEFAULT 0,
    Code varchar(255),
    Name varchar(255),
    Caption varchar(255),
    Title varchar(255),
    OrderNo int DEFAULT 0
);
CREATE UNIQUE INDEX UX_FrmDetail_ObjID_Code ON FrmDetail (ObjID, Code);
