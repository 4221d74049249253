/*
 * Obtains memory aligned to large pages and advises the kernel to back it with them. The advice is
 * a hint whose result is ignored, so the memory is usable either way.
 */
#include "store/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace store {

void adviseLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounds inwards: 6 MiB starting at 3 MiB advises 4 to 8 MiB.
    const std::uintptr_t first = (begin + largePageSize - 1) / largePageSize * largePageSize;
    const std::uintptr_t end = (begin + size) / largePageSize * largePageSize;
    if (first < end)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void* allocateLargePages(std::size_t size) {
    // aligned_alloc() wants a multiple of the alignment.
    const std::size_t rounded = (size + largePageSize - 1) / largePageSize * largePageSize;
    void* memory = std::aligned_alloc(largePageSize, rounded);
    if (!memory)
        throw std::bad_alloc();
    adviseLargePages(memory, rounded);
    return memory;
}

} // namespace store
