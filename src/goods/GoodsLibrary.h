#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::db {
class DbGate11;
}

// Goods-library files: a copy of the edition's qmMtl.mtl (SQLite, its
// password a setting that is passed, not enforced) holding goods groups,
// goods, bills of materials and extra prices. A library can also be one an
// Access program made; it is read through the Access reader.
namespace goods {

// The tables an export writes and an import reads, in that order. The price
// list a library also holds is the price-list exchange's and is left alone.
QStringList LibraryTables();

// The library at path opened as a database (our SQLite libraries only);
// null when it does not open or is no library.
std::unique_ptr<platform::db::DbGate11> OpenLibrary(const QString& path);

// Writes the goods of source into the library at path (made from the
// template when missing): its groups, goods and bills of materials replaced
// in one transaction.
// Refused when path is the library source itself is (it would empty its own
// source). False with the reason in failure; opened tells whether the
// library file opened at all.
bool ExportLibrary(platform::db::DbGate11& source, const QString& path, QString* failure, bool* opened = nullptr);

// Reads the library at path into target in one transaction: its groups and
// goods replace target's, the bill-of-materials lines of each parent it holds
// replace that parent's; the account set's prices stay. False
// with the reason in failure; then target is unchanged. opened tells
// whether the file opened as a library at all.
bool ImportLibrary(platform::db::DbGate11& target, const QString& path, QString* failure, bool* opened = nullptr);

} // namespace goods
