#include "platform/HeapReuse.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tablora {

void reuseFreedHeapMemory() {
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace tablora
