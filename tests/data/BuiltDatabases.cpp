/*
 * Hands the data tests an open database for a folder name. Db() chooses one of two caches by
 * engine; each builds on first request and gives the same pointer afterwards. The caches own the
 * databases, so a pointer ends with its BuiltDatabases object.
 */
#include "BuiltDatabases.h"

#include "dataset/DataFolderBuilder.h"
#include "support/PgTestDatabase.h"
#include "support/SourceFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace datatest {
namespace {

const QString kDataSource = testsupport::SourcePath(QStringLiteral("data"));

// The data folder built as files once, opened per folder on demand.
class FileDatabases {
public:
    platform::db::DbGate11* Get(const QString& folder, QString* errorText) {
        if (!mBuilt) {
            // Set before the build, so a failed build is not tried again: mError stays and answers
            // each later call.
            mBuilt = true;
            if (!mDir.isValid())
                mError = QStringLiteral("no temporary folder");
            else
                dataset::BuildDataFolder(kDataSource, mDir.path(), &mError);
        }
        if (!mError.isEmpty()) {
            *errorText = mError;
            return nullptr;
        }
        auto& db = mOpen[folder];
        if (!db) {
            db = std::make_unique<platform::db::DbGate11>();
            db->DataSource = QDir(mDir.path()).filePath(dataset::DatabaseFileName(folder));
            if (!db->OpenDB()) {
                *errorText = db->ErrorText();
                // The error text is copied before the gate goes. The entry is left null, so the
                // next call for this folder tries to open it again.
                db.reset();
                return nullptr;
            }
        }
        return db.get();
    }

private:
    QTemporaryDir mDir;
    bool mBuilt = false;
    QString mError;
    // Declared after mDir and so destroyed first: the databases are closed before their folder is
    // removed.
    std::map<QString, std::unique_ptr<platform::db::DbGate11>> mOpen;
};

class ServerDatabases {
public:
    platform::db::DbGate11* Get(const QString& folder, QString* errorText) {
        auto& db = mBuilt[folder];
        if (!db)
            db = std::make_unique<testsupport::PgTestDatabase>(folder);
        // A database that failed stays in the map, so later calls report its error without
        // constructing it again.
        if (!db->IsReady()) {
            *errorText = db->ErrorText();
            return nullptr;
        }
        return &db->Db();
    }

private:
    std::map<QString, std::unique_ptr<testsupport::PgTestDatabase>> mBuilt;
};

} // namespace

struct BuiltDatabases::Private {
    EngineKind kind;
    FileDatabases files;
    ServerDatabases servers;
};

BuiltDatabases::BuiltDatabases(EngineKind kind) : d(std::make_unique<Private>()) { d->kind = kind; }

BuiltDatabases::~BuiltDatabases() = default;

platform::db::DbGate11* BuiltDatabases::Db(const QString& folder, QString* errorText) {
    return d->kind == EngineKind::Sqlite ? d->files.Get(folder, errorText) : d->servers.Get(folder, errorText);
}

QString DateLiteral(EngineKind kind, const QString& isoDate) {
    return kind == EngineKind::Sqlite ? QStringLiteral("#%1#").arg(isoDate) : QStringLiteral("'%1'").arg(isoDate);
}

} // namespace datatest
