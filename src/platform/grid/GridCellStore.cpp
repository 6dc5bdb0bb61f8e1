/*
 * Hands out fixed-width runs of QString cells from raw memory chunks and recycles them through a
 * free list. Take() reuses a released slot before it constructs a new one, and Release() leaves
 * the cells constructed but empty, so a reused slot needs no preparation. Slots below mSlots hold
 * live strings, free ones included, and that is what resizing and clearing rely on.
 */
#include "platform/grid/GridCellStore.h"

#include <algorithm>
#include <utility>

namespace platform::grid {

// The bytes are left uninitialised, and freeing a chunk runs no QString destructors; callers
// construct and destroy the cells themselves.
GridCellStore::Chunk GridCellStore::NewChunk(int slotCount, int width) {
    static_assert(alignof(QString) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return std::make_unique_for_overwrite<std::byte[]>(size_t(slotCount) * size_t(width) * sizeof(QString));
}

void GridCellStore::SetWidth(int width) {
    if (width == mWidth)
        return;
    const int kept = std::min(width, mWidth);
    for (size_t chunk = 0; chunk < mChunks.size(); ++chunk) {
        Chunk laidOut = NewChunk(ChunkSlots(chunk), width);
        QString* from = Cells(int(chunk * kChunkSlots));
        QString* to = reinterpret_cast<QString*>(laidOut.get());
        // Only constructed slots may be moved: with 300 slots made, chunk 0 gives 256 and chunk 1
        // gives 44.
        const int made = std::min(ChunkSlots(chunk), mSlots - int(chunk * kChunkSlots));
        for (int s = 0; s < made; ++s, from += mWidth, to += width) {
            std::uninitialized_move_n(from, kept, to);
            std::uninitialized_value_construct_n(to + kept, width - kept);
            std::destroy_n(from, mWidth);
        }
        mChunks[chunk] = std::move(laidOut);
    }
    // Set last, because Cells() finds the old cells by the old width.
    mWidth = width;
}

int GridCellStore::Take() {
    if (!mFree.empty()) {
        const int slot = mFree.back();
        mFree.pop_back();
        return slot;
    }
    const int slot = mSlots;
    const size_t chunk = size_t(slot) / kChunkSlots;
    // The first chunk grows 8, 16, 32 and so on up to 256 slots; slot 256 then opens the second
    // chunk.
    if (chunk == 0 && slot >= mFirstChunkSlots)
        GrowFirstChunk(std::min(kChunkSlots, std::max(kFirstChunkSlots, mFirstChunkSlots * 2)));
    else if (chunk == mChunks.size())
        mChunks.push_back(NewChunk(kChunkSlots, mWidth));
    std::uninitialized_value_construct_n(Room(slot), mWidth);
    ++mSlots;
    return slot;
}

// Moves the cells to new memory, so pointers got earlier from Cells() for this chunk must not be
// kept across Take().
void GridCellStore::GrowFirstChunk(int slotCount) {
    Chunk grown = NewChunk(slotCount, mWidth);
    if (mChunks.empty()) {
        mChunks.push_back(std::move(grown));
    } else {
        QString* from = Cells(0);
        const size_t made = size_t(mSlots) * size_t(mWidth);
        std::uninitialized_move_n(from, made, reinterpret_cast<QString*>(grown.get()));
        std::destroy_n(from, made);
        mChunks[0] = std::move(grown);
    }
    mFirstChunkSlots = slotCount;
}

// Release a slot once only: a second entry in mFree would let two rows take the same cells.
void GridCellStore::Release(int slot) {
    QString* cells = Cells(slot);
    for (int c = 0; c < mWidth; ++c)
        cells[c] = QString();
    mFree.push_back(slot);
    // The last row holding cells is gone (a grid emptied for loading anew):
    // the chunks go back too, so a grid that once held many rows does not
    // keep their room.
    if (mFree.size() == size_t(mSlots))
        Clear();
}

void GridCellStore::Clear() {
    for (int slot = 0; slot < mSlots; ++slot)
        std::destroy_n(Cells(slot), mWidth);
    mChunks.clear();
    mFree.clear();
    mSlots = 0;
    mFirstChunkSlots = 0;
}

} // namespace platform::grid
