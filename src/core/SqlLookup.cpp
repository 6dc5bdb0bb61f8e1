/*
 * Builds small Select statements from callers' fragments, runs them on the account set or a given
 * connection, and hands back a recordset, a text or a number. Queries opened through
 * core::OpenRows raise on failure, and the surrounding catch turns that into a fallback value.
 * Queries opened with OpenRs directly give a null recordset on failure, which is passed on,
 * tested, or read as 0 by FirstNumber. GetRsByID and GetSumByWhere catch nothing, so a missing
 * account set reaches their callers.
 */
#include "SqlLookup.h"

#include "Connections.h"
#include "CurrentError.h"
#include "ErrorLog.h"
#include "Numbers.h"
#include "SqlLookupSupport.h"
#include "SqlText.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr char kJxc[] = "mdlJXC";
constexpr char kSystem[] = "mdlSystem";

// Only the name is escaped: O'Brien gives Where Name='O''Brien', while the table text goes in as
// written.
QString NameCondition(const QString& table, const QString& name) {
    return QStringLiteral("Select * From ") + table + QStringLiteral("  Where Name='") + core::SqlLiteralText(name) +
           QLatin1Char('\'');
}

// The text of one column of the first row; Empty without a row.
QVariant FirstRowText(const platform::db::RecordsetPtr& rs, const QString& field) {
    if (rs->Eof())
        return QVariant();
    // A Null column gives an empty text, which a caller can still tell from the invalid QVariant
    // returned when there is no row.
    return core::ValueText(rs->Value(field));
}

} // namespace

namespace mdlJxc {

platform::db::RecordsetPtr GetRsByID(int id, platform::db::DbGate11*& db, const QString& table) {
    // db refers to the caller's own pointer, so the connection chosen here stays with the caller
    // for later queries. It is borrowed from gDbAdo and must not be deleted.
    if (!db)
        db = &core::AccountSetDb();
    return db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id),
                      2, 3, 3, 300);
}

platform::db::RecordsetPtr GetRsByName(const QString& name, const QString& table) {
    try {
        return core::OpenRows(core::AccountSetDb(), NameCondition(table, name));
    } catch (...) {
        mdlFile::WriteErrorLog(kJxc, "GetRsByName");
        return nullptr;
    }
}

double GetSumByObjID(platform::db::DbGate11*, const QString& table, int objID, const QString& expr, QString& cond) {
    double sum = 0;
    try {
        // An empty cond stays empty and the sum covers all rows of the ObjID. "State=1" becomes "
        // and State=1", and "AND State=1" is kept. Passing the resulting text in again adds no
        // second "and", because trimming exposes the one already there.
        cond = cond.trimmed();
        if (!cond.isEmpty() && cond.left(3).toLower() != QLatin1String("and"))
            cond = QStringLiteral(" and ") + cond;
        const QString sql = QStringLiteral("Select Sum(") + expr + QStringLiteral(") From ") + table +
                            QStringLiteral(" Where ObjID=") + QString::number(objID) + QLatin1Char(' ') + cond;
        // Sum over no rows still returns one row, holding Null, so the 0 for that case comes from
        // the number reading and not from the check for a missing row.
        sum = core::FirstNumber(core::OpenRows(core::AccountSetDb(), sql));
    } catch (...) {
        mdlFile::WriteErrorLog(kJxc, "GetSumByObjID");
    }
    return sum;
}

double GetSumByWhere(platform::db::DbGate11*, const QString& table, const QString& expr, const QString& where) {
    const QString sql =
        QStringLiteral("Select Sum(") + expr + QStringLiteral(") From ") + table + QStringLiteral(" Where ") + where;
    // FirstNumber reads the null recordset of a failed query as 0, so a failure here looks the
    // same as an empty sum.
    return core::FirstNumber(core::AccountSetDb().OpenRs(sql, 2, 3, 3, 300));
}

double GetValueBySql(platform::db::DbGate11* db, QString& sql) {
    try {
        // This raises inside the try, so a null db ends as 0 instead of reaching the caller as an
        // error.
        platform::db::DbGate11& target = core::RequireDb(db);
        // The rewrite reaches the caller's sql before the query runs and remains even if the query
        // fails. Running the same text again is harmless, because the dates are by then quoted and
        // quoted texts are skipped.
        if (target.DBType == 1)
            sql = core::DateLiteralsForServer(sql);
        return core::FirstNumber(target.OpenRs(sql, 2, 3, 3, 300));
    } catch (...) {
        return 0;
    }
}

QVariant GetValueByNameEx(const QString& name, const QString& table, const QString& field) {
    try {
        return FirstRowText(core::OpenRows(core::AccountSetDb(), NameCondition(table, name)), field);
    } catch (...) {
        mdlFile::WriteErrorLog(kJxc, "GetValueByNameEx");
        return QVariant();
    }
}

// The row is found by ID here, despite the name; GetValueByNameEx is the lookup by the Name
// column.
QVariant GetValueByName(int id, const QString& table, const QString& field) {
    try {
        const QString sql =
            QStringLiteral("Select * From ") + table + QStringLiteral("  Where ID=") + QString::number(id);
        return FirstRowText(core::OpenRows(core::AccountSetDb(), sql), field);
    } catch (...) {
        mdlFile::WriteErrorLog(kJxc, "GetValueByName");
        return QVariant();
    }
}

} // namespace mdlJxc

namespace mdlSystem {

// An unknown code, a failed query and a missing account set all give 0, and nothing is logged, so
// a caller cannot tell them apart.
int GetIDByCode(const QString& code, const QString& table) {
    try {
        const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code='") +
                            core::SqlLiteralText(code) + QLatin1Char('\'');
        const platform::db::RecordsetPtr rs = core::OpenRows(core::AccountSetDb(), sql);
        return rs->Eof() ? 0 : core::IntegerOf(core::ValueText(rs->Value(QStringLiteral("ID"))));
    } catch (...) {
        return 0;
    }
}

bool IsExistRs(const QString& table, const QString& value, const QString& field) {
    try {
        // The value is compared as a quoted text whatever the field's type, which leaves any
        // conversion to the database.
        const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + field +
                            QStringLiteral(" ='") + core::SqlLiteralText(value) + QLatin1Char('\'');
        const platform::db::RecordsetPtr rs = core::OpenRows(core::AccountSetDb(), sql);
        const bool found = !rs->Eof();
        rs->Close();
        return found;
    } catch (...) {
        mdlFile::WriteErrorLog(kSystem, "IsExistRs", value);
        return false;
    }
}

int GetRecCount(const QString& fromText) {
    try {
        const QString sql = QStringLiteral("Select Count(*) From ") + fromText;
        // OpenRows raises on a failed query and the catch gives 0, so a result of 0 does not prove
        // that there are no rows.
        return core::IntegerOf(core::FirstNumber(core::OpenRows(core::AccountSetDb(), sql)));
    } catch (...) {
        return 0;
    }
}

QVariant GetGridTypeByID(const QString& table, int id) {
    try {
        const QString sql =
            QStringLiteral("Select GridType From ") + table + QStringLiteral(" Where ID=") + QString::number(id);
        // Opened directly rather than through OpenRows, so a failed query returns Empty without a
        // message. The box in the catch is for errors that are thrown, such as no open account
        // set.
        const platform::db::RecordsetPtr rs = core::AccountSetDb().OpenRs(sql, 2, 3, 3, 300);
        if (!rs)
            return QVariant();
        if (rs->Eof())
            return 0;
        return core::IntegerOf(core::ValueText(rs->Value(QStringLiteral("GridType"))));
    } catch (...) {
        platform::ui::MsgBox(core::CurrentError().Description, platform::ui::vbExclamation | platform::ui::vbOKOnly);
        return QVariant();
    }
}

} // namespace mdlSystem
