/*
 * Converts recordset values to cell text and cell text back to numbers, and locks a grid while it
 * is being filled. Loaders can look up fields and approver columns once per grid and then pass
 * each value through CellText. Sums read a cell with CellNumber and write it with NumberText, so
 * the text is the only store of a running total. The lock is a dynamic property on the grid
 * itself, set and cleared by BusyGuard and read by IsGridBusy, so code that holds the grid needs
 * no reference to the guard.
 */
#include "mdlGridExSupport.h"

#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// The dynamic property that marks a grid as being loaded.
const char kBusyProperty[] = "qvGridLoading";
} // namespace

namespace mdlGridEx::support {

namespace {

// Refuses the close of the window that holds a grid being loaded.
class CloseBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    // A close event starts out accepted, so ignore() is what tells Qt that the close was refused.
    // Returning true also keeps the event from the window, whose own closeEvent does not run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace {

// Writes n as `digits` decimal digits.
char* PutDigits(char* out, int n, int digits) {
    // Filling from the right gives short numbers their leading zeros: 7 with two digits becomes
    // "07". Digits beyond the width are dropped, which is why the caller limits the year to 9999.
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        out[i] = static_cast<char>('0' + n % 10);
    // Points just past the last digit, so calls can be chained; no terminator is written.
    return out + digits;
}

QString DateTimeText(const QDate& date, const QTime& time, bool withTime) {
    // The fixed-width digits below hold only for years 0 to 9999. Other dates go through Qt's
    // formatting, where an invalid date gives an empty text.
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return withTime ? QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : date.toString(QStringLiteral("yyyy-MM-dd"));
    // The longest text, such as "2024-03-05 14:07:09", has 19 characters; its length is passed on
    // explicitly at the end.
    char buffer[20];
    char* out = PutDigits(buffer, date.year(), 4);
    *out++ = '-';
    out = PutDigits(out, date.month(), 2);
    *out++ = '-';
    out = PutDigits(out, date.day(), 2);
    if (withTime) {
        *out++ = ' ';
        out = PutDigits(out, time.hour(), 2);
        *out++ = ':';
        out = PutDigits(out, time.minute(), 2);
        *out++ = ':';
        out = PutDigits(out, time.second(), 2);
    }
    return QString::fromLatin1(buffer, static_cast<qsizetype>(out - buffer));
}

} // namespace

QString CellText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        char buffer[32];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". Sign, digits,
        // point and exponent fit well within 32 characters.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value.toDouble(), std::chars_format::general, 15);
        // Very large and very small numbers come out with an exponent; a cell
        // shows every number as a plain decimal.
        if (std::find(buffer, result.ptr, 'e') != result.ptr)
            return core::NumberText(value.toDouble());
        return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    }
    case QMetaType::QDate:
        return DateTimeText(value.toDate(), QTime(), false);
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // A time of exactly midnight is taken as no time, so such a value shows the date alone.
        return DateTimeText(at.date(), at.time(), at.time() != QTime(0, 0));
    }
    default:
        // An invalid QVariant matches none of the types above and ends up here too.
        return core::ValueText(value);
    }
}

QString CellText(const QVariant& value, bool approverList) {
    // One comma at most is removed, and columns that are not approver lists keep theirs.
    QString text = CellText(value);
    if (approverList && text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

std::vector<bool> ApproverListColumns(const platform::grid::GridControl& grid) {
    // Sized by grid column, fixed ones included, so the result can be indexed directly with a
    // column number.
    std::vector<bool> lists(static_cast<size_t>(std::max(grid.Cols(), 0)), false);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        lists[static_cast<size_t>(col)] = key.compare(QLatin1String("NextAuthMan"), Qt::CaseInsensitive) == 0 ||
                                          key.compare(QLatin1String("AuthEdManList"), Qt::CaseInsensitive) == 0;
    }
    return lists;
}

std::vector<int> MatchColumns(const platform::grid::GridControl& grid, const platform::db::Recordset& rs) {
    std::vector<int> fieldOf(static_cast<size_t>(std::max(grid.Cols(), 0)), -1);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        fieldOf[static_cast<size_t>(col)] = rs.FieldIndex(grid.ColKey(col));
    return fieldOf;
}

int LabelColumn(const platform::grid::GridControl& grid) {
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        if (!grid.ColHidden(col))
            return col;
    }
    // CalcGridSumRow takes 0 to mean that no column was found and then writes no label.
    return 0;
}

bool IsSummedType(int dataType) {
    return dataType == platform::grid::DataLong || dataType == platform::grid::DataDouble;
}

double CellNumber(const platform::grid::GridControl& grid, int row, int col) {
    return core::LeadingNumber(grid.TextMatrix(row, col));
}

QString NumberText(double value) {
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    const QString general = QString::number(value, 'g', 15);
    const qsizetype e = general.indexOf(QLatin1Char('e'));
    if (e < 0 || !std::isfinite(value))
        return general;
    // Very small and very large sums come out with an exponent; a cell shows
    // them as plain decimals, so the mantissa's digits are shifted by hand
    // (keeping the 15-digit rounding).
    const bool negative = value < 0;
    // The sign is set aside and the point removed, leaving bare digits to place by the exponent.
    // "1.5e-07" gives digits "15" and exponent -7.
    QString digits = general.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    const int exponent = general.mid(e + 1).toInt();
    QString text;
    if (exponent < 0) {
        // For 1.5e-07 six zeros follow the point: "0.00000015".
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (exponent + 1 >= digits.size()) {
        // For 1.25e+17 the digits "125" need 18 places, so 15 zeros are added.
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + text : text;
}

void AddToCell(platform::grid::GridControl& grid, int row, int col, double value) {
    grid.SetTextMatrix(row, col, NumberText(CellNumber(grid, row, col) + value));
}

long WholeNumber(const QString& text) {
    return static_cast<long>(core::RoundHalfEven(core::LeadingNumber(text)));
}

// The error ends the statement where it occurs and what it did before stays done, so a call should
// wrap a single step. Exceptions that are not an AppError pass through as well.
void SkipMissing(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const platform::AppError& e) {
        if (e.Number() != platform::grid::ErrSubscriptOutOfRange && e.Number() != platform::errnum::ItemNotFound)
            throw;
    }
}

void IgnoreErrors(const std::function<void()>& statement) {
    try {
        statement();
    } catch (...) {
    }
}

BusyGuard::BusyGuard(platform::grid::GridControl& grid) : mGrid(grid) {
    // A second guard stops here with mAcquired false, so its destructor leaves the state of the
    // first guard alone.
    if (mdlGridEx::IsGridBusy(grid))
        return;
    mAcquired = true;
    mGrid.setProperty(kBusyProperty, true);
    // Must be read before editing is switched off, or the destructor would restore EditNone.
    mEditable = mGrid.Editable();
    mGrid.SetEditable(platform::grid::EditNone);
    mGrid.FinishEditing(true);
    QWidget* window = mGrid.window();
    // window() returns the grid itself when the grid is a top-level window; no filter is installed
    // then.
    if (window && window != &mGrid) {
        mCloseBlocker = new CloseBlocker(window); // owned by the window
        window->installEventFilter(mCloseBlocker);
    }
}

BusyGuard::~BusyGuard() {
    if (!mAcquired)
        return;
    // If the window was destroyed meanwhile it took the blocker with it; the QPointer is then null
    // and the delete does nothing.
    delete mCloseBlocker.data(); // removes itself from the window's filters
    mGrid.SetEditable(mEditable);
    // Cleared last, so the grid counts as busy until its editing mode is back. The grid has to
    // outlive the guard.
    mGrid.setProperty(kBusyProperty, false);
}

} // namespace mdlGridEx::support

namespace mdlGridEx {

bool IsGridBusy(const platform::grid::GridControl& grid) {
    // A grid that was never guarded lacks the property; the invalid value reads as false.
    return grid.property(kBusyProperty).toBool();
}

} // namespace mdlGridEx
