// The record as the form read it. Another user may change or remove the
// stored record while the form is open: the save writes through a record
// read again inside its transaction that carries the values the form read,
// so the write-back refuses to overwrite a change made meanwhile. The user
// is told, with who changed it and when where the operation log knows, and
// may read the record again into the form.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/LogChanges.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

namespace {

QHash<QString, QVariant> RowValues(const platform::db::Recordset& rs) {
    QHash<QString, QVariant> values;
    for (int f = 0; f < rs.FieldCount(); ++f)
        values.insert(rs.FieldAt(f).name.toLower(), rs.Value(f));
    return values;
}

QString CodeOf(const QHash<QString, QVariant>& values) {
    for (const char* field : {"code", "billcode"})
        if (const auto it = values.constFind(QString::fromLatin1(field)); it != values.constEnd())
            return core::ValueText(*it);
    return QString();
}

// The record's stored row, read by its ID; null when it cannot be read.
platform::db::RecordsetPtr StoredRow(platform::db::DbGate11& db, const QString& table, long id) {
    return db.OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
}

} // namespace

void dlgInputEx::NoteReadRecord(const platform::db::Recordset& rs) { NoteReadRecord(RowValues(rs)); }

void dlgInputEx::NoteReadRecord(const QHash<QString, QVariant>& values) {
    d->mReadRecord = values;
    d->mLogMark = core::LastLogRow(core::gDbAdo.get());
}

// A record that cannot be read back is still saved: the log names no code
// then, and the next save of the form checks nothing.
QString dlgInputEx::ReadStoredRecord(platform::db::DbGate11& db, QHash<QString, QVariant>* values) {
    values->clear();
    const auto rs = StoredRow(db, d->mstrTableName, d->mlngID);
    if (!rs || rs->Eof()) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ReadStoredRecord"), d->mstrTableName, db.ErrorText());
        return QString();
    }
    *values = RowValues(*rs);
    return CodeOf(*values);
}

void dlgInputEx::NoteOwnWrite(const QStringList& columns, const QString& procedure) {
    platform::db::DbGate11* db = RecordDb();
    if (d->mReadRecord.isEmpty() || !db)
        return;
    // The write is done; a row that cannot be read again leaves the next
    // save to report the record as changed, and the log says why.
    core::LoggedSteps(this, procedure).Run([&] {
        const auto rs = StoredRow(*db, d->mstrTableName, d->mlngID);
        if (!rs || rs->Eof())
            return;
        for (const QString& column : columns)
            if (rs->HasField(column) && d->mReadRecord.contains(column.toLower()))
                d->mReadRecord.insert(column.toLower(), rs->Value(column));
    });
}

void dlgInputEx::TellRecordChanged() {
    platform::db::DbGate11* db = RecordDb();
    platform::db::RecordsetPtr stored;
    // A row that cannot be read is told as changed by another user, with the cause in the log.
    core::LoggedSteps(this, QStringLiteral("SaveData")).Run([&] {
        if (db)
            stored = StoredRow(*db, d->mstrTableName, d->mlngID);
    });
    const bool gone = stored && stored->Eof();
    QStringList codes{CodeOf(d->mReadRecord)};
    if (stored && !stored->Eof())
        codes << CodeOf(RowValues(*stored));
    codes.removeAll(QString());
    // Who changed it: the log's newest row for the record's code as read, or
    // as stored now.
    const QString who = core::ChangedSince(core::gDbAdo.get(), d->mLogMark, codes);
    QString text = gone ? QStringLiteral("该记录已被其他用户删除，不能再保存！")
                        : QStringLiteral("该记录已被其他用户修改，请重新读取后再修改！");
    if (!who.isEmpty())
        text += QLatin1Char('\r') + who;
    if (gone || !stored) {
        platform::ui::MsgBox(text, platform::ui::vbExclamation);
        return;
    }
    if (platform::ui::MsgBox(text + QStringLiteral("\r是否现在重新读取该记录？（本次所做的修改将不保存）"),
                             platform::ui::vbYesNo | platform::ui::vbQuestion) == platform::ui::vbYes)
        ReloadRecord();
}

// The record as stored now, into the inputs; what was typed is dropped.
void dlgInputEx::ReloadRecord() {
    platform::db::DbGate11* db = RecordDb();
    if (!db)
        return;
    const auto rs = StoredRow(*db, d->mstrTableName, d->mlngID);
    if (!rs || rs->Eof()) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ReloadRecord"), d->mstrTableName, db->ErrorText());
        return;
    }
    mAdoRs = rs;
    SerialControls(true, d->mlngOperType);
    d->mbChanged = false;
}
