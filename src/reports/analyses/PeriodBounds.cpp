/*
 * Parses picker texts by trying fixed formats in turn, and builds a half-open period from two of
 * them.
 */
#include "PeriodBounds.h"

#include "platform/base/AppError.h"

namespace mdlRpt::frame {

QDateTime DateTimeOf(const QString& text, bool* withTime) {
    const QString trimmed = text.trimmed();
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "yyyy/M/d H:m:s", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QString pattern = QString::fromLatin1(format);
        // fromString must match the whole text, so a text with a time never passes as a bare date.
        const QDateTime when = QDateTime::fromString(trimmed, pattern);
        if (when.isValid()) {
            if (withTime)
                *withTime = pattern.contains(QLatin1Char('H'));
            return when;
        }
    }
    throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("日期格式不正确：") + trimmed);
}

Period PeriodOf(const QString& start, const QString& end) {
    bool endHasTime = false;
    Period period;
    period.from = DateTimeOf(start);
    const QDateTime last = DateTimeOf(end, &endHasTime);
    // End 2024-01-31 gives 2024-02-01 00:00:00; end 2024-01-31 10:20:30 gives 10:20:31.
    period.before = endHasTime ? last.addSecs(1) : last.date().addDays(1).startOfDay();
    return period;
}

} // namespace mdlRpt::frame
