#include "EngineFixture.h"

#include <QDateTime>
#include <QStringList>
#include <QVersionNumber>
#include <vector>

namespace systemstatementstests {

using dbtest::EngineName;
using dbtest::EngineTest;

namespace {

// Statements as the system writes them, Access text for the file engine and
// SQL Server text for the server, run through the component on each engine.
class SystemStatementsTest : public EngineTest {
protected:
    QString For(const char* access, const char* server) const { return QString::fromUtf8(Server() ? server : access); }

    // A date read back: a timestamp from the server, its ISO text from the
    // file engine.
    static QDateTime DateOf(const QVariant& value) {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime();
        return QDateTime::fromString(value.toString().replace(u' ', u'T'), Qt::ISODate);
    }

    // One column of every row, in the query's order.
    QStringList Column(const QString& sql, const char* field) {
        QStringList values;
        auto rs = Open(sql);
        for (; rs && !rs->Eof(); rs->MoveNext())
            values << rs->Value(QString::fromLatin1(field)).toString();
        return values;
    }
};

// An asset is scrapped when today is strictly later than its start plus its
// years of life at 365 days each; the fraction of a year counts in days.
TEST_P(SystemStatementsTest, AssetsPastTheirLifeAreFoundByDays) {
    Exec("CREATE TABLE EquipMent (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), BeginDate "
         "datetime, UseYears float DEFAULT 0, UseState varchar(20))");
    const QDate today = QDate::currentDate();
    struct Asset {
        int id;
        int daysAgo;
        double years;
        const char* state;
    };
    const Asset assets[] = {
        {1, 366, 1, "在用"},   // ended yesterday
        {2, 300, 1, "在用"},   // two months to go
        {3, 183, 0.5, "在用"}, // ended yesterday at noon
        {4, 181, 0.5, "在用"}, // ends tomorrow at noon
        {5, 4000, 1, "已报废"},
        {6, 800, 2.5, "在用"}, // 912.5 days
    };
    for (const Asset& a : assets) {
        ASSERT_TRUE(db->ExecSqlParams("Insert Into EquipMent (ID, Code, Name, BeginDate, UseYears, UseState) Values "
                                      "(?, ?, ?, ?, ?, ?)",
                                      {a.id, QStringLiteral("E%1").arg(a.id), QStringLiteral("资产%1").arg(a.id),
                                       QDateTime(today.addDays(-a.daysAgo), QTime(0, 0)), a.years,
                                       QString::fromUtf8(a.state)}))
            << db->ErrorText().toStdString();
    }
    const QString query = For("select ID,Code,Name, BeginDate,UseYears,(BeginDate+UseYears*365) As newyears from "
                              "equipment where date()>(begindate+UseYears*365)  And UseState<>'已报废' Order By ID",
                              "select ID,Code,Name, BeginDate,UseYears,(BeginDate+UseYears*365) As newyears from "
                              "equipment where getdate()>(begindate+UseYears*365)  And UseState<>'已报废' Order By ID");
    const QStringList found = Column(query, "ID");
    EXPECT_EQ(found, (QStringList{"1", "3"}));

    // The end of life is a date and time: half a year is 182 days and 12 hours.
    auto rs = Open("Select BeginDate + UseYears*365 As EndOfLife, BeginDate - 1 As DayBefore From EquipMent Where ID=3");
    ASSERT_TRUE(rs && !rs->Eof());
    const QDate begin = today.addDays(-183);
    EXPECT_EQ(DateOf(rs->Value("EndOfLife")), QDateTime(begin.addDays(182), QTime(12, 0)));
    EXPECT_EQ(DateOf(rs->Value("DayBefore")), QDateTime(begin.addDays(-1), QTime(0, 0)));

    for (const QString& id : found)
        Exec("Update EquipMent Set UseState='已报废' Where ID=" + id);
    EXPECT_EQ(Column(query, "ID"), QStringList());
}

// Copying the project areas into the analysis table by project name, in
// every form the code writes for the engine.
TEST_P(SystemStatementsTest, JoinedUpdatesCopyFromTheOtherTable) {
    if (!Server()) {
        // The file engine's UPDATE ... FROM came with SQLite 3.33.
        const auto version = QVersionNumber::fromString(Column("Select sqlite_version() As v", "v").value(0));
        EXPECT_GE(version, QVersionNumber(3, 33)) << version.toString().toStdString();
    }
    Exec("CREATE TABLE HT_XMB (ID int NOT NULL PRIMARY KEY, Name varchar(50), GCJZMJ float DEFAULT 0, GCJRMJ float "
         "DEFAULT 0)");
    Exec("CREATE TABLE HT_SFJHEx (ID int NOT NULL PRIMARY KEY, XMName varchar(50), GCJZMJ float DEFAULT 0, GCJRMJ "
         "float DEFAULT 0)");
    Exec("Insert Into HT_XMB (ID, Name, GCJZMJ, GCJRMJ) Values (1, '北区', 100, 10)");
    Exec("Insert Into HT_XMB (ID, Name, GCJZMJ, GCJRMJ) Values (2, '南区', 200, 20)");
    Exec("Insert Into HT_SFJHEx (ID, XMName) Values (1, '北区')");
    Exec("Insert Into HT_SFJHEx (ID, XMName) Values (2, '南区')");
    Exec("Insert Into HT_SFJHEx (ID, XMName, GCJZMJ, GCJRMJ) Values (3, '西区', 5, 5)");
    Exec("Insert Into HT_SFJHEx (ID, XMName) Values (4, '北区')");

    const std::vector<const char*> access{
        "UPDATE HT_XMB AS B INNER JOIN HT_SFJHEx AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ, A.GCJRMJ = "
        "B.GCJRMJ",
        "update HT_SFJHEx a ,HT_XMB b set a.GCJZMJ=b.GCJZMJ, a.GCJRMJ=b.GCJRMJ  where a.XMName=b.Name",
    };
    const std::vector<const char*> server{
        "UPDATE A  Set A.GCJZMJ=B.GCJZMJ,A.GCJRMJ=B.GCJRMJ From HT_SFJHEx As A,HT_XMB As B Where A.XMName=B.Name",
        "UPDATE A SET A.GCJZMJ = B.GCJZMJ, A.GCJRMJ = B.GCJRMJ FROM HT_SFJHEx A INNER JOIN HT_XMB B ON B.Name = "
        "A.XMName",
        access[0], // the Access form written for the server too
    };
    for (const char* sql : Server() ? server : access) {
        SCOPED_TRACE(sql);
        Exec("Update HT_SFJHEx Set GCJZMJ = 0, GCJRMJ = 0 Where ID <> 3");
        Exec(QString::fromUtf8(sql));
        EXPECT_EQ(Column("Select GCJZMJ From HT_SFJHEx Order By ID", "GCJZMJ"), (QStringList{"100", "200", "5", "100"}));
        EXPECT_EQ(Column("Select GCJRMJ From HT_SFJHEx Order By ID", "GCJRMJ"), (QStringList{"10", "20", "5", "10"}));
        EXPECT_EQ(Column("Select GCJZMJ From HT_XMB Order By ID", "GCJZMJ"), (QStringList{"100", "200"}));
    }

    // The join's condition and the statement's own stay apart.
    Exec("Update HT_SFJHEx Set GCJZMJ = 0 Where ID <> 3");
    Exec(For("UPDATE HT_XMB AS B INNER JOIN HT_SFJHEx AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ Where A.ID = 1 "
             "Or A.ID = 3",
             "UPDATE A SET A.GCJZMJ = B.GCJZMJ FROM HT_SFJHEx A INNER JOIN HT_XMB B ON B.Name = A.XMName Where A.ID = "
             "1 Or A.ID = 3"));
    EXPECT_EQ(Column("Select GCJZMJ From HT_SFJHEx Order By ID", "GCJZMJ"), (QStringList{"100", "0", "5", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SystemStatementsTest, ::testing::Values(0L, 1L), EngineName);

} // namespace

} // namespace systemstatementstests
