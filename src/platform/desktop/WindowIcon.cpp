/*
 * Renders SVG text with librsvg into a square cairo surface, converts the pixels to tightly packed
 * straight-alpha RGBA, and hands that buffer to SDL as a window icon. An empty result means that
 * the size was not positive or that parsing or rendering failed.
 */
#include "platform/desktop/WindowIcon.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

namespace orv::platform {

std::optional<WindowIcon> WindowIcon::draw(std::string_view svg, int size)
{
    if (size <= 0)
        return std::nullopt;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error);
    // Also resets the pointer to null, as the render call below needs an empty error to fill.
    g_clear_error(&error);
    if (!handle)
        return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport { 0, 0, double(size), double(size) };
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_clear_error(&error);
    cairo_destroy(cr);
    g_object_unref(handle);
    std::optional<WindowIcon> icon;
    if (drawn) {
        // Pending drawing must reach memory before the pixels are read directly.
        cairo_surface_flush(surface);
        icon.emplace();
        icon->size = size;
        icon->rgba.resize(std::size_t(size) * std::size_t(size) * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::uint8_t* out = icon->rgba.data();
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < size; ++x, out += 4) {
                // cairo's pixels are premultiplied, native-endian ARGB.
                std::uint32_t p = row[x];
                std::uint32_t a = p >> 24;
                // Undoes the premultiplication, rounding to nearest: colour 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 gives 0 instead of dividing by zero.
                auto straight = [a](std::uint32_t c) { return std::uint8_t(a ? (c * 255 + a / 2) / a : 0); };
                out[0] = straight((p >> 16) & 0xff);
                out[1] = straight((p >> 8) & 0xff);
                out[2] = straight(p & 0xff);
                out[3] = std::uint8_t(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    return icon;
}

bool WindowIcon::applyTo(SDL_Window* window) const
{
    if (!window || size <= 0)
        return false;
    // The surface borrows rgba without copying or owning it, so freeing the surface leaves the
    // vector intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}
