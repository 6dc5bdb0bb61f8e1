#include "PostingSupport.h"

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

void LockGoods(const QString& code)
{
    LockRows(QStringLiteral("Pub_CJB"), QStringLiteral("CostPrice"), QStringLiteral("Code = ?"), {code});
}

QString NotVoid(const QString& alias)
{
    if (core::gDBVer <= 10)
        return QStringLiteral("1 = 1");
    const QString column = alias.isEmpty() ? QStringLiteral("FlagE") : alias + QStringLiteral(".FlagE");
    return QStringLiteral("(") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral(" > -1)");
}

} // namespace posting
