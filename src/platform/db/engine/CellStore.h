#pragma once

#include <QVariant>

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform::db {

// The cells of a result, row after row, in fixed-size blocks: a large result
// grows without ever moving the values already read. A value is made in its
// place (Append), so reading a cell costs no temporary to move and destroy.
class CellStore {
public:
    CellStore() = default;
    CellStore(CellStore&& other) noexcept
        : mBlocks(std::move(other.mBlocks)), mSize(std::exchange(other.mSize, 0)) {}
    CellStore& operator=(CellStore&& other) noexcept {
        if (this != &other) {
            clear();
            mBlocks = std::move(other.mBlocks);
            mSize = std::exchange(other.mSize, 0);
        }
        return *this;
    }
    ~CellStore() { clear(); }

    // Appends the value `make()` returns, made directly in its cell.
    template <typename Make>
    void Append(Make&& make) {
        void* cell = NextCell();
        ::new (cell) QVariant(std::forward<Make>(make)());
        ++mSize;
    }
    void push_back(QVariant&& value) {
        Append([&value] { return std::move(value); });
    }
    void push_back(const QVariant& value) {
        Append([&value] { return value; });
    }

    QVariant& operator[](size_t index) { return *At(index); }
    const QVariant& operator[](size_t index) const { return *At(index); }

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    void clear() {
        for (size_t i = 0; i < mSize; ++i)
            std::destroy_at(At(i));
        if (std::vector<std::unique_ptr<Block>>* spare = SpareBlocks())
            for (std::unique_ptr<Block>& block : mBlocks)
                if (spare->size() < kMostSpare)
                    spare->push_back(std::move(block));
        mBlocks.clear();
        mSize = 0;
    }

private:
    static constexpr size_t kShift = 13;
    static constexpr size_t kBlockCells = size_t(1) << kShift;
    static constexpr size_t kMask = kBlockCells - 1;

    // Raw room for kBlockCells values; only the first mSize cells of all
    // blocks together hold one.
    struct Block {
        alignas(QVariant) std::byte bytes[sizeof(QVariant) * kBlockCells];
    };

    // Blocks of results that are gone, kept for the next ones of the thread:
    // most results are small and short-lived (a row written back returns
    // one row), and a block is too large for the allocator to hand out again
    // without asking the system each time.
    // Null once the thread's spare blocks are gone at its end (a store
    // destroyed later frees its blocks).
    static constexpr size_t kMostSpare = 4;
    static std::vector<std::unique_ptr<Block>>* SpareBlocks() {
        thread_local bool gone = false;
        struct Spare {
            bool& gone;
            std::vector<std::unique_ptr<Block>> blocks;
            ~Spare() { gone = true; }
        };
        if (gone)
            return nullptr;
        thread_local Spare spare{gone, {}};
        return &spare.blocks;
    }
    static std::unique_ptr<Block> NewBlock() {
        std::vector<std::unique_ptr<Block>>* spare = SpareBlocks();
        if (!spare || spare->empty())
            return std::make_unique_for_overwrite<Block>();
        std::unique_ptr<Block> block = std::move(spare->back());
        spare->pop_back();
        return block;
    }

    QVariant* At(size_t index) const {
        return std::launder(reinterpret_cast<QVariant*>(mBlocks[index >> kShift]->bytes) + (index & kMask));
    }
    void* NextCell() {
        if ((mSize & kMask) == 0 && (mSize >> kShift) == mBlocks.size())
            mBlocks.push_back(NewBlock());
        return reinterpret_cast<QVariant*>(mBlocks[mSize >> kShift]->bytes) + (mSize & kMask);
    }

    std::vector<std::unique_ptr<Block>> mBlocks;
    size_t mSize = 0;
};

} // namespace platform::db
