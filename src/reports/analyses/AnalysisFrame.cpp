/*
 * Runs the steps of an analysis against the account-set database and converts values between SQL
 * text, recordsets and grid cells. The raising helpers turn a failed statement into an exception,
 * which Trap::Step catches and either passes over or logs, ending the run if so set. Rows come
 * through ForEachRow, Number and Text flatten Null, and PlainNumber writes figures back as cell
 * text. GridRowsRecordset finally reads the finished grid into a recordset. The helpers share one
 * connection, so its error text must be read right after the statement that failed.
 */
#include "AnalysisFrame.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QDateTime>
#include <QRegularExpression>

namespace mdlRpt::frame {

platform::db::DbGate11& Db() { return core::AccountSetDb(); }

QString NormaliseCondition(const QString& condition) {
    const QString text = condition.trimmed().toLower();
    if (text.isEmpty())
        return QString();
    // "AND Code=5" becomes "  and code=5" and "Code=5" becomes " and code=5". The leading blanks
    // keep the word apart from whatever condition it is appended to.
    return (text.startsWith(QLatin1String("and")) ? QStringLiteral("  ") : QStringLiteral(" and ")) + text;
}

QString DateLiteral(const QString& dateText, bool endOfDay) {
    const QString text = dateText.trimmed();
    QDateTime when;
    bool withTime = false;
    // The first pattern that fits the whole text wins, and an hour field in it marks the text as
    // carrying a time.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "yyyy/M/d H:m:s", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QString pattern = QString::fromLatin1(format);
        when = QDateTime::fromString(text, pattern);
        if (when.isValid()) {
            withTime = pattern.contains(QLatin1Char('H'));
            break;
        }
    }
    if (!when.isValid())
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("日期格式不正确：") + text);
    // With endOfDay, "2024-1-5" gives #2024-01-05 23:59:59#. A midnight written out, "2024-01-05
    // 00:00:00", counts as a time, so it stays midnight and comes out as #2024-01-05#.
    if (!withTime && endOfDay)
        when.setTime(QTime(23, 59, 59));
    const QString form = when.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return QLatin1Char('#') + when.toString(form) + QLatin1Char('#');
}

std::optional<int> YearOf(const QString& yearText) {
    // Signs, decimals and longer numbers are refused, so toInt can't overflow. A short year is
    // taken literally: "24" is the year 24.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,4}$"));
    const QString text = yearText.trimmed();
    if (!whole.match(text).hasMatch()) {
        platform::ui::MsgBox(QStringLiteral("年份必须是整数！"), platform::ui::vbExclamation);
        return std::nullopt;
    }
    return text.toInt();
}

// Null against Null passes both tests. Null against an empty text passes the first, as both
// coalesce to '', but fails the second. The names go into the statement as they are, so they must
// come from code, not from input.
QString SameGroup(const QString& left, const QString& right, const QString& column) {
    const QString a = left + QLatin1Char('.') + column;
    const QString b = right + QLatin1Char('.') + column;
    // Written as two equalities rather than "equal or both Null", so a
    // server can join the rows of two work tables by hashing or sorting
    // them; with an Or it compares every row with every row, which takes
    // seconds for a few thousand goods. The Null test keeps an empty text
    // and a missing one apart.
    return QStringLiteral("(Coalesce(%1,'')=Coalesce(%2,'') And (%1 Is Null)=(%2 Is Null))").arg(a, b);
}

// "CLCode, ,Unit " gives CLCode and Unit. The cut is made at every comma, so the list must hold
// plain column names, not expressions with commas of their own.
QStringList GroupColumns(const QString& fieldList) {
    QStringList columns;
    for (const QString& part : fieldList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            columns << part.trimmed();
    }
    return columns;
}

ProgressCaption::ProgressCaption(const QString& caption) { core::ProgressOn(caption); }

ProgressCaption::~ProgressCaption() { core::ProgressOff(); }

Trap::Trap(const char* procedure, std::initializer_list<long> resumable, After after, QString messageSuffix)
    : mProcedure(QString::fromLatin1(procedure)), mResumable(resumable), mAfter(after),
      mSuffix(std::move(messageSuffix)) {}

// True means the run may go on, not that the step succeeded: it also follows a resumable error, or
// a logged one under After::Continue. Whatever a step changed before it threw stays changed.
bool Trap::Step(const std::function<void()>& step, const QString& context) {
    if (mEnded)
        return false;
    try {
        step();
        return true;
    } catch (...) {
        const core::ErrInfo error = core::CurrentError();
        // With 3265 listed, as in AnlySFB, a bill whose step raises it is abandoned at that point,
        // unlogged, and the loop takes the next bill.
        if (mResumable.count(error.Number) != 0)
            return true;
        ++mLogged;
        mdlFile::WriteErrorLog("mdlRpt", mProcedure, context, error.Description + mSuffix);
        if (mAfter == After::End)
            mEnded = true;
        return !mEnded;
    }
}

platform::db::RecordsetPtr Open(const QString& sql, const QVariantList& params) {
    return Db().OpenRsParams(sql, params, kQuerySeconds);
}

bool Exec(const QString& sql, const QVariantList& params) { return Db().ExecSqlParams(sql, params, kActionSeconds); }

void ExecOrRaise(const QString& sql, const QVariantList& params) {
    if (!Exec(sql, params))
        throw platform::AppError(platform::errnum::DatabaseError, Db().ErrorText());
}

platform::db::RecordsetPtr OpenOrRaise(const QString& sql, const QVariantList& params) {
    platform::db::RecordsetPtr rs = Open(sql, params);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, Db().ErrorText());
    return rs;
}

void ForEachRow(const platform::db::RecordsetPtr& rs, const std::function<void(platform::db::Recordset&)>& row) {
    if (!rs)
        return;
    // An empty recordset is at both ends at once and has no first row to move to. Otherwise the
    // rewind lets a recordset that was already read be walked again. The callback must not move
    // the cursor, or rows would be skipped.
    if (!rs->Eof() || !rs->Bof())
        rs->MoveFirst();
    for (; !rs->Eof(); rs->MoveNext())
        row(*rs);
}

double Number(const QVariant& value) {
    if (platform::IsNull(value) || !value.isValid())
        return 0;
    // Text that is no number counts as 0 instead of raising an error, so one bad cell doesn't stop
    // a sum.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

QString PlainNumber(double value) {
    // Six fixed decimals guarantee a point, so stripping zeros can't eat into the whole part: 100
    // goes from "100.000000" to "100." to "100". A tiny negative such as -0.0000001 rounds to
    // "-0", which is turned into "0" below.
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString Text(const QVariant& value) {
    if (platform::IsNull(value) || !value.isValid())
        return QString();
    return value.toString();
}

platform::db::RecordsetPtr GridRowsRecordset(const platform::grid::GridControl& grid) {
    QStringList fields;
    std::vector<int> columns;
    for (int col = 0; col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        // The first column with a key wins, compared without case, so field names stay unique.
        // Both lists grow together, which keeps each value under its own field.
        if (key.isEmpty() || fields.contains(key, Qt::CaseInsensitive))
            continue;
        fields << key;
        columns.push_back(col);
    }
    std::vector<QVariantList> rows;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        QVariantList values;
        for (int col : columns) {
            const QString text = grid.TextMatrix(row, col);
            // Numeric columns (data types 3 and 5, as the totals row reads them) as numbers, codes as text.
            const int type = grid.ColDataType(col);
            // In a numeric column "12.50" becomes the number 12.5, while text that doesn't parse
            // stays text. In other columns "007" keeps its zeros. An empty cell becomes Null in
            // either.
            bool number = false;
            const double value = (type == 3 || type == 5) ? text.toDouble(&number) : 0;
            values << (text.isEmpty() ? platform::Null() : number ? QVariant(value) : QVariant(text));
        }
        rows.push_back(std::move(values));
    }
    return platform::db::MakeDetachedRecordset(fields, rows);
}

} // namespace mdlRpt::frame
