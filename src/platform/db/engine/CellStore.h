#pragma once

#include <QVariant>
#include <vector>

namespace platform::db {

// The cells of a result, row after row, in fixed-size blocks: a large result
// grows without ever moving the values already read.
class CellStore {
public:
    void push_back(QVariant&& value) {
        if ((mSize & kMask) == 0)
            mBlocks.emplace_back().reserve(kBlockCells);
        mBlocks.back().push_back(std::move(value));
        ++mSize;
    }
    void push_back(const QVariant& value) { push_back(QVariant(value)); }

    QVariant& operator[](size_t index) { return mBlocks[index >> kShift][index & kMask]; }
    const QVariant& operator[](size_t index) const { return mBlocks[index >> kShift][index & kMask]; }

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    void clear() {
        mBlocks.clear();
        mSize = 0;
    }

private:
    static constexpr size_t kShift = 13;
    static constexpr size_t kBlockCells = size_t(1) << kShift;
    static constexpr size_t kMask = kBlockCells - 1;

    std::vector<std::vector<QVariant>> mBlocks;
    size_t mSize = 0;
};

} // namespace platform::db
