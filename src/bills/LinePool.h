#pragma once
#include <cstddef>

// The memory of goods lines freed and taken again by one size, kept on a
// list of its own (up to a bound) instead of the general heap: loading a
// grid frees one set of lines and makes the next at once. Used on the user
// interface thread only, like the lines themselves.
namespace bills::linepool {

void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes);

template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { Free(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace bills::linepool
