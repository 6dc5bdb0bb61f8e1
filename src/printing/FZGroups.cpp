#include "FZGroups.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "core/AccountSetRows.h"

#include <QStringList>

namespace printing {

FZGroupDictionary gDicColorGroup;
QString gStrColorGroupList;
FZGroupDictionary gDicSizeGroup;
QString gStrSizeGroupList;

void ResetFZGroups() {
    gDicColorGroup.Clear();
    gStrColorGroupList.clear();
    gDicSizeGroup.Clear();
    gStrSizeGroupList.clear();
}

namespace {

const char kModule[] = "mdlJXC";
// The procedure name missing columns are logged under, shared with the
// report parameters of the same module.
const QString kSkippedFailures = QStringLiteral("BuildRptParm");

constexpr long kSubscriptOutOfRange = 381;

// A column of the current row. A column the query lacks is logged and reads
// as empty, so the loading goes on with the next step; other failures go on
// to the caller's trap.
QVariant ColumnOrLogged(const platform::db::Recordset& rs, const QString& column, const QString& sql) {
    try {
        return rs.Value(column);
    } catch (const platform::AppError& error) {
        if (error.Number() != kSubscriptOutOfRange && error.Number() != platform::errnum::ItemNotFound)
            throw;
        mdlFile::WriteErrorLog(kModule, kSkippedFailures, sql);
        return QVariant();
    }
}

QString TextOf(const QVariant& value) {
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

// "<ID>K" of a group or a member: readers take the ID back as the number before "K".
QString KeyOf(long id) { return QString::number(id) + QLatin1Char('K'); }

} // namespace

} // namespace printing

namespace mdlJxc {

void InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDictionary& members) {
    using namespace printing;
    members = CalcParmDictionary();
    const QString sql = QStringLiteral("SELECT R.ObjID, B.ID, B.OrderNo, B.Code, B.Name ") + QStringLiteral(" FROM ") +
                        QStringLiteral("FZ_") + kind + QStringLiteral("Rel") + QStringLiteral(" AS R INNER JOIN ") +
                        QStringLiteral("FZ_") + kind + QStringLiteral(" AS B ON R.ID = B.ID Where R.ObjID=") +
                        QString::number(groupID) + QStringLiteral(" Order By B.OrderNo");
    try {
        const platform::db::RecordsetPtr rs = rules::OpenAccountSetRows(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            clsCalcParm member;
            member.Key = KeyOf(core::IntegerOf(ColumnOrLogged(*rs, QStringLiteral("ID"), sql)));
            member.Code = TextOf(ColumnOrLogged(*rs, QStringLiteral("Code"), sql));
            member.name = TextOf(ColumnOrLogged(*rs, QStringLiteral("Name"), sql));
            const QString key = member.Key;
            members.AddOrRaise(key, std::move(member));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("InitColorSizeDicChild"), sql);
    }
}

void LoadFZGroup(const QString& kind, printing::FZGroupDictionary& groups, QString& list) {
    using namespace printing;
    groups = FZGroupDictionary();
    QStringList items;
    const QString sql =
        QStringLiteral("Select * From ") + QStringLiteral("FZ_") + kind + QStringLiteral("Group Order By OrderNo");
    try {
        const platform::db::RecordsetPtr rs = rules::OpenAccountSetRows(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            const long id = core::IntegerOf(ColumnOrLogged(*rs, QStringLiteral("ID"), sql));
            CalcParmDictionary members;
            InitColorSizeDicChild(kind, id, members);
            groups.AddOrRaise(KeyOf(id), std::move(members));
            items << QLatin1Char('#') + QString::number(id) + QLatin1Char(';') +
                         TextOf(ColumnOrLogged(*rs, QStringLiteral("Name"), sql));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, kSkippedFailures, sql);
    }
    // Joined without a "|" at the end also after a failure, so a drop-down
    // list never gets an empty last item.
    list = items.join(QLatin1Char('|'));
}

} // namespace mdlJxc
