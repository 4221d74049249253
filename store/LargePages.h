#pragma once

#include <cstddef>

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

} // namespace store
