#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// Writes small old-format (.xls, BIFF8 in a compound file) workbooks for the
// readers' tests: texts and numbers only, one or more sheets. The program
// itself never writes this format.
namespace testsupport {

struct XlsSheet {
    QString name;
    std::vector<std::vector<QVariant>> rows; // QString or double cells; invalid: empty
};

struct XlsOptions {
    bool passwordProtected = false; // a FILEPASS record in the globals
};

QByteArray XlsBytes(const std::vector<XlsSheet>& sheets, const XlsOptions& options = {});
bool WriteXls(const QString& path, const std::vector<XlsSheet>& sheets, const XlsOptions& options = {});

// A compound file holding one stream of the given name and bytes.
QByteArray CompoundFile(const QString& streamName, const QByteArray& stream);

} // namespace testsupport
