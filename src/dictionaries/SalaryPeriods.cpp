/*
 * Fills and clears the salary rows of periods with statements that run inside the database, so no
 * row passes through the program. InitGZZTInfo and CreatePeriod each open a transaction and pass
 * it to BuildRows, which leaves the commit to them, so their own delete or insert stands or falls
 * with the rows. BuildRows finds the default period and asks TakenOverColumns which columns to
 * copy; without a usable default period or columns it makes rows with defaults alone. The counting
 * functions read through Number. Nothing is remembered between calls except the fixed set of
 * column names.
 */
#include "SalaryPeriods.h"

#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "designers/DesignerSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "core/FieldKinds.h"

#include <QSet>

namespace dictionaries {

namespace {

using platform::db::DbGate11;

// Entries must be in upper case, because IsKeptFromDefault raises the name before looking it up.
// OBJID and EMPID have to stay in the set: BuildRows already names both in its insert, and copying
// them would list them twice.
const QSet<QString>& KeptColumns() {
    static const QSet<QString> names{
        QStringLiteral("SJ"),           QStringLiteral("SUM"),          QStringLiteral("GZYEAR"),
        QStringLiteral("GZDAYS"),       QStringLiteral("QQDAYS"),       QStringLiteral("GZMONTH"),
        QStringLiteral("GZYEARMONTH"),  QStringLiteral("ZTID"),         QStringLiteral("ISJZ"),
        QStringLiteral("ISDFT"),        QStringLiteral("ID"),           QStringLiteral("OBJID"),
        QStringLiteral("ORDERNO"),      QStringLiteral("EMPID"),        QStringLiteral("CURMONTXDAYS"),
        QStringLiteral("CURMONQJDAYS"), QStringLiteral("CQDAYS"),       QStringLiteral("CURMONJBDAYS"),
        QStringLiteral("DAYGZ"),        QStringLiteral("YFGZ"),         QStringLiteral("FLAGF"),
        QStringLiteral("MARKF"),        QStringLiteral("WORKYEARS")};
    return names;
}

// The answer 0 stands for a failed query and an empty result as well as for a stored zero, so
// callers cannot tell these apart. CreatePeriod makes use of this by taking an ID of 0 as failure.
double Number(DbGate11& db, const QString& sql, const QVariantList& params) {
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    return rs && !rs->Eof() ? core::NumberOf(rs->Value(0)) : 0;
}

// The salary rows' numeric columns a new period takes over.
QStringList TakenOverColumns(DbGate11& db) {
    QStringList columns;
    // The condition is never true, so the query brings the table's fields without any rows.
    const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From GZ_GZDetail Where 1=-1"));
    for (int i = 0; rs && i < rs->FieldCount(); ++i) {
        const platform::db::FieldInfo& field = rs->FieldAt(i);
        // The names are joined into SQL text in BuildRows, hence the plain-name check. If the
        // query failed, the list stays empty and BuildRows falls back to the columns' defaults.
        if (mdlDoc::GetFieldType(field.type) == 1 && !IsKeptFromDefault(field.name) && designers::IsPlainName(field.name))
            columns << field.name;
    }
    return columns;
}

bool HasDepartment(DbGate11& db) {
    // The version is tested first, so the table is asked about the column only from version 18 on.
    return core::gDBVer >= 18 &&
           !designers::TableColumn(db, QStringLiteral("GZ_GZDetail"), QStringLiteral("GZDepartMent")).isEmpty();
}

// The salary rows of the members whose employee exists, inside the caller's
// transaction, made by the database in two statements: the members the
// default period has a row for take that row's numeric values (the later
// row of an employee who has two; an empty value as 0), the others the
// columns' defaults.
bool BuildRows(DbGate11& db, platform::db::Transaction& work, long lGZZTID, long lZTID) {
    const bool department = HasDepartment(db);
    // The department must be in both this text and the source below or in neither, or the column
    // and value counts differ. The bracket stays open so that BuildRows can append more columns.
    const QString target = department ? QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID, GZDepartMent")
                                      : QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID");
    // The cast gives the bound period ID a type, since a bare parameter in a select list has no
    // column to take one from.
    const QString source = department ? QStringLiteral("Select Cast(? As Int), A.EmpID, R.NewDepartMent")
                                      : QStringLiteral("Select Cast(? As Int), A.EmpID");
    const QString members = QStringLiteral(" From GZ_ZTRYB A Inner Join RS_Employee R On A.EmpID = R.ID");
    // Should several periods be marked as default, the order makes the one with the lowest ID
    // count.
    const platform::db::RecordsetPtr period = db.OpenRsParams(
        QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And IsDft=1 Order By ID"), {qlonglong(lZTID)});
    if (!period)
        return false;
    const long defaultID = period->Eof() ? 0 : long(core::NumberOf(period->Value(0)));
    // A period that is itself the default has nothing to copy from, as InitGZZTInfo has already
    // deleted its rows. With lGZZTID 7 and defaultID 7 the list stays empty and the single
    // statement below gives all members default values.
    const QStringList columns = defaultID > 0 && defaultID != lGZZTID ? TakenOverColumns(db) : QStringList();
    if (columns.isEmpty())
        return work.Exec(target + QStringLiteral(") ") + source + members + QStringLiteral(" Where A.ZTID=? Order By A.EmpID"),
                         {qlonglong(lGZZTID), qlonglong(lZTID)});
    // Built in the same order as the joined column names, so each value lands in its own column.
    // Columns A and B give ", Coalesce(D.A, 0), Coalesce(D.B, 0)".
    QString values;
    for (const QString& column : columns)
        values += QStringLiteral(", Coalesce(D.") + column + QStringLiteral(", 0)");
    // The inner select reduces each employee to one row before the join, so nobody is inserted
    // twice: of the rows 5 and 9 for one employee, 9 is used. The three marks are, in order, the
    // new period, the default period and the account set.
    const QString seeded =
        target + QStringLiteral(", ") + columns.join(QStringLiteral(", ")) + QStringLiteral(") ") + source + values + members +
        QStringLiteral(" Inner Join (Select EmpID, Max(ID) As LastID From GZ_GZDetail Where ObjID=? Group By EmpID) M"
                       " On M.EmpID = A.EmpID Inner Join GZ_GZDetail D On D.ID = M.LastID Where A.ZTID=? Order By A.EmpID");
    // The left join with the null test picks exactly the members the seeded statement passes by,
    // so together the two statements cover each member without overlap.
    const QString plain = target + QStringLiteral(") ") + source + members +
                          QStringLiteral(" Left Join (Select EmpID From GZ_GZDetail Where ObjID=? Group By EmpID) M"
                                         " On M.EmpID = A.EmpID Where A.ZTID=? And M.EmpID Is Null Order By A.EmpID");
    return work.Exec(seeded, {qlonglong(lGZZTID), qlonglong(defaultID), qlonglong(lZTID)}) &&
           work.Exec(plain, {qlonglong(lGZZTID), qlonglong(defaultID), qlonglong(lZTID)});
}

} // namespace

int DaysOfMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    // QDate knows the leap years: February gives 29 for 2020 and 28 for 2021.
    return QDate(year, month, 1).daysInMonth();
}

QString PeriodName(int year, int month) {
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

bool IsKeptFromDefault(const QString& column) { return KeptColumns().contains(column.toUpper()); }

bool InitGZZTInfo(DbGate11& db, long lGZZTID, long lZTID, QString* error) {
    platform::db::StatementsFailTogether together(db);
    platform::db::Transaction work(db);
    // The old rows must go first, or the rebuild would add a second row for each member. A step
    // that fails stops the chain before Commit, and error is written only in that case.
    const bool done = work.Exec(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {qlonglong(lGZZTID)}) &&
                      BuildRows(db, work, lGZZTID, lZTID) && work.Commit();
    if (!done && error)
        *error = db.ErrorText();
    return done;
}

std::optional<NewPeriod> CreatePeriod(DbGate11& db, long lZTID, int year, int month, QString& refusal) {
    if (month < 1 || month > 12) {
        refusal = QStringLiteral("月份[") + QString::number(month) + QStringLiteral("]必须在1到12之间！");
        return std::nullopt;
    }
    if (year < 1900 || year > 2999) {
        refusal = QStringLiteral("年份[") + QString::number(year) + QStringLiteral("]必须在1900到2999之间！");
        return std::nullopt;
    }
    NewPeriod period;
    period.name = PeriodName(year, month);
    period.days = DaysOfMonth(year, month);
    period.date = QDate::currentDate();
    // Asked before the transaction opens, so a refusal for an existing month writes nothing.
    if (Number(db, QStringLiteral("Select Count(*) From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"),
               {qlonglong(lZTID), year, month}) > 0) {
        refusal = QStringLiteral("帐套 已经存在,请重新输入!");
        return std::nullopt;
    }
    platform::db::StatementsFailTogether together(db);
    platform::db::Transaction work(db);
    bool done = work.Exec(QStringLiteral("Insert Into GZ_GZZT (ZTID, Name, GZDate, GZYear, GZMonth, GZDays) Values (?,?,?,?,?,?)"),
                          {qlonglong(lZTID), period.name, period.date, year, month, period.days});
    if (done) {
        // The database assigns the ID, so it is read back by the same three values the check above
        // found unused. BuildRows needs it for the rows, and an ID of 0 counts as failure and
        // leaves the transaction uncommitted.
        period.id = long(Number(db, QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"),
                                {qlonglong(lZTID), year, month}));
        done = period.id > 0 && BuildRows(db, work, period.id, lZTID) && work.Commit();
    }
    if (!done) {
        refusal = QStringLiteral("工资帐套没有建立：") + db.ErrorText();
        return std::nullopt;
    }
    return period;
}

bool DeletePeriods(DbGate11& db, const QList<long>& periodIDs) {
    platform::db::StatementsFailTogether together(db);
    platform::db::Transaction work(db);
    // The rows go before the period they belong to. Single results are not tested, since Commit
    // answers for the whole list; an empty list runs no statement.
    for (const long id : periodIDs) {
        work.Exec(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {qlonglong(id)});
        work.Exec(QStringLiteral("Delete From GZ_GZZT Where ID=?"), {qlonglong(id)});
    }
    return work.Commit();
}

long MemberCount(DbGate11& db, long lZTID) {
    return long(Number(db, QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_ZTRYB On RS_Employee.ID = GZ_ZTRYB.EmpID "
                                          "Where GZ_ZTRYB.ZTID=?"),
                       {qlonglong(lZTID)}));
}

long SalaryRowCount(DbGate11& db, long lGZZTID) {
    return long(Number(db, QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_GZDetail On RS_Employee.ID = GZ_GZDetail.EmpID "
                                          "Where GZ_GZDetail.ObjID=?"),
                       {qlonglong(lGZZTID)}));
}

long AddMissingMembers(DbGate11& db, long lGZZTID, long lZTID) {
    // Counted before the insert, because the result is the difference of two counts: 40 before and
    // 43 after answers 3. The count joins the employees just as the insert does, so every added
    // row is seen.
    const long before = SalaryRowCount(db, lGZZTID);
    platform::db::Transaction work(db);
    // The period is bound twice, first as the new rows' ObjID and last for the test that the
    // member has none yet. Unlike BuildRows, this takes no values or department over; the other
    // columns get their defaults.
    const bool done =
        work.Exec(QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID) Select Cast(? As Int), A.EmpID From GZ_ZTRYB A "
                                 "Inner Join RS_Employee R On A.EmpID = R.ID Where A.ZTID=? And Not Exists "
                                 "(Select 1 From GZ_GZDetail G Where G.ObjID=? And G.EmpID=A.EmpID)"),
                  {qlonglong(lGZZTID), qlonglong(lZTID), qlonglong(lGZZTID)}) &&
        work.Commit();
    return done ? SalaryRowCount(db, lGZZTID) - before : -1;
}

} // namespace dictionaries
