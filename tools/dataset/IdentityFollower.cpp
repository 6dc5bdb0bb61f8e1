#include "IdentityFollower.h"

#include "platform/db/DbGate11.h"

namespace dataset {
namespace {

using platform::db::DbGate11;

// The trigger function: arguments are the column and its sequence. The
// statement's new rows come as the transition table qv_new_rows. The counter
// only moves forward, under a lock per sequence, so two workstations inserting
// explicit IDs at once cannot move it back. Written as a quoted body: the
// statement passes through the dialect translator.
const char kFunction[] =
    "CREATE OR REPLACE FUNCTION qv_identity_follow() RETURNS trigger LANGUAGE plpgsql AS '"
    "DECLARE"
    "    highest bigint;"
    "    seq regclass := TG_ARGV[1]::regclass;"
    " BEGIN"
    "    EXECUTE format(''SELECT max(%I) FROM qv_new_rows'', TG_ARGV[0]) INTO highest;"
    "    IF highest > coalesce(pg_sequence_last_value(seq), 0) THEN"
    "        PERFORM pg_advisory_xact_lock(seq::oid::bigint);"
    "        IF highest > coalesce(pg_sequence_last_value(seq), 0) THEN"
    "            PERFORM setval(seq, highest);"
    "        END IF;"
    "    END IF;"
    "    RETURN NULL;"
    " END'";

const char kIdentityColumns[] =
    "SELECT table_name, column_name, pg_get_serial_sequence(quote_ident(table_name), column_name) AS seq "
    "FROM information_schema.columns WHERE table_schema = current_schema() AND is_identity = 'YES' "
    "ORDER BY table_name";

bool Run(DbGate11& db, const QString& sql, QString* error) {
    if (db.ExecSql(sql))
        return true;
    *error = QStringLiteral("无法建立编号触发器：%1").arg(db.ErrorText());
    return false;
}

// One trigger per event: a trigger with a transition table serves one event.
bool FollowColumn(DbGate11& db, const QString& table, const QString& column, const QString& sequence,
                  QString* error) {
    for (const char* event : {"INSERT", "UPDATE"}) {
        const QString sql = QStringLiteral("CREATE OR REPLACE TRIGGER qv_follow_%1_%2 AFTER %3 ON %4 REFERENCING NEW "
                                           "TABLE AS qv_new_rows FOR EACH STATEMENT EXECUTE FUNCTION "
                                           "qv_identity_follow('%1', '%5')")
                                .arg(column, QString::fromLatin1(event).toLower(), QLatin1String(event), table, sequence);
        if (!Run(db, sql, error))
            return false;
    }
    return true;
}

} // namespace

bool FollowExplicitIdentityValues(DbGate11& db, QString* error) {
    if (db.EngineKind() != platform::db::Engine::Postgres)
        return true;
    if (!Run(db, QString::fromLatin1(kFunction), error))
        return false;
    const auto rs = db.OpenRs(QString::fromLatin1(kIdentityColumns));
    if (!rs) {
        *error = QStringLiteral("无法读取编号列：%1").arg(db.ErrorText());
        return false;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        if (!FollowColumn(db, rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString(), error))
            return false;
    }
    return true;
}

} // namespace dataset
