/*
 * Implements a scrollable, editable recordset over rows held in memory. RecordsetData carries the
 * cells and deletion marks and is shared by clones, while each Recordset has its own Cursor with a
 * filtered and sorted list of row numbers, a position and an edit buffer. Assignments go into the
 * buffer; Save passes them to RecordWriter, or holds added rows for UpdateBatch, and then copies
 * them into the cells. Moves first go through PrepareMove, which saves a pending edit and lets go
 * of a deleted current row. Deleted rows are marked and not removed, so row numbers stay usable as
 * bookmarks, and a version counter tells clones to catch up.
 */
#include "Recordset.h"

#include "Criteria.h"
#include "FieldCoercion.h"
#include "AdoTypes.h"
#include "RecordWriter.h"
#include "RecordsetData.h"
#include "ValueCompare.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

#include <algorithm>

namespace platform::db {

namespace {

[[noreturn]] void RaiseClosed() {
    throw AppError(errnum::ObjectClosed, QStringLiteral("对象关闭时，不允许操作。"));
}
[[noreturn]] void RaiseNoCurrent() {
    throw AppError(errnum::NoCurrentRecord,
                   QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
}
[[noreturn]] void RaiseNotFound(const QString& name) {
    throw AppError(errnum::ItemNotFound,
                   QStringLiteral("在对应所需名称或序数的集合中，未找到项目。（%1）").arg(name));
}
[[noreturn]] void RaiseBadArgument(const QString& why) {
    throw AppError(errnum::InvalidArgument,
                   QStringLiteral("参数类型不正确，或不在可以接受的范围之内，或与其他参数冲突。%1").arg(why));
}

struct SortKey {
    int field;
    bool descending;
};

} // namespace

struct Recordset::Cursor {
    std::shared_ptr<RecordsetData> d;
    int lockType = 3;
    bool open = true;
    std::vector<int> view; // rows of d in the order this recordset shows them
    long pos = 0;          // -1 before the first row, view.size() after the last
    // The data version this view was last matched against; Sync compares it with d->version to see
    // whether rows were deleted since.
    int seenVersion = 0;
    QString filter;
    QString sort;
    long pageSize = 10;

    // editRow is a row number of d, not a place in view, and is -1 outside an edit. buffer and
    // assigned hold one entry per field and are meaningful only while editMode is not EditNone.
    int editMode = EditNone;
    int editRow = -1;
    long posBeforeAdd = 0;
    std::vector<QVariant> buffer;
    std::vector<bool> assigned;
    bool currentDeleted = false; // the current row was deleted; it stays current until a move
    // Under the batch lock type, rows added and saved that UpdateBatch has
    // not written yet, in the order they were added, with their assigned fields.
    struct Held {
        int row;
        std::vector<bool> assigned;
    };
    std::vector<Held> held;

    long Size() const { return long(view.size()); }
    bool HasCurrent() const { return pos >= 0 && pos < Size(); }

    void RequireOpen() const {
        if (!open)
            RaiseClosed();
    }

    int CurrentRow() const {
        RequireOpen();
        if (!HasCurrent() || currentDeleted)
            RaiseNoCurrent();
        return view[size_t(pos)];
    }

    int CheckedField(int index) const {
        RequireOpen();
        if (index < 0 || index >= d->Columns())
            RaiseNotFound(QString::number(index));
        return index;
    }

    int CheckedField(const QString& name) const {
        RequireOpen();
        // The index is keyed by lower-case names, which makes the lookup ignore case.
        const int index = d->fieldIndex.value(name.toLower(), -1);
        if (index < 0)
            RaiseNotFound(name);
        return index;
    }

    // Rows a clone deleted drop out of this view; the cursor stays on its row
    // or moves to the one that followed it.
    void Sync() {
        if (seenVersion == d->version)
            return;
        seenVersion = d->version;
        // With view {4, 7, 9} at position 2, the deletion of row 4 gives {7, 9} and position 1,
        // which is still row 9. If row 9 itself goes, position 2 is past the end.
        long newPos = pos;
        std::vector<int> kept;
        kept.reserve(view.size());
        for (long i = 0; i < Size(); ++i) {
            const int row = view[size_t(i)];
            // Two deleted rows are kept: the current one that this recordset deleted itself, which
            // goes at the next move, and the one being edited, which Save still needs.
            if (d->deleted[size_t(row)] && !(currentDeleted && i == pos) && row != editRow) {
                if (i < pos)
                    --newPos;
                continue;
            }
            kept.push_back(row);
        }
        view.swap(kept);
        pos = std::clamp(newPos, -1L, Size());
    }

    // Before any move: save pending edits, let go of a deleted current row.
    // Returns true when a deleted row was dropped at pos.
    bool PrepareMove() {
        RequireOpen();
        // A save that fails throws here, before the position changes, so the cursor stays on the
        // row and the edit stays pending.
        if (editMode != EditNone)
            Save();
        Sync();
        if (currentDeleted) {
            currentDeleted = false;
            if (HasCurrent()) {
                // The following row slides into pos. Callers have to allow for this, or a step
                // forward would skip a row.
                view.erase(view.begin() + pos);
                return true;
            }
        }
        return false;
    }

    bool Matches(const Criteria& criteria, int row) const {
        return criteria.Matches([&](int field) { return d->Cell(row, field); });
    }

    std::unique_ptr<Criteria> ParseCriteria(const QString& text) const {
        QString error;
        auto criteria = Criteria::Parse(
            text, [&](const QString& name) { return d->fieldIndex.value(name.toLower(), -1); }, &error);
        // A caller always gets usable criteria: text that does not parse raises the argument
        // error.
        if (!criteria)
            RaiseBadArgument(error);
        return criteria;
    }

    std::vector<SortKey> ParseSort(const QString& text) const {
        std::vector<SortKey> keys;
        // "[Name] DESC, Age" gives Name descending and Age ascending. The direction is cut off
        // with its leading space, hence 5 and 4 characters, and the brackets are removed before
        // the name is looked up.
        for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            part = part.trimmed();
            bool descending = false;
            if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
                descending = true;
                part.chop(5);
            } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
                part.chop(4);
            }
            part = part.trimmed();
            if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
                part = part.mid(1, part.size() - 2);
            keys.push_back({CheckedField(part), descending});
        }
        return keys;
    }

    void RebuildView() {
        seenVersion = d->version;
        view.clear();
        view.reserve(size_t(d->rowCount));
        const auto criteria = filter.isEmpty() ? nullptr : ParseCriteria(filter);
        // Rows enter in stored order, and the stable sort below keeps that order among rows whose
        // sort keys are equal.
        for (int row = 0; row < d->rowCount; ++row)
            if (!d->deleted[size_t(row)] && (!criteria || Matches(*criteria, row)))
                view.push_back(row);
        if (!sort.isEmpty()) {
            const auto keys = ParseSort(sort);
            std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
                for (const SortKey& k : keys) {
                    const int c = CompareValues(d->Cell(a, k.field), d->Cell(b, k.field));
                    // Equal keys fall through to the next one, and full equality returns false;
                    // std::stable_sort needs such a strict order in both directions.
                    if (c != 0)
                        return k.descending ? c > 0 : c < 0;
                }
                return false;
            });
        }
        // On an empty view position 0 is also the end, and Bof and Eof both report true there.
        pos = 0;
        currentDeleted = false;
    }

    void Save() {
        if (editMode == EditNone)
            return;
        // A detached recordset has no database to write to; its edit only goes into the cells
        // below.
        if (d->detached) {
        } else if (editMode == EditAdd && lockType == kLockBatchOptimistic) {
            held.push_back({editRow, assigned});
        } else {
            // The cells must still hold the old values while the writer runs, since it finds and
            // checks the stored row by them. If it throws, the cells and the edit state are
            // untouched, so the edit can be corrected and saved again, or cancelled.
            RecordWriter writer(*d);
            if (editMode == EditAdd)
                writer.Insert(buffer, assigned);
            else
                writer.Update(editRow, buffer, assigned);
        }
        // After a write the buffer also holds what the database returned, such as a generated key,
        // so every field is copied and not just the assigned ones.
        for (int f = 0; f < d->Columns(); ++f)
            d->Cell(editRow, f) = buffer[size_t(f)];
        editMode = EditNone;
        editRow = -1;
    }

    void Cancel() {
        // An added row already has its place in the shared data, so it is marked deleted instead
        // of being removed, which would shift later row numbers. An edit of an existing row needs
        // no undoing, because its cells were not touched. Without an edit this does nothing.
        if (editMode == EditAdd) {
            d->deleted[size_t(editRow)] = 1;
            view.erase(std::remove(view.begin(), view.end(), editRow), view.end());
            pos = std::clamp(posBeforeAdd, -1L, Size());
        }
        editMode = EditNone;
        editRow = -1;
    }
};

Recordset::Recordset(std::shared_ptr<RecordsetData> data, int lockType) : c(std::make_unique<Cursor>()) {
    c->d = std::move(data);
    c->lockType = lockType;
    c->RebuildView();
}

Recordset::~Recordset() = default;

int Recordset::State() const { return c->open ? StateOpen : StateClosed; }

void Recordset::Close() {
    if (!c->open)
        RaiseClosed();
    // Closing throws a pending edit away; it does not save it.
    c->Cancel();
    c->open = false;
}

QString Recordset::Source() const { return c->d->source; }

bool Recordset::Eof() const {
    c->RequireOpen();
    return c->view.empty() || c->pos >= c->Size();
}

bool Recordset::Bof() const {
    c->RequireOpen();
    return c->view.empty() || c->pos < 0;
}

long Recordset::RecordCount() const {
    c->RequireOpen();
    c->Sync();
    // A deleted current row remains in the view until the next move but no longer counts.
    return c->Size() - (c->currentDeleted ? 1 : 0);
}

void Recordset::MoveFirst() {
    c->PrepareMove();
    c->pos = 0;
}

void Recordset::MoveLast() {
    c->PrepareMove();
    // An empty view gives position 0, not -1, the same place MoveFirst leaves it.
    c->pos = std::max(0L, c->Size() - 1);
}

void Recordset::MoveNext() {
    if (c->PrepareMove())
        return; // the row that followed the deleted one is now current
    // From the last row one step to the end position is allowed; only a further step raises the
    // error.
    if (c->pos >= c->Size())
        RaiseNoCurrent();
    ++c->pos;
}

void Recordset::MovePrevious() {
    if (c->PrepareMove()) {
        // The row before the deleted one is still at pos - 1. If the first row was deleted, this
        // gives -1, the position before the first row.
        c->pos = std::max(-1L, c->pos - 1);
        return;
    }
    if (c->pos < 0 || c->view.empty())
        RaiseNoCurrent();
    --c->pos;
}

void Recordset::Move(long numRecords) {
    const bool dropped = c->PrepareMove();
    // Say B is deleted from A, B, C at position 1, so C slides to 1. Move(1) gives 1 + 1 - 1 = 1,
    // which is C, and Move(-1) gives 0, which is A.
    long target = c->pos + numRecords - (dropped && numRecords > 0 ? 1 : 0);
    // A move too far in either direction stops just outside the rows and raises no error.
    c->pos = std::clamp(target, -1L, c->Size());
}

long Recordset::AbsolutePosition() const {
    c->RequireOpen();
    if (c->view.empty())
        return PosUnknown;
    if (c->pos < 0)
        return PosBOF;
    if (c->pos >= c->Size())
        return PosEOF;
    return c->pos + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    c->PrepareMove();
    // Checked after PrepareMove, because dropping a deleted row makes the view shorter. Positions
    // count from 1.
    if (position < 1 || position > c->Size())
        RaiseBadArgument(QStringLiteral("（记录位置 %1）").arg(position));
    c->pos = position - 1;
}

int Recordset::FieldCount() const {
    c->RequireOpen();
    return c->d->Columns();
}

Field Recordset::Fields(int index) { return Field(this, c->CheckedField(index)); }

Field Recordset::Fields(const QString& name) { return Field(this, c->CheckedField(name)); }

const FieldInfo& Recordset::FieldAt(int index) const { return c->d->fields[size_t(c->CheckedField(index))]; }

// Unlike CheckedField, this returns -1 for an unknown name and also works on a closed recordset.
int Recordset::FieldIndex(const QString& name) const { return c->d->fieldIndex.value(name.toLower(), -1); }

const QVariant& Recordset::Value(int index) const {
    // The walk over a large result reads here for every cell: the common
    // case first, the checks that raise errors after it.
    const Cursor& k = *c;
    if (k.open && k.editMode == EditNone && !k.currentDeleted && index >= 0 && index < k.d->Columns() &&
        k.HasCurrent())
        return k.d->Cell(k.view[size_t(k.pos)], index);
    const int f = c->CheckedField(index);
    // During an edit reads come from the buffer, so an assigned value is seen before it is saved.
    // The reference points into the buffer or the cells, so copy the value before the next change.
    if (c->editMode != EditNone)
        return c->buffer[size_t(f)];
    return c->d->Cell(c->CurrentRow(), f);
}

const QVariant& Recordset::Value(const QString& name) const { return Value(c->CheckedField(name)); }

QVariant Recordset::OriginalValue(int index) const {
    const int f = c->CheckedField(index);
    if (c->editMode == EditAdd)
        return Null();
    // The cells keep the values from before the edit until Save, so they serve as the originals. A
    // row being added has none and gives null.
    return c->d->Cell(c->editMode == EditInProgress ? c->editRow : c->CurrentRow(), f);
}

void Recordset::TakeReadValues(const QHash<QString, QVariant>& values) {
    const int row = c->CurrentRow();
    if (c->editMode != EditNone)
        throw AppError(errnum::OperationNotAllowed, QStringLiteral("编辑中的记录不能换用先前读取的值。"));
    // The keys of values must be lower-case field names; fields without an entry keep their cell.
    for (int f = 0; f < c->d->Columns(); ++f)
        if (const auto it = values.constFind(c->d->fields[size_t(f)].name.toLower()); it != values.constEnd())
            c->d->Cell(row, f) = *it;
    // The cells now count as read from the database, so the next Update of this row checks them
    // against the stored row again.
    c->d->notReadBack[size_t(row)] = 0;
}

void Recordset::SetValue(int index, const QVariant& value) {
    const int f = c->CheckedField(index);
    // The first assignment opens the edit with a copy of the whole row, so unassigned fields go
    // back into the cells unchanged on Save.
    if (c->editMode == EditNone) {
        const int row = c->CurrentRow();
        c->buffer.clear();
        for (int i = 0; i < c->d->Columns(); ++i)
            c->buffer.push_back(c->d->Cell(row, i));
        c->assigned.assign(size_t(c->d->Columns()), false);
        c->editRow = row;
        c->editMode = EditInProgress;
    }
    // If the coercion throws, the field keeps its earlier buffered value and its assigned mark is
    // not set by this call.
    c->buffer[size_t(f)] = CoerceToField(c->d->fields[size_t(f)], value);
    c->assigned[size_t(f)] = true;
}

void Recordset::SetValue(const QString& name, const QVariant& value) { SetValue(c->CheckedField(name), value); }

void Recordset::AddNew() {
    c->PrepareMove();
    // Taken after PrepareMove, which may itself change the view, so that Cancel returns to a
    // position that fits it.
    c->posBeforeAdd = c->pos;
    c->editRow = c->d->AppendRow();
    // The new row goes to the end of the view whatever the filter and sort say; they are applied
    // again only when the view is rebuilt.
    c->view.push_back(c->editRow);
    c->pos = c->Size() - 1;
    c->buffer.assign(size_t(c->d->Columns()), Null());
    c->assigned.assign(size_t(c->d->Columns()), false);
    c->editMode = EditAdd;
}

void Recordset::Update() {
    c->RequireOpen();
    c->Save();
}

void Recordset::UpdateBatch() {
    c->RequireOpen();
    c->Save();
    // Rows that assign the same fields go in one series; a series written is
    // no longer held even when a later one fails.
    while (!c->held.empty()) {
        const std::vector<bool> assigned = c->held.front().assigned;
        std::vector<int> rows;
        // Only a run of neighbouring rows is taken, which keeps the order of adding. Assigned sets
        // X, X, Y, X are written as three series of 2, 1 and 1 rows.
        for (size_t i = 0; i < c->held.size() && c->held[i].assigned == assigned; ++i)
            rows.push_back(c->held[i].row);
        RecordWriter(*c->d).InsertEach(rows, assigned);
        c->held.erase(c->held.begin(), c->held.begin() + qsizetype(rows.size()));
    }
}

void Recordset::CancelBatch() {
    c->RequireOpen();
    c->Cancel();
    // The unfinished edit is gone by now, so what remains are the added rows saved but not yet
    // written. They leave the view in the same way as a cancelled add.
    for (const Cursor::Held& h : c->held) {
        c->d->deleted[size_t(h.row)] = 1;
        c->view.erase(std::remove(c->view.begin(), c->view.end(), h.row), c->view.end());
    }
    c->held.clear();
    c->pos = std::clamp(c->pos, -1L, c->Size());
}

void Recordset::CancelUpdate() {
    c->RequireOpen();
    c->Cancel();
}

void Recordset::Delete() {
    c->RequireOpen();
    // A row still being added is not in the database yet, so deleting it only cancels the add.
    if (c->editMode == EditAdd) {
        c->Cancel();
        return;
    }
    const int row = c->CurrentRow();
    c->editMode = EditNone;
    c->editRow = -1;
    // The database goes first: if it refuses, the exception leaves the row unmarked and visible in
    // every clone.
    if (!c->d->detached)
        RecordWriter(*c->d).Delete(row);
    c->d->deleted[size_t(row)] = 1;
    // The new version makes clones drop the row at their next Sync, while this recordset keeps it
    // in view through currentDeleted.
    ++c->d->version;
    c->seenVersion = c->d->version;
    c->currentDeleted = true;
}

int Recordset::EditMode() const {
    c->RequireOpen();
    return c->editMode;
}

QString Recordset::Filter() const { return c->filter; }

void Recordset::SetFilter(const QString& criteria) {
    c->RequireOpen();
    c->Save();
    // "0" and blank text both mean no filter.
    const QString text = criteria.trimmed() == QLatin1String("0") ? QString() : criteria.trimmed();
    if (!text.isEmpty())
        c->ParseCriteria(text); // reject bad criteria before the view changes
    c->filter = text;
    c->RebuildView();
}

QString Recordset::Sort() const { return c->sort; }

void Recordset::SetSort(const QString& sortText) {
    c->RequireOpen();
    c->Save();
    // Called only for its errors: an unknown field raises here, before the current sort and view
    // are given up.
    c->ParseSort(sortText);
    c->sort = sortText.trimmed();
    c->RebuildView();
}

void Recordset::Find(const QString& criterion, long skipRecords, int direction, const QVariant& start) {
    c->PrepareMove();
    const auto criteria = c->ParseCriteria(criterion);
    const long step = direction == SearchBackward ? -1 : 1;
    long at = c->pos;
    if (start.isValid()) {
        SetBookmark(start);
        at = c->pos;
    }
    // Forward from position 2, a skip of 1 tests position 3 first; a skip of 0 tests the starting
    // row itself.
    at += step * skipRecords;
    for (; at >= 0 && at < c->Size(); at += step)
        if (c->Matches(*criteria, c->view[size_t(at)])) {
            c->pos = at;
            return;
        }
    // Without a match the cursor ends past the last row, or before the first one when searching
    // backward.
    c->pos = step > 0 ? c->Size() : -1;
}

long Recordset::PageSize() const { return c->pageSize; }

void Recordset::SetPageSize(long size) {
    if (size < 1)
        RaiseBadArgument(QStringLiteral("（页大小 %1）").arg(size));
    c->pageSize = size;
}

long Recordset::PageCount() const {
    const long count = RecordCount();
    // Rounds up: 21 records at 10 a page give (21 + 9) / 10 = 3 pages, and no records give 0.
    return (count + c->pageSize - 1) / c->pageSize;
}

long Recordset::AbsolutePage() const {
    const long position = AbsolutePosition();
    // The unknown, BOF and EOF codes are passed on as they are, which relies on their being below
    // 1.
    if (position < 1)
        return position;
    // At 10 records a page, position 10 is on page 1 and position 11 on page 2.
    return (position - 1) / c->pageSize + 1;
}

void Recordset::SetAbsolutePage(long page) {
    c->PrepareMove();
    if (page < 1 || page > PageCount())
        RaiseBadArgument(QStringLiteral("（页号 %1）").arg(page));
    // Goes to the first record of the page: page 3 at 10 a page is position 20, counted from 0.
    c->pos = (page - 1) * c->pageSize;
}

// The bookmark is the row number in the shared data, so it survives a new sort and also works in
// clones, but not across Requery, which loads new data.
QVariant Recordset::Bookmark() const { return QVariant(c->CurrentRow()); }

void Recordset::SetBookmark(const QVariant& bookmark) {
    c->PrepareMove();
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    // A row that is deleted or filtered out is not in the view, so its bookmark is refused.
    const auto it = ok ? std::find(c->view.begin(), c->view.end(), row) : c->view.end();
    if (it == c->view.end())
        RaiseBadArgument(QStringLiteral("（书签无效）"));
    c->pos = long(it - c->view.begin());
}

std::shared_ptr<Recordset> Recordset::Clone() const {
    c->RequireOpen();
    // The clone shares the data and lock type but starts on its first row without filter, sort or
    // pending edit.
    return std::make_shared<Recordset>(c->d, c->lockType);
}

bool Recordset::Requery() {
    c->RequireOpen();
    c->Cancel();
    auto conn = c->d->detached ? nullptr : c->d->connection.lock();
    if (!conn)
        RaiseClosed();
    // The result is loaded into new data, and the old data is replaced only after the query has
    // succeeded. Existing clones keep the old data. The filter and sort text stay in the cursor
    // and are applied again by RebuildView.
    auto fresh = std::make_shared<RecordsetData>();
    fresh->connection = conn;
    fresh->source = c->d->source;
    fresh->translated = c->d->translated;
    fresh->spellings = c->d->spellings;
    fresh->params = c->d->params;
    fresh->timeoutSeconds = c->d->timeoutSeconds;
    ResultTable result;
    QString error;
    if (!conn->Query(fresh->translated, fresh->params, fresh->timeoutSeconds, fresh->spellings, &result, &error))
        throw AppError(errnum::DatabaseError, error);
    fresh->Load(std::move(result));
    c->d = std::move(fresh);
    c->RebuildView();
    return true;
}

void Recordset::Detach() {
    c->RequireOpen();
    // The pending edit must be saved while the data is still attached, or it would not reach the
    // database. The flag lies in the shared data, so clones are detached as well.
    c->Save();
    c->d->detached = true;
}

bool Recordset::IsDetached() const { return c->d->detached; }

namespace {

int FieldTypeOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int: return adtype::Integer;
    case QMetaType::LongLong: return adtype::BigInt;
    case QMetaType::Double: return adtype::Double;
    case QMetaType::Bool: return adtype::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return adtype::Date;
    default: return adtype::VarWChar;
    }
}

} // namespace

RecordsetPtr MakeDetachedRecordset(const QStringList& fields, const std::vector<QVariantList>& rows) {
    auto data = std::make_shared<RecordsetData>();
    for (int i = 0; i < fields.size(); ++i) {
        FieldInfo info;
        info.name = fields.at(i);
        info.type = adtype::VarWChar;
        // The first value that is not null decides the field's type; a column without one stays
        // text.
        for (const QVariantList& row : rows)
            if (i < row.size() && row.at(i).isValid() && !row.at(i).isNull()) {
                info.type = FieldTypeOf(row.at(i));
                break;
            }
        data->fields.push_back(info);
    }
    // Runs backwards so that the first of several equal names keeps its place in the index.
    for (int i = int(data->fields.size()) - 1; i >= 0; --i)
        data->fieldIndex.insert(data->fields[size_t(i)].name.toLower(), i);
    for (const QVariantList& row : rows) {
        const int r = data->AppendRow();
        // Rows may be shorter or longer than the field list: missing values leave the cell as
        // AppendRow made it, and extra ones are ignored.
        for (int f = 0; f < data->Columns() && f < row.size(); ++f)
            if (row.at(f).isValid())
                data->Cell(r, f) = row.at(f);
    }
    data->detached = true;
    return std::make_shared<Recordset>(std::move(data), 3);
}

// Field: a handle that reads and writes through its recordset.
QString Field::Name() const { return mRs->FieldAt(mIndex).name; }
int Field::Type() const { return mRs->FieldAt(mIndex).type; }
long Field::DefinedSize() const { return mRs->FieldAt(mIndex).definedSize; }
int Field::NumericScale() const { return mRs->FieldAt(mIndex).numericScale; }
// A field holds a field number and no row, so it reads whichever row is current at the time of the
// call and stays usable across moves. It must not outlive its recordset.
QVariant Field::Value() const { return mRs->Value(mIndex); }
QVariant Field::OriginalValue() const { return mRs->OriginalValue(mIndex); }
void Field::SetValue(const QVariant& value) { mRs->SetValue(mIndex, value); }

} // namespace platform::db
