#include "GridFormulas.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace mdlControl {

namespace {

// One formula of the list as the update it stands for on one record: a
// formula with its own condition gets the record's ID added to it.
QString FormulaStatement(const QString& table, long id, const QString& formula) {
    const QString piece = formula.toLower();
    const QString idText = QString::number(id);
    if (piece.contains(QStringLiteral("where")))
        return QStringLiteral("Update ") + table + QStringLiteral(" Set ") + piece + QStringLiteral("   And ID=") +
               idText;
    return QStringLiteral("Update ") + table + QStringLiteral(" Set ") + piece + QStringLiteral(" Where ID=") + idText;
}

// The formulas of a list that are applied: every piece before the last
// ";", so a list without a final ";" keeps its last piece unused.
QStringList AppliedFormulas(const QString& list) {
    QStringList pieces = list.split(QLatin1Char(';'));
    pieces.removeLast();
    return pieces;
}

} // namespace

QVariant CheckGridFunc(const QString& strTable, long lID, long, const QString& strFunc) {
    QString report;
    if (core::gDbAdo) {
        // A check changes nothing: a formula whose own condition reaches
        // further than the record ("... Where 1=1 Or 1=1" ignores the ID),
        // and every other, runs in a transaction that is always rolled back.
        const platform::db::Transaction check(*core::gDbAdo);
        for (const QString& formula : AppliedFormulas(strFunc)) {
            const QString statement = FormulaStatement(strTable, lID, formula);
            if (core::gDbAdo->ExecSql(statement))
                continue;
            const QString reason = core::gDbAdo->ErrorText();
            mdlFile::WriteErrorLog("mdlControl", QStringLiteral("CheckGridFunc"), statement, reason);
            report += QLatin1Char('\n') + statement + QLatin1Char(' ') + reason;
        }
    }
    if (report.isEmpty())
        platform::ui::MsgBox(QStringLiteral("公式完全正确"), platform::ui::vbInformation | platform::ui::vbOKOnly);
    else
        platform::ui::MsgBox(QStringLiteral("公式有错误：请仔细检查") + report,
                             platform::ui::vbExclamation | platform::ui::vbOKOnly);
    return QVariant();
}

void UpdateGridFunc(const QString&, long, long, platform::grid::GridControl*) {}

} // namespace mdlControl
