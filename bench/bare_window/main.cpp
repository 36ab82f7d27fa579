// The least a window can do before its first frame shows: SDL's video, a window with the
// app's flags and size, a renderer of the kind the app would choose, one cleared frame.
//
//   orvandel-bare-window software|gpu
//
// Run with the first-frame probe loaded, it is the reference of the app's launch time.
#include <SDL.h>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    std::string_view kind = argc > 1 ? argv[1] : "";
    if (kind != "software" && kind != "gpu") {
        std::fprintf(stderr, "usage: orvandel-bare-window software|gpu\n");
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Orvandel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 720,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window)
        return 1;
    SDL_Renderer* renderer = nullptr;
    if (kind == "gpu") {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    } else {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
        return 1;
    for (bool quit = false; !quit;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 24, 24, 28, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
