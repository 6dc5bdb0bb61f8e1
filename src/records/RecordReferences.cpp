/*
 * Counts the contracts and bills that still point at one record and words the counts as a short
 * text. The record's code and name are read first; matching IDs are then gathered in two sets, one
 * for contracts and one for bills, and only the set sizes reach the text. The search by party name
 * runs for the customer and supplier tables alone, the search through the property tabs for any
 * table.
 */
#include "RecordReferences.h"

#include "RecordDeletion.h"
#include "RecordValues.h"
#include "core/TableNames.h"

#include "platform/db/DbGate11.h"

#include <QSet>

namespace records {

namespace {

// The header tables of the bills; each names its party by code and name.
constexpr const char* kBillTables[] = {"JXC_Order", "JXC_IOCK", "JXC_SFB", "JXC_SQD", "CW_Cert",
                                       "SC_JHD",    "SC_JGD",   "SC_FYD",  "SC_YSD"};

bool IsParty(const QString& table) {
    return table.compare(QLatin1String("Pub_Customer"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("Pub_Vender"), Qt::CaseInsensitive) == 0;
}

// The condition 1=0 fetches no rows but still yields the column list. A table that cannot be
// opened or lacks one of the columns gives false, so the caller skips it instead of running a
// statement that names a missing column.
bool HasColumns(platform::db::DbGate11& db, const QString& table, std::initializer_list<const char*> columns) {
    const auto rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return false;
    for (const char* column : columns)
        if (!rs->HasField(QString::fromLatin1(column)))
            return false;
    return true;
}

// The IDs a statement finds, each marked with its table.
void CollectIDs(platform::db::DbGate11& db, const QString& table, const QString& where, const QVariantList& params,
                QSet<QString>& found) {
    const auto rs = db.OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") + where, params);
    // The key joins the lower-cased table and the ID, as in "jxc_order:12". ID 12 in two tables
    // counts twice, while a bill found both by party and by tab counts once.
    for (; rs && !rs->Eof(); rs->MoveNext())
        found.insert(table.toLower() + QLatin1Char(':') + core::ValueText(rs->Value(0)));
}

} // namespace

QString RecordReferences(platform::db::DbGate11& db, const QString& table, long recordID,
                         const std::vector<DeletedTab>& tabs) {
    // The name is joined into the SQL text and cannot be bound as a parameter, so anything but a
    // plain name stops here.
    if (!IsPlainName(table))
        return QString();
    const auto record =
        db.OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(recordID)});
    if (!record || record->Eof())
        return QString();
    const QString code = FieldText(*record, QStringLiteral("Code")).trimmed();
    const QString name = FieldText(*record, QStringLiteral("Name")).trimmed();

    QSet<QString> contracts;
    QSet<QString> bills;
    if (IsParty(table) && !name.isEmpty()) {
        // Contracts name their party by its name, as client or as party.
        if (HasColumns(db, QStringLiteral("HTB"), {"Vender", "J_CorpName"}))
            CollectIDs(db, QStringLiteral("HTB"), QStringLiteral("Vender=? Or J_CorpName=?"), {name, name}, contracts);
        // A bill must carry code and name together: one showing the same code under another name
        // is not counted.
        if (!code.isEmpty())
            for (const char* bill : kBillTables) {
                const QString billTable = QString::fromLatin1(bill);
                if (HasColumns(db, billTable, {"CustomerCode", "Customer", "Vender"}))
                    CollectIDs(db, billTable, QStringLiteral("CustomerCode=? And (Customer=? Or Vender=?)"),
                               {code, name, name}, bills);
            }
    }
    for (const DeletedTab& tab : tabs)
        if (tab.orderType != 0 && IsPlainName(tab.tableName))
            CollectIDs(db, tab.tableName, QStringLiteral("ObjID=? And OrderType=?"),
                       {qlonglong(recordID), qlonglong(tab.orderType)}, bills);

    QStringList parts;
    if (!contracts.isEmpty())
        parts << QStringLiteral("合同%1份").arg(contracts.size());
    if (!bills.isEmpty())
        parts << QStringLiteral("单据%1张").arg(bills.size());
    return parts.join(QStringLiteral("、"));
}

} // namespace records
