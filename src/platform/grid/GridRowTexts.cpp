#include "platform/grid/GridRowTexts.h"

#include <algorithm>
#include <limits>

namespace platform::grid {

namespace {

constexpr qsizetype kMaxPacked = std::numeric_limits<char16_t>::max();

} // namespace

qsizetype GridRowTexts::Size() const {
    return IsPacked() ? qsizetype(Packed().at(0).unicode()) : Cells().size();
}

QString GridRowTexts::At(qsizetype col) const {
    if (!IsPacked())
        return col < Cells().size() ? Cells().at(col) : QString();
    const QString& packed = Packed();
    const qsizetype count = packed.at(0).unicode();
    if (col >= count)
        return QString();
    const qsizetype start = col == 0 ? 0 : packed.at(col).unicode();
    const qsizetype end = packed.at(col + 1).unicode();
    return QString(packed.constData() + 1 + count + start, end - start);
}

void GridRowTexts::Set(qsizetype col, const QString& text, qsizetype colCount) {
    if (IsPacked())
        Unpack();
    QVector<QString>& cells = *std::get_if<QVector<QString>>(&mTexts);
    if (col >= cells.size()) {
        if (text.isEmpty())
            return;
        Grow(std::max(colCount, col + 1));
    }
    cells[col] = text;
}

void GridRowTexts::SetAll(const QVector<QString>& texts, qsizetype count) {
    count = std::min(count, texts.size());
    qsizetype chars = 0;
    for (qsizetype c = 0; c < count; ++c)
        chars += texts.at(c).size();
    if (count == 0 || count > kMaxPacked || chars > kMaxPacked) {
        mTexts = texts.mid(0, count);
        return;
    }
    QString packed(1 + count + chars, Qt::Uninitialized);
    QChar* out = packed.data();
    out[0] = QChar(char16_t(count));
    qsizetype end = 0;
    QChar* chars16 = out + 1 + count;
    for (qsizetype c = 0; c < count; ++c) {
        const QString& text = texts.at(c);
        std::copy(text.cbegin(), text.cend(), chars16 + end);
        end += text.size();
        out[1 + c] = QChar(char16_t(end));
    }
    mTexts = std::move(packed);
}

void GridRowTexts::Truncate(qsizetype cols) {
    if (Size() <= cols)
        return;
    Unpack();
    Cells().resize(cols);
}

void GridRowTexts::Clear() {
    mTexts = QVector<QString>();
}

QVector<QString>& GridRowTexts::Spread(qsizetype cols) {
    Unpack();
    if (Cells().size() < cols)
        Grow(cols);
    return Cells();
}

void GridRowTexts::Grow(qsizetype cols) {
    // Exactly the columns asked for: a list grown by resize alone keeps room
    // for nearly twice as many, and a grid holds one list per row.
    Cells().reserve(cols);
    Cells().resize(cols);
}

void GridRowTexts::Unpack() {
    if (!IsPacked())
        return;
    const qsizetype count = Size();
    QVector<QString> cells(count);
    for (qsizetype c = 0; c < count; ++c)
        cells[c] = At(c);
    mTexts = std::move(cells);
}

} // namespace platform::grid
