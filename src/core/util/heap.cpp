/*
 * On glibc, kembalikan calls malloc_trim(0) to release free heap memory to the system; with other
 * C libraries it is an empty function.
 */
#include "core/util/heap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Heap {

void kembalikan() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace Heap
