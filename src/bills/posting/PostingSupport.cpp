#include "PostingSupport.h"

#include "bills/clsOrder.h"
#include "core/OperationLog.h"
#include "core/StructureVersions.h"

namespace posting {

void Fail(const QString& text)
{
    throw platform::AppError(platform::errnum::DatabaseError, text);
}

double SumOf(const QString& sql, const QVariantList& params)
{
    const platform::db::RecordsetPtr rs = bills::Query(sql, params);
    return rs->Eof() ? 0.0 : core::LeadingNumber(bills::ValueText(rs->Value(0)));
}

void LockRows(const QString& table, const QString& column, const QString& condition, const QVariantList& params)
{
    bills::Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column + QStringLiteral(" = ") + column
                       + QStringLiteral(" Where ") + condition,
                   params);
}

void LockGoods(QStringList codes)
{
    if (codes.isEmpty())
        return;
    // The file engine locks the whole file at a command's first write, and
    // a write that finds no row takes that lock too: rewriting each goods'
    // row would only cost time.
    if (bills::AccountSet().EngineKind() != platform::db::Engine::Postgres) {
        LockRows(QStringLiteral("Pub_CJB"), QStringLiteral("CostPrice"), QStringLiteral("1 = 0"), {});
        return;
    }
    codes.sort();
    codes.removeDuplicates();
    constexpr qsizetype kChunk = 400;
    for (qsizetype from = 0; from < codes.size(); from += kChunk) {
        QStringList marks;
        QVariantList params;
        for (const QString& code : codes.mid(from, kChunk)) {
            marks << QStringLiteral("?");
            params << code;
        }
        // The server locks rows one by one as it reads them: in code order,
        // so two bills of the same goods wait for each other instead of
        // deadlocking. The lock is the one a no-op update takes.
        bills::Query(QStringLiteral("Select Code From Pub_CJB Where Code In (") + marks.join(QLatin1Char(','))
                         + QStringLiteral(") Order By Code For No Key Update"),
                     params);
    }
}

QString NotVoid(const QString& alias)
{
    if (core::gDBVer <= 10)
        return QStringLiteral("1 = 1");
    const QString column = alias.isEmpty() ? QStringLiteral("FlagE") : alias + QStringLiteral(".FlagE");
    return QStringLiteral("(") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral(" > -1)");
}

namespace {

// The log reads a bill through this view of its code and caption.
class LoggedBill final : public core::LoggedObject {
public:
    explicit LoggedBill(const clsOrder& cOrder) : mOrder(cOrder) {}
    QString Code() const override { return mOrder.Code; }
    QString OrderCaption() const override { return mOrder.OrderCaption; }

private:
    const clsOrder& mOrder;
};

} // namespace

void LogBillAction(const clsOrder& cOrder, const QString& action)
{
    const LoggedBill bill(cOrder);
    mdlJxc::AddLogInfo(&bill, action);
}

} // namespace posting
