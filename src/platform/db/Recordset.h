#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {

class Connection;
struct RecordsetData;

// ADO's lock type of a recordset whose new rows wait for UpdateBatch.
constexpr int kLockBatchOptimistic = 4;

// What a recordset knows of one column.
struct FieldInfo {
    QString name;       // as the schema (or the statement) spells it
    int type = 0;       // ADO type code (AdoTypes.h)
    long definedSize = 0; // for a decimal column its precision
    QString baseTable;  // the table the column is read from; empty for an expression
    QString baseColumn; // the column's name in that table
    bool autoIncrement = false;
    int numericScale = -1; // a decimal column's digits after the point; -1 when not declared
};

class Recordset;

// One column of the current row. A light handle: it reads and writes through
// the recordset, so it follows the cursor.
class Field {
public:
    Field(Recordset* rs, int index) : mRs(rs), mIndex(index) {}

    QString Name() const;
    int Type() const;
    long DefinedSize() const;
    int NumericScale() const;
    QVariant Value() const;
    QVariant OriginalValue() const;
    void SetValue(const QVariant& value);
    Field& operator=(const QVariant& value) {
        SetValue(value);
        return *this;
    }
    operator QVariant() const { return Value(); }
    int Index() const { return mIndex; }

private:
    Recordset* mRs;
    int mIndex;
};

// A client-side copy of a query's rows with the behaviour of an ADO recordset
// on a client cursor. Edits are written back to the query's single base
// table, by its primary key when the fields hold it, else by the engine's row identity.
//
// Errors are raised as platform::AppError: 3265 for a field the recordset
// lacks, 3021 without a current row, the engine's message when a write fails.
class Recordset {
public:
    enum EditModeEnum { EditNone = 0, EditInProgress = 1, EditAdd = 2 };
    enum StateEnum { StateClosed = 0, StateOpen = 1 };
    enum PositionEnum { PosUnknown = -1, PosBOF = -2, PosEOF = -3 };
    enum SearchDirection { SearchForward = 1, SearchBackward = -1 };

    Recordset(std::shared_ptr<RecordsetData> data, int lockType);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int State() const;
    void Close();
    QString Source() const;

    // Position.
    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long numRecords);
    long AbsolutePosition() const; // 1-based, or PosBOF / PosEOF / PosUnknown
    void SetAbsolutePosition(long position);

    // Fields.
    int FieldCount() const;
    Field Fields(int index);
    Field Fields(const QString& name);
    const FieldInfo& FieldAt(int index) const;
    int FieldIndex(const QString& name) const; // -1 when absent
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    const QVariant& Value(int index) const;
    const QVariant& Value(const QString& name) const;
    QVariant OriginalValue(int index) const;
    // Takes, for the current row, the values its fields held when the caller
    // read the row before (by field name, case aside; a field not named keeps
    // what was read now), so that the next Update checks the stored row
    // against those: a form reads its record again to save it, and must not
    // overwrite what another user changed since the form read it.
    void TakeReadValues(const QHash<QString, QVariant>& values);
    void SetValue(int index, const QVariant& value);
    void SetValue(const QString& name, const QVariant& value);

    // Editing. Moving off a row with pending changes saves it first.
    // Under the batch lock type (kLockBatchOptimistic) a new row saved by
    // Update or a move is held in the recordset until UpdateBatch writes the
    // held rows together, without reading them back: they keep the values
    // given, not the table's defaults. Changes to stored rows and deletions
    // are written at once under every lock type.
    void AddNew();
    void Update();
    void UpdateBatch();
    // Drops the held new rows (and an edit in progress).
    void CancelBatch();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    // Views of the rows.
    QString Filter() const;
    void SetFilter(const QString& criteria); // ADO criteria text; "" shows every row
    QString Sort() const;
    void SetSort(const QString& sortText); // "Field [ASC|DESC], ..."; "" restores the read order
    void Find(const QString& criterion, long skipRecords = 0, int direction = SearchForward,
              const QVariant& start = QVariant());

    // Pages.
    long PageSize() const;
    void SetPageSize(long size);
    long PageCount() const;
    long AbsolutePage() const;
    void SetAbsolutePage(long page);

    // Bookmarks name a row for as long as the recordset (and its clones) live.
    QVariant Bookmark() const;
    void SetBookmark(const QVariant& bookmark);

    std::shared_ptr<Recordset> Clone() const;
    bool Requery();

    // Cuts the recordset (and its clones) off from its connection, as an ADO
    // recordset whose ActiveConnection is set to nothing: from now on AddNew,
    // Update and Delete change the rows in memory only, and Requery fails.
    void Detach();
    bool IsDetached() const;

private:
    friend class Field;
    struct Cursor;
    std::unique_ptr<Cursor> c;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// A detached recordset holding the given rows (values by field position),
// each field typed by its first non-null value: rows handed over from
// another window, printed or shown without a query.
RecordsetPtr MakeDetachedRecordset(const QStringList& fields, const std::vector<QVariantList>& rows);

} // namespace platform::db
