#include "FailureCause.h"

#include "platform/db/DbGate11.h"

#include <array>
#include <utility>

namespace core {

namespace {

bool HasChinese(const QString& text) {
    for (const QChar ch : text)
        if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The words SQLite, PostgreSQL and the C library use for each fault
// (SQLite's result texts, PostgreSQL's messages and SQLSTATE classes as its
// client reports them, strerror's texts as Qt's file classes pass them on).
const std::array<std::pair<const char*, StorageFault>, 17>& FaultWords() {
    static const std::array<std::pair<const char*, StorageFault>, 17> words{{
        {"database or disk is full", StorageFault::DiskFull},
        {"no space left on device", StorageFault::DiskFull},
        {"disk full", StorageFault::DiskFull},
        {"could not extend file", StorageFault::DiskFull},
        {"quota exceeded", StorageFault::DiskFull},
        {"attempt to write a readonly database", StorageFault::ReadOnly},
        {"read-only file system", StorageFault::ReadOnly},
        {"read-only transaction", StorageFault::ReadOnly},
        {"permission denied", StorageFault::ReadOnly},
        {"access is denied", StorageFault::ReadOnly},
        {"database disk image is malformed", StorageFault::Damaged},
        {"file is not a database", StorageFault::Damaged},
        {"file is encrypted or is not a database", StorageFault::Damaged},
        {"invalid page in block", StorageFault::Damaged},
        {"could not read block", StorageFault::Damaged},
        {"invalid memory alloc request size", StorageFault::Damaged},
        {"missing chunk number", StorageFault::Damaged},
    }};
    return words;
}

} // namespace

StorageFault StorageFaultOf(const QString& description) {
    for (const auto& [words, fault] : FaultWords())
        if (description.contains(QLatin1String(words), Qt::CaseInsensitive))
            return fault;
    return StorageFault::Other;
}

namespace {

// The cause of a known fault, empty for any other.
QString KnownCause(const QString& description, bool connectionLost) {
    if (connectionLost)
        return QString::fromUtf16(kConnectionLostCause);
    switch (StorageFaultOf(description)) {
    case StorageFault::DiskFull:
        return QString::fromUtf16(kDiskFullCause);
    case StorageFault::ReadOnly:
        return QString::fromUtf16(kReadOnlyCause);
    case StorageFault::Damaged:
        return QString::fromUtf16(kDamagedCause);
    case StorageFault::Other:
        break;
    }
    return QString();
}

// A known fault in its own words, the system's own (Chinese) description as
// it stands, else the general text.
QString CauseOr(const QString& description, bool connectionLost, const QString& general) {
    if (QString known = KnownCause(description, connectionLost); !known.isEmpty())
        return known;
    return HasChinese(description) ? description : general;
}

} // namespace

QString FailureCauseForUser(const QString& description, bool connectionLost) {
    return CauseOr(description, connectionLost, QStringLiteral("数据库未能完成这次保存，详细原因已写入错误日志。"));
}

QString FailureCauseForUser(const QString& description, const platform::db::DbGate11* db) {
    return FailureCauseForUser(description, db && db->ConnectionLost());
}

QString ReadFailureCauseForUser(const QString& description, bool connectionLost) {
    return CauseOr(description, connectionLost, QStringLiteral("数据库未能读出这些数据，详细原因已写入错误日志。"));
}

} // namespace core
