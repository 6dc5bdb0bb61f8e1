#include "RecordCopy.h"

#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"
#include "core/FieldKinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <functional>

namespace mdlSystem {

namespace {

using platform::db::Recordset;

// The value as text: Null and Empty give the empty text; numbers and dates
// give their text in the user's locale.
QString TextOf(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return locale.toString(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

QVariant DateOrNull(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return platform::Null();
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value;
    const QString text = value.toString().trimmed();
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy/M/d")}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return moment;
    }
    const QDateTime local = QLocale().toDateTime(text, QLocale::ShortFormat);
    return local.isValid() ? QVariant(local) : platform::Null();
}

} // namespace

QVariant ConvertedByKind(int adoType, const QVariant& value) {
    switch (mdlDoc::GetFieldType(adoType)) {
    case 1: {
        if (platform::IsNullOrEmpty(value))
            return platform::Null();
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
            return platform::Null();
        return core::NumberOf(value);
    }
    case 2:
        return DateOrNull(value);
    case 3:
        if (value.typeId() == QMetaType::Bool)
            return value;
        return mdlDoc::StrToBool(TextOf(value));
    default:
        return TextOf(value);
    }
}

namespace {

using ValueOf = std::function<QVariant(Recordset& source, int field)>;

// Adds values of its own to the new target row, told how many source rows
// came before it, added or refused.
using BeforeUpdate = std::function<void(Recordset& target, long rowsBefore)>;

// The copy loop the three copies share.
CopyOutcome CopyRows(Recordset& source, Recordset& target, const QString& exclude, const ValueOf& valueOf,
                     const BeforeUpdate& beforeUpdate) {
    CopyOutcome outcome;
    // A closed source has nothing to read; like a forward-only one it is
    // left at once, and the caller is not troubled with an error.
    if (source.State() != Recordset::StateOpen)
        return outcome;
    const long total = source.RecordCount();
    if (total < 0)
        return outcome;
    core::ProgressOn(QStringLiteral("开始复制数据"));
    long counter = 1;
    while (!source.Eof()) {
        bool rowAdded = false;
        try {
            target.AddNew();
            for (int i = 0; i < source.FieldCount(); ++i) {
                const QString name = source.FieldAt(i).name;
                if (!exclude.isEmpty() && name == exclude)
                    continue;
                if (!target.HasField(name))
                    continue;
                target.SetValue(name, valueOf(source, i));
            }
            if (beforeUpdate)
                beforeUpdate(target, counter - 1);
            target.Update();
            rowAdded = true;
        } catch (...) {
            try {
                target.CancelUpdate();
            } catch (...) {
            }
        }
        if (rowAdded)
            ++outcome.copied;
        else
            ++outcome.failed;
        source.MoveNext();
        if (total > 0)
            core::ProgressValue(static_cast<int>(core::RoundHalfEven(counter * 100.0 / double(total))));
        QCoreApplication::processEvents();
        ++counter;
    }
    core::ProgressOff();
    return outcome;
}

QVariant AsStored(Recordset& source, int field) { return source.Value(field); }

QVariant AsConverted(Recordset& source, int field) {
    return ConvertedByKind(source.FieldAt(field).type, source.Value(field));
}

} // namespace

CopyOutcome CopyRsToRs(Recordset& source, Recordset& target, const QString& exclude) {
    return CopyRows(source, target, exclude, AsStored, nullptr);
}

CopyOutcome CopyRsToRsEx(Recordset& source, Recordset& target) {
    return CopyRows(source, target, QString(), AsConverted, nullptr);
}

CopyOutcome CopyRsToRsByID(Recordset& source, Recordset& target, long& nextID) {
    // Every source row takes its number, added or refused: a row the target
    // refuses for its ID does not hand that ID on to the rows after it.
    const long first = nextID;
    const CopyOutcome outcome =
        CopyRows(source, target, QString(), AsConverted, [first](Recordset& row, long rowsBefore) {
            // A target without an ID field takes the row all the same, as
            // with any other field it lacks.
            if (row.HasField(QStringLiteral("ID")))
                row.SetValue(QStringLiteral("ID"), QVariant::fromValue(first + rowsBefore));
        });
    nextID += outcome.copied + outcome.failed;
    return outcome;
}

} // namespace mdlSystem
