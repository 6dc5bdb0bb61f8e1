/*
 * Fills two global dictionaries from two definition tables through one shared loader, driven by a
 * constant record per table that gives the query, the columns to read and the name to log under.
 * The loader traps its own failures, so the call itself does not tell a caller whether the cache
 * is complete, partial or empty.
 */
#include "MemberCaches.h"

#include "AccountSetRows.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

namespace rules {

CalcParmDictionary gDicYHType;
CalcParmDictionary gDicMemGrade;

void ResetMemberCaches() {
    gDicYHType.Clear();
    gDicMemGrade.Clear();
}

namespace {

constexpr long kInvalidUseOfNull = 94;

// Which columns of a definition table fill an entry's Value (read as a
// number) and Code (read as text).
struct CacheSource {
    const char* procedure;
    const char* sql;
    const char* valueField;
    const char* codeField;
};

const CacheSource kYHTypeSource{"InitYHType", "Select * From Mem_YHType ", "Agio", "YHType"};
// UpdateMemGrade takes the first threshold below the amount, so it depends on this descending
// order; ascending rows would give high amounts the lowest grade.
const CacheSource kMemGradeSource{"InitMemGrade", "Select * From Mem_Grade Order By Data Desc ", "Data", "Agio"};

QString TextOrEmpty(const QVariant& value) {
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

// An entry needs its name: a Null there stops the load as a failure.
QString RequiredText(const QVariant& value) {
    if (platform::IsNull(value))
        throw platform::AppError(kInvalidUseOfNull, QStringLiteral("无效使用 Null"));
    return TextOrEmpty(value);
}

void Load(const CacheSource& source, CalcParmDictionary& cache) {
    cache.Clear();
    try {
        const platform::db::RecordsetPtr rs = OpenAccountSetRows(QString::fromLatin1(source.sql));
        for (; !rs->Eof(); rs->MoveNext()) {
            clsCalcParm item;
            // An ID of 7 gives the key "7K"; a Null ID gives "K" alone.
            item.Key = TextOrEmpty(rs->Value(QStringLiteral("ID"))) + QLatin1Char('K');
            item.name = RequiredText(rs->Value(QStringLiteral("Name")));
            item.Value = core::NumberOf(rs->Value(QString::fromLatin1(source.valueField)));
            item.Code = TextOrEmpty(rs->Value(QString::fromLatin1(source.codeField)));
            // Copied first because item is moved in the same call, which could leave item.Key
            // emptied before the key is used.
            const QString key = item.Key;
            cache.AddOrRaise(key, std::move(item));
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QString::fromLatin1(source.procedure), QString(),
                               core::CurrentError().Description);
    }
}

} // namespace

} // namespace rules

namespace mdlSystem {

void InitYHType() { rules::Load(rules::kYHTypeSource, rules::gDicYHType); }

void InitMemGrade() { rules::Load(rules::kMemGradeSource, rules::gDicMemGrade); }

} // namespace mdlSystem
