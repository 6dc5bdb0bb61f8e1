-- Management database dbmng.sys: the register of account sets. Master copy;
-- the working copy is made from it when missing.

-- One row per account set, addressed by DBName; at most one IsDft = 1.
CREATE TABLE DBList (
    DBName varchar(128) NOT NULL PRIMARY KEY,
    ChineseName varchar(100),
    DBSource varchar(255),
    CreateTime datetime,
    IsDft int DEFAULT 0
);
