#include "LinePool.h"

#include <new>
#include <vector>

namespace bills::linepool {

namespace {

// A grid of this many lines reloads without going back to the heap.
constexpr std::size_t kKeptBlocks = 50000;

struct Blocks {
    std::size_t size = 0; // the one block size kept
    std::vector<void*> free;
    ~Blocks()
    {
        for (void* block : free)
            ::operator delete(block);
    }
};

Blocks& Kept()
{
    static Blocks blocks;
    return blocks;
}

} // namespace

void* Allocate(std::size_t bytes)
{
    Blocks& kept = Kept();
    if (kept.size == 0)
        kept.size = bytes;
    if (bytes == kept.size && !kept.free.empty()) {
        void* block = kept.free.back();
        kept.free.pop_back();
        return block;
    }
    return ::operator new(bytes);
}

void Free(void* block, std::size_t bytes)
{
    Blocks& kept = Kept();
    if (bytes == kept.size && kept.free.size() < kKeptBlocks) {
        kept.free.push_back(block);
        return;
    }
    ::operator delete(block);
}

} // namespace bills::linepool
