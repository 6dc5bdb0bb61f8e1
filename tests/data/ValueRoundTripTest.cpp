/*
 * Checks on both engines that the databases store, compare, default and refuse values the way the
 * program expects. The fixture builds the databases and opens the two folders the tests use, so
 * the tests can take references without further checks. Values travel as data-file text: they are
 * converted to the column's type, written through parameters, read back and turned into text again
 * for comparison. The other tests send literal SQL, as the program does, and read a single value
 * with Scalar.
 */
#include "BuiltDatabases.h"

#include "dataset/ColumnValue.h"
#include "platform/base/Variant.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

namespace datatest::valueroundtriptests {
namespace {

class ValuesOnEngine : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        if (GetParam() == EngineKind::Postgres)
            QV_SKIP_WITHOUT_PG_SERVER();
        built = std::make_unique<BuiltDatabases>(GetParam());
        QString error;
        // Opening both folders here, with a fatal assertion, is what allows Db to dereference its
        // result unchecked. A test that needs another folder has to add it to this list.
        for (const char* folder : {"qvtmp", "qvcfg"}) {
            platform::db::DbGate11* db = built->Db(QString::fromLatin1(folder), &error);
            ASSERT_NE(db, nullptr) << folder << ": " << error.toStdString();
        }
    }

    // Precondition: the folder is one that SetUp has opened.
    platform::db::DbGate11& Db(const char* folder) {
        QString ignored;
        return *built->Db(QString::fromLatin1(folder), &ignored);
    }

    // The first row's first value as data-file text; "<none>" without a row.
    static QString Scalar(platform::db::DbGate11& db, const QString& sql) {
        // The marker keeps a query without rows apart from a stored empty text. A query that fails
        // returns it too, after recording the failure.
        const auto rs = db.OpenRs(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.ErrorText().toStdString();
        if (!rs || rs->Eof())
            return QStringLiteral("<none>");
        return dataset::TextFromValue(rs->Value(0));
    }

    std::unique_ptr<BuiltDatabases> built;
};

// One column of a row under test; the same text serves as the input and as the expected result.
struct Cell {
    const char* column;
    const char* text; // as a data file writes it
};

// Writes the cells as one row through statement parameters typed by the
// table's columns, then reads every cell back.
void ExpectRowRoundTrips(platform::db::DbGate11& db, const QString& table, const std::vector<Cell>& cells) {
    // Opened without rows, just for the column types. The first cell must be the ID, as its text
    // goes unquoted into the condition that finds the row again.
    const auto shape = db.OpenRs(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    ASSERT_TRUE(shape) << db.ErrorText().toStdString();
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const Cell& cell : cells) {
        const QString column = QString::fromLatin1(cell.column);
        const int index = shape->FieldIndex(column);
        ASSERT_GE(index, 0) << cell.column;
        QVariant value;
        QString reason;
        // The column's type decides how the text is read, not its look: "0x00ff10" becomes bytes
        // because ContB is binary, and "7" a number because ID is one.
        ASSERT_TRUE(dataset::ValueFromText(QString::fromUtf8(cell.text), shape->FieldAt(index).type, &value, &reason))
            << cell.column << ": " << reason.toStdString();
        columns << column;
        // Placeholders keep line breaks and Chinese text out of the SQL string, so the test covers
        // the values and not the quoting.
        marks << QStringLiteral("?");
        values << value;
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    ASSERT_TRUE(db.ExecSqlParams(insert, values)) << insert.toStdString() << ": " << db.ErrorText().toStdString();

    // The columns are selected in the order of the cells, so value i belongs to cell i in the loop
    // below.
    const auto rs = db.OpenRs(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3")
                                  .arg(columns.join(QStringLiteral(", ")), table, QString::fromUtf8(cells[0].text)));
    ASSERT_TRUE(rs && !rs->Eof()) << db.ErrorText().toStdString();
    // Comparing texts also catches a changed form: 0.85 coming back as 0.8500 would fail, although
    // the number is equal.
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(dataset::TextFromValue(rs->Value(int(i))), QString::fromUtf8(cells[i].text))
            << table.toStdString() << "." << cells[i].column;
}

TEST_P(ValuesOnEngine, RowOfEveryColumnTypeRoundTrips) {
    platform::db::DbGate11& db = Db("qvtmp");
    // A bill header: whole number, short and long text, money, ratio, date-time.
    ExpectRowRoundTrips(db, QStringLiteral("JXC_IOCK"),
                        {{"ID", "7"}, {"OrderType", "41"}, {"Code", "XS-0001"}, {"Customer", "上海某某贸易公司"},
                         {"TotalPrice", "1234.5678"}, {"Agio", "0.85"}, {"BillDate", "2024-02-29 13:45:10"},
                         {"Remark", "第一行\n第二行"}});
    // A goods line: quantity and price with six decimals.
    ExpectRowRoundTrips(db, QStringLiteral("JXC_IOCKCJB"),
                        {{"ID", "9"}, {"BillCode", "XS-0001"}, {"Amount", "12.345678"}, {"Price", "0.000125"},
                         {"IOType", "-1"}});
    // A dictionary entry: flag, double.
    ExpectRowRoundTrips(db, QStringLiteral("Pub_TypeDetail"), {{"ID", "3"}, {"IsSys", "1"}, {"Data", "0.1"}});
    // An attachment: binary content; a contact record: long text.
    ExpectRowRoundTrips(db, QStringLiteral("Pub_CJImg"), {{"ID", "4"}, {"ContB", "0x00ff10"}});
    // A date given without a time must come back without one; the bill header above covers the
    // form with a time.
    ExpectRowRoundTrips(db, QStringLiteral("CRM_RelInfo"),
                        {{"ID", "5"}, {"Cont", "很长的联系内容，跨越多行。\n第二段"}, {"RelDate", "2023-12-31"}});
}

// Dates written as "yyyy-MM-dd HH:mm:ss" text compare with date literals,
// texts compare without regard to case, and flags take True and False.
TEST_P(ValuesOnEngine, StoredValuesCompareAsTheProgramWritesThem) {
    platform::db::DbGate11& db = Db("qvtmp");
    const EngineKind kind = GetParam();
    ASSERT_TRUE(db.ExecSql(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate) VALUES "
                                          "(21, 31, 'cg-0001', '2024-03-05 08:30:00')")))
        << db.ErrorText().toStdString();
    // The flag words differ by engine: True and False for Sqlite, 1 and 0 for Postgres. The same
    // words are used to store the flags and to query them.
    const QString trueWord = kind == EngineKind::Sqlite ? QStringLiteral("True") : QStringLiteral("1");
    const QString falseWord = kind == EngineKind::Sqlite ? QStringLiteral("False") : QStringLiteral("0");
    ASSERT_TRUE(db.ExecSql(QStringLiteral("INSERT INTO Pub_TypeDetail (ID, Name, IsSys) VALUES (31, 'a', %1)")
                               .arg(trueWord)))
        << db.ErrorText().toStdString();
    ASSERT_TRUE(db.ExecSql(QStringLiteral("INSERT INTO Pub_TypeDetail (ID, Name, IsSys) VALUES (32, 'b', %1)")
                               .arg(falseWord)))
        << db.ErrorText().toStdString();

    struct Case {
        QString sql;
        const char* expected;
    };
    // The half-open date range holds the bill of 08:30 on 5 March, while "before 5 March" must
    // not. The user search expects ADMIN to match one account that is already in the built
    // database. The query for the true flag has no ID range and Scalar reads the first row, so a
    // lower ID with that flag set would change its result.
    const Case cases[] = {
        {QStringLiteral("SELECT Code FROM JXC_IOCK WHERE BillDate >= %1 AND BillDate < %2")
             .arg(DateLiteral(kind, QStringLiteral("2024-03-05")), DateLiteral(kind, QStringLiteral("2024-03-06"))),
         "cg-0001"},
        {QStringLiteral("SELECT COUNT(*) FROM JXC_IOCK WHERE BillDate < %1")
             .arg(DateLiteral(kind, QStringLiteral("2024-03-05"))),
         "0"},
        {QStringLiteral("SELECT ID FROM JXC_IOCK WHERE Code = 'CG-0001'"), "21"},
        {QStringLiteral("SELECT COUNT(*) FROM Sys_Users WHERE Name = 'ADMIN'"), "1"},
        {QStringLiteral("SELECT ID FROM Pub_TypeDetail WHERE IsSys = %1 ORDER BY ID").arg(trueWord), "31"},
        {QStringLiteral("SELECT ID FROM Pub_TypeDetail WHERE IsSys = %1 AND ID BETWEEN 31 AND 32").arg(falseWord), "32"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scalar(db, c.sql), QString::fromUtf8(c.expected)) << c.sql.toStdString();
}

// Columns the program leaves to the value a new row gets.
TEST_P(ValuesOnEngine, NewRowsTakeTheDefaultsTheProgramReliesOn) {
    struct Case {
        const char* folder;
        const char* insert;
        const char* read;
        const char* expected;
    };
    // Adding columns checks several defaults at once: SKType + FKType + TKType would be null if
    // one of the three were null, so 0 shows that each has a value. The log time differs on every
    // run, so the test asks only that it is not null. Reads without a condition rely on the table
    // holding just the new row.
    const Case cases[] = {
        {"qvtmp", "INSERT INTO Sys_Log (Action) VALUES ('Login')", "SELECT Resultion FROM Sys_Log", "1"},
        {"qvtmp", "INSERT INTO Sys_Log (Action) VALUES ('Login')",
         "SELECT COUNT(*) FROM Sys_Log WHERE OccurTime IS NULL", "0"},
        {"qvtmp", "INSERT INTO HT_SFJH (ID, ObjID) VALUES (1001, 1)", "SELECT YiShouMoney FROM HT_SFJH WHERE ID = 1001",
         "0"},
        {"qvtmp", "INSERT INTO JXC_IOCKCJB (ID, BillCode) VALUES (9001, 'x')", "SELECT AgioFlag FROM JXC_IOCKCJB WHERE ID = 9001",
         "1"},
        {"qvtmp", "INSERT INTO JXC_IOCK (ID, Code) VALUES (9001, 'x')",
         "SELECT SKType + FKType + TKType FROM JXC_IOCK WHERE ID = 9001", "0"},
        {"qvtmp", "INSERT INTO Anly_CKCJB (CLCode) VALUES ('x')", "SELECT QMAmount + QCSumPrice FROM Anly_CKCJB", "0"},
        {"qvtmp", "INSERT INTO Pub_TypeList (ID, Code) VALUES (1, 'x')", "SELECT GridType FROM Pub_TypeList", "12"},
        {"qvcfg", "INSERT INTO AnlyList (ID, Name) VALUES (99001, 'x')", "SELECT SqlConType FROM AnlyList WHERE ID = 99001", "-1"},
    };
    for (const Case& c : cases) {
        platform::db::DbGate11& db = Db(c.folder);
        ASSERT_TRUE(db.ExecSql(QString::fromUtf8(c.insert))) << c.insert << ": " << db.ErrorText().toStdString();
        EXPECT_EQ(Scalar(db, QString::fromUtf8(c.read)), QString::fromUtf8(c.expected)) << c.read;
        // The table name is the third word of the insert: section 2 of "INSERT INTO Sys_Log
        // (Action) ..." is Sys_Log. New cases must keep that form. Emptying the table lets the
        // next case insert into it again, as the two Sys_Log cases do.
        ASSERT_TRUE(db.ExecSql(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(c.insert).section(u' ', 2, 2))));
    }
}

// Keys two workstations would otherwise break: bill codes per bill type,
// login names, list codes and grid column keys, without regard to case.
TEST_P(ValuesOnEngine, UniqueKeysRefuseASecondRow) {
    struct Case {
        const char* folder;
        const char* first;
        const char* clash; // refused
        const char* other; // accepted
    };
    // Each clash has its own ID where one is given, so the refusal can come only from the key
    // under test. SK-1 of type 81 blocks sk-1 of type 71, while for GridDisp the same key is free
    // under another GridType. For Pub_ParmSet, parents 0 and 1 share their codes, but a row under
    // parent -1 may repeat one.
    const Case cases[] = {
        // Lines name their bill by code alone: one code per header table,
        // whatever the bill type.
        {"qvtmp", "INSERT INTO JXC_SFB (ID, OrderType, Code) VALUES (1, 81, 'SK-1')",
         "INSERT INTO JXC_SFB (ID, OrderType, Code) VALUES (2, 71, 'sk-1')",
         "INSERT INTO JXC_SFB (ID, OrderType, Code) VALUES (3, 71, 'SK-2')"},
        {"qvtmp", "INSERT INTO Sys_Users (ID, Name) VALUES (50, 'Zhang')",
         "INSERT INTO Sys_Users (ID, Name) VALUES (51, 'ZHANG')", "INSERT INTO Sys_Users (ID, Name) VALUES (52, 'Li')"},
        {"qvtmp", "INSERT INTO Pub_TypeList (ID, Code) VALUES (-1, 'TestList')",
         "INSERT INTO Pub_TypeList (ID, Code) VALUES (-2, 'testlist')",
         "INSERT INTO Pub_TypeList (ID, Code) VALUES (-3, 'OtherTestList')"},
        {"qvcfg", "INSERT INTO GridDisp (ID, GridType, [Key]) VALUES (9001, 9, 'Code')",
         "INSERT INTO GridDisp (ID, GridType, [Key]) VALUES (9002, 9, 'CODE')",
         "INSERT INTO GridDisp (ID, GridType, [Key]) VALUES (9003, 10, 'Code')"},
        {"qvtmp", "INSERT INTO Pub_ParmSet (ParentID, Code, [Value]) VALUES (0, 'Cess', '17')",
         "INSERT INTO Pub_ParmSet (ParentID, Code, [Value]) VALUES (1, 'cess', '13')",
         "INSERT INTO Pub_ParmSet (ParentID, Code, [Value]) VALUES (-1, 'Cess', 'Key|')"},
    };
    for (const Case& c : cases) {
        platform::db::DbGate11& db = Db(c.folder);
        ASSERT_TRUE(db.ExecSql(QString::fromUtf8(c.first))) << c.first << ": " << db.ErrorText().toStdString();
        // The first row must already be stored; the clash is refused because of it, and the
        // accepted row then shows that the table still takes other keys.
        EXPECT_FALSE(db.ExecSql(QString::fromUtf8(c.clash))) << c.clash;
        EXPECT_TRUE(db.ExecSql(QString::fromUtf8(c.other))) << c.other << ": " << db.ErrorText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ValuesOnEngine, ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
} // namespace datatest::valueroundtriptests
