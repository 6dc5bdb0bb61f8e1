/*
 * Works out the path of the default account-set file and enters that file in DBList when it is not
 * there yet. A row counts as the same set if either its name or its file path matches, so repeated
 * calls add no second row.
 */
#include "DefaultAccountSet.h"

#include "core/FilePaths.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace startup {

QString DefaultAccountSetFile() {
    return mdlFile::CombinePath(core::gDftPathWork, platform::sys::ProgramName() + QStringLiteral("Data.sys"));
}

void ListDefaultAccountSet(platform::db::DbGate11& mng) {
    const QFileInfo file(DefaultAccountSetFile());
    if (!file.exists())
        return;
    // Only the last suffix is dropped, so "AbcData.sys" is listed as "AbcData".
    const QString name = file.completeBaseName();
    // Both paths are made absolute and cleaned before they are compared, so
    // "D:/work/../work/a.sys" equals "D:/work/a.sys".
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    const auto listed = mng.OpenRs(QStringLiteral("Select DBName, DBSource From DBList"));
    // Without a readable list a duplicate cannot be ruled out, so nothing is inserted.
    if (!listed)
        return;
    bool marked = false;
    for (; !listed->Eof(); listed->MoveNext()) {
        const QString source = listed->Value(1).toString();
        if (listed->Value(0).toString().compare(name, Qt::CaseInsensitive) == 0 ||
            (!source.isEmpty() && QDir::cleanPath(QFileInfo(source).absoluteFilePath()) == path))
            return;
    }
    if (const auto dft = mng.OpenRs(QStringLiteral("Select DBName From DBList Where IsDft=1")))
        marked = !dft->Eof();
    // Some file systems keep no creation time; the last change then stands in for it.
    const QDateTime born = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    // The set opened at start is the default one, unless the user marked another.
    mng.ExecSqlParams(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) "
                                     "Values (?, ?, ?, ?, ?)"),
                      {name, QStringLiteral("默认帐套"), file.absoluteFilePath(), born, marked ? 0 : 1});
}

} // namespace startup
