// orvandel-iconpng SVG SIZE PNG   draws an SVG picture into a SIZE x SIZE PNG (the app's
// icon at the sizes of the desktop's icon theme, at build time).
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Renders through an ARGB32 cairo surface in memory, which is written out only once drawing has
// succeeded. Exit status 2 means bad arguments; 1 means the SVG could not be read or drawn, or the
// PNG not written.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: orvandel-iconpng SVG SIZE PNG\n", stderr);
        return 2;
    }
    int size = std::atoi(argv[2]);
    // atoi gives 0 for text that does not start with a number, so the lower bound turns that away
    // too; "48px" still passes as 48.
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "orvandel-iconpng: %s is no size\n", argv[2]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "orvandel-iconpng: %s: %s\n", argv[1], error ? error->message : "cannot be read");
        g_clear_error(&error);
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport { 0, 0, double(size), double(size) };
    bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    // The surface holds its own reference, so it outlives the context and can still be written
    // below.
    cairo_destroy(cr);
    int status = 0;
    if (!drawn) {
        std::fprintf(stderr, "orvandel-iconpng: %s: %s\n", argv[1], error ? error->message : "cannot be drawn");
        g_clear_error(&error);
        status = 1;
    } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "orvandel-iconpng: cannot write %s\n", argv[3]);
        status = 1;
    }
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return status;
}
