/* Preloaded into the real binary by launch.sh: the loading of the app's module takes
 * ORV_SLOW_MODULE_MS longer, so that input can be given while the launch image shows and
 * the app is not built yet. Built without sanitizers, since it may load before their
 * runtime. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

void* dlopen(const char* file, int flags)
{
    static void* (*real)(const char*, int);
    if (!real)
        real = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    const char* wait = getenv("ORV_SLOW_MODULE_MS");
    if (file && wait && strstr(file, "orvandel-app")) {
        long ms = atol(wait);
        struct timespec pause = { ms / 1000, (ms % 1000) * 1000000L };
        nanosleep(&pause, NULL);
    }
    return real(file, flags);
}
