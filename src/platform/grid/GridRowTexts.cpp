#include "platform/grid/GridRowTexts.h"

#include <algorithm>
#include <limits>

namespace platform::grid {

namespace {

constexpr qsizetype kMaxPacked = std::numeric_limits<char16_t>::max();

} // namespace

qsizetype GridRowTexts::Size() const {
    return IsPacked() ? qsizetype(mPacked.at(0).unicode()) : mCells.size();
}

QString GridRowTexts::At(qsizetype col) const {
    if (!IsPacked())
        return col < mCells.size() ? mCells.at(col) : QString();
    const qsizetype count = mPacked.at(0).unicode();
    if (col >= count)
        return QString();
    const qsizetype start = col == 0 ? 0 : mPacked.at(col).unicode();
    const qsizetype end = mPacked.at(col + 1).unicode();
    return QString(mPacked.constData() + 1 + count + start, end - start);
}

void GridRowTexts::Set(qsizetype col, const QString& text, qsizetype colCount) {
    Unpack();
    if (col >= mCells.size()) {
        if (text.isEmpty())
            return;
        mCells.resize(std::max(colCount, col + 1));
    }
    mCells[col] = text;
}

void GridRowTexts::SetAll(const QVector<QString>& texts, qsizetype count) {
    count = std::min(count, texts.size());
    qsizetype chars = 0;
    for (qsizetype c = 0; c < count; ++c)
        chars += texts.at(c).size();
    if (count == 0 || count > kMaxPacked || chars > kMaxPacked) {
        mPacked.clear();
        mCells = texts.mid(0, count);
        return;
    }
    mCells.clear();
    mPacked = QString(1 + count + chars, Qt::Uninitialized);
    QChar* out = mPacked.data();
    out[0] = QChar(char16_t(count));
    qsizetype end = 0;
    QChar* chars16 = out + 1 + count;
    for (qsizetype c = 0; c < count; ++c) {
        const QString& text = texts.at(c);
        std::copy(text.cbegin(), text.cend(), chars16 + end);
        end += text.size();
        out[1 + c] = QChar(char16_t(end));
    }
}

void GridRowTexts::Truncate(qsizetype cols) {
    if (Size() <= cols)
        return;
    Unpack();
    mCells.resize(cols);
}

void GridRowTexts::Clear() {
    mCells.clear();
    mPacked.clear();
}

QVector<QString>& GridRowTexts::Spread(qsizetype cols) {
    Unpack();
    if (mCells.size() < cols)
        mCells.resize(cols);
    return mCells;
}

void GridRowTexts::Unpack() {
    if (!IsPacked())
        return;
    const qsizetype count = Size();
    QVector<QString> cells(count);
    for (qsizetype c = 0; c < count; ++c)
        cells[c] = At(c);
    mPacked.clear();
    mCells = std::move(cells);
}

} // namespace platform::grid
