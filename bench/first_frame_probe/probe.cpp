// Preloaded into a program (LD_PRELOAD), this stands in for SDL_RenderPresent: it lets the
// first frame reach the window, prints the wall clock in nanoseconds on stderr
// ("first-frame-ns N") and ends the program at once, without its teardown. A script that
// notes the clock before it starts the program has launch to first frame shown.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

struct SDL_Renderer;

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer);

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    using Present = void (*)(SDL_Renderer*);
    auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real)
        real(renderer);
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
    _exit(0);
}
