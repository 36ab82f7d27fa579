#include "platform/desktop/MallocPolicy.h"

// Any C library header names the library (__GLIBC__) before it is asked about.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orv::platform {

// glibc raises its thresholds as large blocks are freed: the mapping threshold to the
// largest freed mapped block, and with it the size of free space that a heap keeps at its
// top to twice that. malloc_trim (idle()) returns the top of the main heap and the free
// blocks of every heap, but never the top of a thread's own heap, so the raster worker's
// heap kept what its rasterising had freed resident at its top: about 20 MiB after the
// memory run of the window figures. Fixed thresholds: blocks up to the largest a raster
// needs still come from the heaps, as the raised threshold had them (a mapping for each
// would cost page faults within frames), and a heap gives back a top over a few MiB.
// The price: the worker faults its heap in again for later rasters, so the first zoom of
// a fresh figure settles in more frames (each still within one at 60 Hz). Lowering the
// threshold only for a free on the worker when the window goes idle returned nothing, and
// a threshold of 24 MiB or more keeps the top resident as before.
void fixMallocThresholds()
{
#ifdef __GLIBC__
    constexpr int kMapFrom = 32 << 20;
    constexpr int kTrimFrom = 4 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    mallopt(M_TRIM_THRESHOLD, kTrimFrom);
#endif
}

}
