/*
 * Supplies the designers with their common checks: who may open one, which column names may enter
 * a statement, and how typed or stored values turn into numbers and cell texts.
 */
#include "DesignerSupport.h"

#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

namespace designers {

bool PassesAdministratorTest() {
    if (mdlSystem::IsAdministrator())
        return true;
    platform::ui::MsgBox(kAdministratorOnly, platform::ui::vbExclamation);
    return false;
}

QStringList TableColumns(platform::db::DbGate11& db, const QString& table) {
    QStringList columns;
    if (!IsPlainName(table))
        return columns;
    // The condition is never true, so no rows come back, yet the recordset still describes its
    // columns.
    const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    for (int i = 0; rs && i < rs->FieldCount(); ++i)
        columns << rs->FieldAt(i).name;
    return columns;
}

QString TableColumn(platform::db::DbGate11& db, const QString& table, const QString& key) {
    for (const QString& column : TableColumns(db, table))
        if (column.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    return QString();
}

bool IsPlainName(const QString& name) {
    if (name.isEmpty())
        return false;
    // Letters are judged by Unicode, so a Chinese table name passes too, while blanks, dots,
    // quotes and brackets do not.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

std::optional<double> TypedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    // Reads the C notation whatever the system locale: "1e3" gives 1000, while "1,5" is refused.
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString NumberCellText(double value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return QString::number(value, 'g', 15);
}

QString FieldText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

void TellNotStored(const QString& why) {
    platform::ui::MsgBox(why, platform::ui::vbExclamation);
}

} // namespace designers
