#pragma once

#include <QString>
#include <QVector>

#include <variant>

namespace platform::grid {

// The cell texts of one grid row. A row loaded in one piece keeps its texts
// end to end in a single buffer: one allocation per row instead of one per
// cell, which is what makes loading and dropping large grids cheap. The first
// write to a single cell spreads the texts out into one string per cell.
class GridRowTexts {
public:
    // Number of leading columns stored; the texts of later columns are empty.
    qsizetype Size() const;
    bool IsEmpty() const { return Size() == 0; }
    QString At(qsizetype col) const;                         // empty past Size()

    // Writes one cell; a row of `colCount` columns grows to hold it.
    void Set(qsizetype col, const QString& text, qsizetype colCount);
    // Replaces the texts of the first `count` columns at once: texts[c] goes
    // to column c; later columns become empty.
    void SetAll(const QVector<QString>& texts, qsizetype count);
    void Truncate(qsizetype cols);                           // drops columns from `cols` on
    void Clear();
    // The texts one per cell, at least `cols` of them, for reordering columns.
    QVector<QString>& Spread(qsizetype cols);

private:
    bool IsPacked() const { return mTexts.index() == 1; }
    const QString& Packed() const { return std::get<QString>(mTexts); }
    QVector<QString>& Cells() { return std::get<QVector<QString>>(mTexts); }
    const QVector<QString>& Cells() const { return std::get<QVector<QString>>(mTexts); }
    void Unpack();
    void Grow(qsizetype cols);

    // One string per cell, or the packed form: [count][end of text 0]...
    // [end of text count-1][texts...], the ends counted from the first text
    // character. Rows whose figures do not fit a 16-bit unit stay spread out.
    // One of the two at a time, so a row pays for one of them only.
    std::variant<QVector<QString>, QString> mTexts;
};

} // namespace platform::grid
