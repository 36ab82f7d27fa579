#include "platform/desktop/DesktopPictures.h"

#include "engine/Shape.h"
#include "render/CairoPainter.h"
#include "render/CairoPtr.h"
#include "render/DrawList.h"
#include "render/Png.h"
#include "render/Raster.h"

#include <cairo.h>

#include <vector>

namespace orv::platform {

namespace {

// Every picture the subtree shows or could show, so that the leaves taken from it stay
// drawable whatever happens to the tree meanwhile.
void keepPictures(const engine::Node& node, std::vector<std::shared_ptr<const engine::Picture>>& kept)
{
    if (auto* shape = dynamic_cast<const engine::Shape*>(&node); shape && shape->picture())
        kept.push_back(shape->picture());
    for (const auto& child : node.children())
        keepPictures(*child, kept);
}

}

struct DesktopPictures::Drawing {
    std::vector<render::DrawItem> items;
    std::vector<std::shared_ptr<const engine::Picture>> pictures;
    render::SurfacePtr surface;
    render::ContextPtr cr;
    std::size_t next { 0 };
    DrawCompletion completion;
};

DesktopPictures::DesktopPictures(std::chrono::microseconds slice)
    : m_slice(slice)
{
}

DesktopPictures::~DesktopPictures() = default;

void DesktopPictures::draw(const engine::Node& container, int width, int height, DrawCompletion completion)
{
    auto drawing = std::make_unique<Drawing>();
    drawing->completion = std::move(completion);
    if (width > 0 && height > 0) {
        // The identity in place of the container's own transform: its own coordinates
        // are the image's pixels, whatever its position, scale and parents.
        drawing->items = render::collectDrawItems(container, {}, { 0, 0, width, height });
        keepPictures(container, drawing->pictures);
        drawing->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(drawing->surface.get()) == CAIRO_STATUS_SUCCESS)
            drawing->cr.reset(cairo_create(drawing->surface.get()));
        else
            drawing->surface.reset();
    }
    m_drawings.push_back(std::move(drawing));
}

int DesktopPictures::paint(Budget budget)
{
    if (m_drawings.empty())
        return 0;
    Drawing& d = *m_drawings.front();
    auto deadline = std::chrono::steady_clock::now() + m_slice;
    if (d.cr && d.next < d.items.size()) {
        // At least one leaf a slice, so that a drawing always gets on.
        std::vector<render::DrawItem> one(1);
        do {
            one[0] = d.items[d.next];
            render::paintDrawItems(d.cr.get(), one);
        } while (++d.next < d.items.size() && (budget == Budget::Whole || std::chrono::steady_clock::now() < deadline));
        if (d.next < d.items.size())
            return 0;
    }
    RgbaImage image;
    if (d.surface) {
        d.cr.reset();
        render::Image drawn = render::imageFromSurface(d.surface.get());
        image = { drawn.width, drawn.height, std::move(drawn.rgba) };
    }
    std::unique_ptr<Drawing> done = std::move(m_drawings.front());
    m_drawings.pop_front();
    if (done->completion)
        done->completion(std::move(image));
    return 1;
}

void DesktopPictures::encodePng(RgbaImage image, EncodeCompletion completion)
{
    // std::function needs copyable callables; the pixels travel in a shared holder.
    auto held = std::make_shared<RgbaImage>(std::move(image));
    m_encodings.add([held, completion = std::move(completion)]() -> std::function<void()> {
        render::Image pixels { held->width, held->height, std::move(held->rgba) };
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(render::encodePng(pixels));
        return [bytes, completion] {
            if (completion)
                completion(std::move(*bytes));
        };
    });
}

int DesktopPictures::deliverCompleted() { return paint(Budget::Slice) + m_encodings.deliverCompleted(); }

bool DesktopPictures::pending() const { return !m_drawings.empty() || m_encodings.pending(); }

int DesktopPictures::finishAll()
{
    int delivered = 0;
    while (pending()) {
        while (!m_drawings.empty())
            delivered += paint(Budget::Whole);
        delivered += m_encodings.finishAll();
    }
    return delivered;
}

}
