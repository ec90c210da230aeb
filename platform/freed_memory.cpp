#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nook::platform {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Up to 64 MB free at the top of the heap stays; blocks below 16 MB come from the heap, so a
  // freed one is reused rather than unmapped (larger ones, the shadow maps' storage, are rare).
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
}

void giveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace nook::platform
