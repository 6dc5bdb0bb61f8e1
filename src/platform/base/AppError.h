#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The error a procedure traps: a number and a description, as the system's
// error log and its callers read them. Platform layers throw it; database
// results that the connection component promises as values never do.
class AppError : public std::runtime_error {
public:
    AppError(long number, const QString& description)
        : std::runtime_error(description.toStdString()), mNumber(number), mDescription(description) {}

    long Number() const noexcept { return mNumber; }
    const QString& Description() const noexcept { return mDescription; }

private:
    long mNumber;
    QString mDescription;
};

// Error numbers that callers test for by number.
namespace errnum {
inline constexpr long ItemNotFound = 3265;        // a field the recordset lacks
inline constexpr long NoCurrentRecord = 3021;     // EOF or BOF is true, or the row was deleted
inline constexpr long ObjectClosed = 3704;        // operation on a closed recordset
inline constexpr long OperationNotAllowed = 3219; // not allowed in this context
inline constexpr long DatabaseError = -2147467259; // a provider failure (ADO's E_FAIL)
inline constexpr long InvalidArgument = 3001;      // arguments of the wrong type or out of range
inline constexpr long TypeMismatch = 13;           // a value the field cannot hold
inline constexpr long RowChanged = -2147217864;    // the stored row changed or went since it was read
} // namespace errnum

} // namespace platform
