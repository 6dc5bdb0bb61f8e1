#include "SalaryPeriods.h"

#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "designers/DesignerSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "records/FieldKinds.h"

#include <QSet>

namespace dictionaries {

namespace {

using platform::db::DbGate11;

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

double Number(DbGate11& db, const QString& sql, const QVariantList& params) {
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    return rs && !rs->Eof() ? core::NumberOf(rs->Value(0)) : 0;
}

// The salary rows' numeric columns a new period takes over.
QStringList TakenOverColumns(DbGate11& db) {
    QStringList columns;
    const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From GZ_GZDetail Where 1=-1"));
    for (int i = 0; rs && i < rs->FieldCount(); ++i) {
        const platform::db::FieldInfo& field = rs->FieldAt(i);
        if (mdlDoc::GetFieldType(field.type) == 1 && !IsKeptFromDefault(field.name) && designers::IsPlainName(field.name))
            columns << field.name;
    }
    return columns;
}

// The rows of the members whose employee exists, inside the caller's transaction.
bool InsertMemberRows(DbGate11& db, platform::db::Transaction& work, long lGZZTID, long lZTID) {
    const bool department =
        core::gDBVer >= 18 && !designers::TableColumn(db, QStringLiteral("GZ_GZDetail"), QStringLiteral("GZDepartMent")).isEmpty();
    return work.Exec(department ? QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID, GZDepartMent) "
                                                 "Select Cast(? As Int), A.EmpID, R.NewDepartMent From GZ_ZTRYB A "
                                                 "Inner Join RS_Employee R On A.EmpID = R.ID Where A.ZTID = ? Order By A.EmpID")
                                : QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID) "
                                                 "Select Cast(? As Int), A.EmpID From GZ_ZTRYB A "
                                                 "Inner Join RS_Employee R On A.EmpID = R.ID Where A.ZTID = ? Order By A.EmpID"),
                     {qlonglong(lGZZTID), qlonglong(lZTID)});
}

// The default period's values for the same employees, one bound update per
// default row; the later of two rows of one employee wins.
bool SeedFromDefault(DbGate11& db, platform::db::Transaction& work, long lGZZTID, long lZTID) {
    const platform::db::RecordsetPtr period = db.OpenRsParams(
        QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And IsDft=1 Order By ID"), {qlonglong(lZTID)});
    if (!period)
        return false;
    if (period->Eof())
        return true;
    const long defaultID = long(core::NumberOf(period->Value(0)));
    if (defaultID == lGZZTID)
        return true;
    const QStringList columns = TakenOverColumns(db);
    if (columns.isEmpty())
        return true;
    const platform::db::RecordsetPtr rows = db.OpenRsParams(
        QStringLiteral("Select EmpID, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From GZ_GZDetail Where ObjID=? Order By ID"),
        {qlonglong(defaultID)});
    if (!rows)
        return false;
    QString sql = QStringLiteral("Update GZ_GZDetail Set ");
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns.at(i) + QStringLiteral("=?");
    sql += QStringLiteral(" Where ObjID=? And EmpID=?");
    for (; !rows->Eof(); rows->MoveNext()) {
        QVariantList values;
        values.reserve(columns.size() + 2);
        for (int i = 1; i <= columns.size(); ++i)
            values << core::NumberOf(rows->Value(i));
        values << qlonglong(lGZZTID) << qlonglong(core::NumberOf(rows->Value(0)));
        if (!work.Exec(sql, values))
            return false;
    }
    return true;
}

} // namespace

int DaysOfMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    return QDate(year, month, 1).daysInMonth();
}

QString PeriodName(int year, int month) {
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

bool IsKeptFromDefault(const QString& column) { return KeptColumns().contains(column.toUpper()); }

bool InitGZZTInfo(DbGate11& db, long lGZZTID, long lZTID, QString* error) {
    platform::db::StatementsFailTogether together(db);
    platform::db::Transaction work(db);
    const bool done = work.Exec(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {qlonglong(lGZZTID)}) &&
                      InsertMemberRows(db, work, lGZZTID, lZTID) && SeedFromDefault(db, work, lGZZTID, lZTID) &&
                      work.Commit();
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
    if (Number(db, QStringLiteral("Select Count(*) From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"),
               {qlonglong(lZTID), year, month}) > 0) {
        refusal = QStringLiteral("帐套 ") + period.name + QStringLiteral(" 已经存在,请重新输入!");
        return std::nullopt;
    }
    platform::db::StatementsFailTogether together(db);
    platform::db::Transaction work(db);
    bool done = work.Exec(QStringLiteral("Insert Into GZ_GZZT (ZTID, Name, GZDate, GZYear, GZMonth, GZDays) Values (?,?,?,?,?,?)"),
                          {qlonglong(lZTID), period.name, period.date, year, month, period.days});
    if (done) {
        period.id = long(Number(db, QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"),
                                {qlonglong(lZTID), year, month}));
        done = period.id > 0 && InsertMemberRows(db, work, period.id, lZTID) &&
               SeedFromDefault(db, work, period.id, lZTID) && work.Commit();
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
    const long before = SalaryRowCount(db, lGZZTID);
    platform::db::Transaction work(db);
    const bool done =
        work.Exec(QStringLiteral("Insert Into GZ_GZDetail (ObjID, EmpID) Select Cast(? As Int), A.EmpID From GZ_ZTRYB A "
                                 "Inner Join RS_Employee R On A.EmpID = R.ID Where A.ZTID=? And Not Exists "
                                 "(Select 1 From GZ_GZDetail G Where G.ObjID=? And G.EmpID=A.EmpID)"),
                  {qlonglong(lGZZTID), qlonglong(lZTID), qlonglong(lGZZTID)}) &&
        work.Commit();
    return done ? SalaryRowCount(db, lGZZTID) - before : -1;
}

} // namespace dictionaries
