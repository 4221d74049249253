#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace store {

// The size of a large page: memory of that size and alignment can be given as one page.
inline constexpr std::size_t largePageSize = std::size_t(2) << 20;

// Asks that the whole large pages within this memory be given as such when first touched.
// A process that fills a few hundred megabytes of new memory in small pages spends much of its
// time taking one page fault for every 4 kB of it.
void adviseLargePages(void* data, std::size_t size);

// Memory of at least size bytes, aligned to and advised as large pages; freed with std::free.
// Throws std::bad_alloc when there is none.
void* allocateLargePages(std::size_t size);

// Allocates blocks of a large page or more as allocateLargePages does, smaller ones as usual:
// for a container that may grow to many megabytes.
template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t size = count * sizeof(T);
        if (size >= largePageSize)
            return static_cast<T*>(allocateLargePages(size));
        if (void* memory = std::malloc(size))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }
    template <class U> bool operator==(const LargePageAllocator<U>&) const { return true; }
};

} // namespace store
