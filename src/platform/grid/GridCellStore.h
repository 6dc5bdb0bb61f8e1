#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace platform::grid {

// The texts of the rows written cell by cell, for the whole grid: such a row
// owns one slot of Width() cells, and the slots live in chunks of many rows
// each. Loading a large grid cell by cell thus allocates once per chunk
// rather than once per row, and no cell ever moves while rows are inserted,
// moved or sorted (a row keeps its slot). A freed slot is emptied and reused;
// once every slot is free, the chunks are freed as well.
class GridCellStore {
public:
    static constexpr int kNoSlot = -1;

    GridCellStore() = default;
    GridCellStore(const GridCellStore&) = delete;
    GridCellStore& operator=(const GridCellStore&) = delete;
    ~GridCellStore() { Clear(); }

    int Width() const { return mWidth; }
    // Every slot becomes `width` cells wide: cells past it are dropped, new
    // ones are empty.
    void SetWidth(int width);

    int Take();                  // a slot whose cells are all empty
    void Release(int slot);      // empties the slot's cells and frees it
    void Clear();                // frees every slot

    QString* Cells(int slot) { return std::launder(Room(slot)); }
    const QString* Cells(int slot) const { return std::launder(Room(slot)); }

private:
    // Slots per chunk once a grid has grown; the first chunk starts small and
    // doubles up to this, so a grid of a few rows keeps a few rows' cells.
    static constexpr int kChunkSlots = 256;
    static constexpr int kFirstChunkSlots = 8;

    // A chunk is raw room: the cells of a slot are made when the slot is
    // first taken, just before they are written, and only slots below
    // mSlots hold cells.
    using Chunk = std::unique_ptr<std::byte[]>;
    static Chunk NewChunk(int slotCount, int width);
    QString* Room(int slot) const {
        return reinterpret_cast<QString*>(mChunks[size_t(slot) / kChunkSlots].get()) +
               size_t(slot) % kChunkSlots * size_t(mWidth);
    }
    int ChunkSlots(size_t chunk) const { return chunk == 0 ? mFirstChunkSlots : kChunkSlots; }
    void GrowFirstChunk(int slotCount);

    std::vector<Chunk> mChunks;
    std::vector<int> mFree;      // slots released, taken again first
    int mSlots = 0;              // slots ever handed out
    int mFirstChunkSlots = 0;    // room of the first chunk, in slots
    int mWidth = 0;
};

} // namespace platform::grid
