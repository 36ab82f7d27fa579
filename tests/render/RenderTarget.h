#pragma once

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Stage.h"
#include "render/Compositor.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace orv::render::testing {

using engine::Rgba;

constexpr Rgba kBackground { 40, 60, 80, 255 };

// A renderer drawing into pixels the test can read: SDL's software renderer on a surface
// (no window, no video driver), with the compositor copying textures onto it itself or
// leaving every copy to SDL, or the GPU renderer of SDL's offscreen video driver drawing
// into a target texture.
class Target {
public:
    enum class Kind { Software, SdlCopies, Gpu };

    Target(int w, int h, Kind kind = Kind::Software, std::optional<render::TextureCache::Modulation> modulation = std::nullopt)
        : m_width(w)
        , m_height(h)
        , m_modulation(modulation)
    {
        if (kind != Kind::Gpu) {
            m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            m_renderer = SDL_CreateSoftwareRenderer(m_surface);
            m_ownCopies = kind == Kind::Software;
            return;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        m_video = true;
        m_window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (m_window)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (m_renderer) {
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            SDL_SetRenderTarget(m_renderer, m_texture);
        }
    }
    ~Target()
    {
        m_compositor.reset();
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_surface)
            SDL_FreeSurface(m_surface);
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ready() const { return m_renderer && (m_surface || m_texture); }
    render::Compositor& compositor()
    {
        if (!m_compositor) {
            m_compositor = std::make_unique<render::Compositor>(m_renderer, 64u << 20, m_modulation);
            if (m_ownCopies)
                m_compositor->setSoftwareSurface(m_surface);
        }
        return *m_compositor;
    }
    // The next compositor() is a fresh one.
    void dropCompositor() { m_compositor.reset(); }
    void draw(const engine::Node& root, render::Compositor::Motion motion = render::Compositor::Motion::Settled)
    {
        SDL_SetRenderDrawColor(m_renderer, kBackground.r, kBackground.g, kBackground.b, 255);
        SDL_RenderClear(m_renderer);
        compositor().render(root, {}, { 0, 0, m_width, m_height }, motion);
        readBack();
    }
    void drawStage(const engine::Stage& stage)
    {
        compositor().render(stage);
        readBack();
    }
    // The target's pixels as read back after the last draw, ARGB8888.
    const std::vector<Uint32>& pixels() const { return m_pixels; }
    Rgba pixel(int x, int y) const
    {
        Uint32 p = m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
        return { Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255 };
    }

private:
    void readBack()
    {
        m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), 0);
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_pixels.data(), m_width * 4);
    }

    int m_width;
    int m_height;
    std::optional<render::TextureCache::Modulation> m_modulation;
    bool m_video { false };
    bool m_ownCopies { false };
    SDL_Surface* m_surface { nullptr };
    SDL_Window* m_window { nullptr };
    SDL_Texture* m_texture { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::vector<Uint32> m_pixels;
    std::unique_ptr<render::Compositor> m_compositor;
};

// The renderer set-ups the window may draw with, for tests of drawing to run on each.
struct RendererSetUp {
    const char* what;
    Target::Kind kind;
    std::optional<render::TextureCache::Modulation> modulation;
};
inline const RendererSetUp kRendererSetUps[] = {
    { "software renderer, coloured copies", Target::Kind::Software, std::nullopt },
    { "software renderer, coloured copies, every copy by SDL", Target::Kind::SdlCopies, std::nullopt },
    { "software renderer, modulated straight alpha", Target::Kind::Software, render::TextureCache::Modulation::Renderer },
    { "GPU renderer, modulated premultiplied", Target::Kind::Gpu, std::nullopt },
};

// Source over an opaque destination, as the renderers blend.
inline Rgba over(Rgba src, Rgba dst)
{
    auto mix = [&](int s, int d) { return std::uint8_t((s * src.a + d * (255 - src.a) + 127) / 255); };
    return { mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255 };
}

}
