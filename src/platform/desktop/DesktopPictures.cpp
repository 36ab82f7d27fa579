#include "platform/desktop/DesktopPictures.h"

#include "engine/BitmapPicture.h"
#include "engine/Shape.h"
#include "render/CairoPainter.h"
#include "render/CairoPtr.h"
#include "render/DrawList.h"
#include "render/Png.h"
#include "render/Raster.h"

#include <cairo.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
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

// A painter gives way to the app thread wherever they share a core: the frames come
// first, the pictures to show fill the time between them.
void lowerPriority()
{
    thread_local bool lowered = false;
    if (!std::exchange(lowered, true))
        ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
}

}

struct DesktopPictures::Drawing {
    int width { 0 };
    int height { 0 };
    std::vector<render::DrawItem> items;
    std::vector<std::shared_ptr<const engine::Picture>> pictures;
    // The band being painted: its first row, its surface, and the next leaf to look at.
    int top { 0 };
    int rows { 0 };
    render::SurfacePtr band;
    render::ContextPtr cr;
    std::size_t next { 0 };
    // Shared with the encoder's work, which outlives the drawing.
    std::shared_ptr<render::PngEncoder> encoder;
    PngCompletion completion;

    // A surface for the rows from top whose pixels are the image's own: device
    // coordinates are image coordinates, the offset takes them to the band.
    bool startBand(int bandRows)
    {
        rows = std::min(bandRows, height - top);
        next = 0;
        cr.reset();
        band.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows));
        if (cairo_surface_status(band.get()) != CAIRO_STATUS_SUCCESS)
            return false;
        cairo_surface_set_device_offset(band.get(), 0, -top);
        cr.reset(cairo_create(band.get()));
        return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    }
    bool touchesBand(const render::DrawItem& item) const
    {
        const engine::Rect& b = item.deviceBounds;
        return b.bottom() > top && b.y < top + rows;
    }
};

DesktopPictures::DesktopPictures(std::chrono::microseconds slice, int bandRows, int painters)
    : m_slice(slice)
    , m_bandRows(std::max(1, bandRows))
    , m_painter(painters)
{
}

DesktopPictures::~DesktopPictures() = default;

void DesktopPictures::drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion)
{
    auto drawing = std::make_unique<Drawing>();
    drawing->completion = std::move(completion);
    if (width > 0 && height > 0) {
        drawing->width = width;
        drawing->height = height;
        // The identity in place of the container's own transform: its own coordinates
        // are the image's pixels, whatever its position, scale and parents.
        drawing->items = render::collectDrawItems(container, {}, { 0, 0, width, height });
        keepPictures(container, drawing->pictures);
        std::vector<render::PngText> pngTexts;
        for (auto& t : texts)
            pngTexts.push_back({ std::move(t.keyword), std::move(t.text) });
        drawing->encoder = std::make_shared<render::PngEncoder>(width, height, render::PngSettings {}, pngTexts);
        if (!drawing->startBand(m_bandRows))
            drawing->cr.reset();
    }
    m_drawings.push_back(std::move(drawing));
}

void DesktopPictures::drawPicture(const engine::Node& container, engine::Rect source, int width, int height,
    PictureCompletion completion)
{
    struct Leaves {
        std::vector<render::DrawItem> items;
        std::vector<std::shared_ptr<const engine::Picture>> pictures;
    };
    auto leaves = std::make_shared<Leaves>();
    bool drawable = !source.isEmpty() && width > 0 && height > 0;
    if (drawable) {
        leaves->items = render::collectDrawItems(container, pictureTransform(source, width, height), { 0, 0, width, height },
            render::Measure::Later);
        keepPictures(container, leaves->pictures);
    }
    m_painter.add([leaves, drawable, width, height, completion = std::move(completion)]() -> std::function<void()> {
        lowerPriority();
        std::shared_ptr<const engine::Picture> picture;
        if (drawable) {
            render::measureDrawItems(leaves->items);
            render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
                {
                    render::ContextPtr cr(cairo_create(surface.get()));
                    render::paintDrawItems(cr.get(), leaves->items);
                }
                render::Image image = render::imageFromSurface(surface.get());
                picture = std::make_shared<engine::BitmapPicture>(image.width, image.height, std::move(image.rgba));
            }
        }
        // The leaves' pictures are let go here, on the worker, not kept until delivery.
        leaves->items.clear();
        leaves->pictures.clear();
        return [picture, completion] {
            if (completion)
                completion(picture);
        };
    });
}

void DesktopPictures::paint(Budget budget)
{
    if (m_drawings.empty())
        return;
    Drawing& d = *m_drawings.front();
    auto deadline = std::chrono::steady_clock::now() + m_slice;
    auto timeIsUp = [&] { return budget == Budget::Slice && std::chrono::steady_clock::now() >= deadline; };
    std::vector<render::DrawItem> one(1);
    while (true) {
        if (!d.cr) {
            // A picture whose image cannot be made ends with nothing, in its turn.
            m_encoder.add([completion = std::move(d.completion)]() -> std::function<void()> {
                return [completion] {
                    if (completion)
                        completion({});
                };
            });
            m_drawings.pop_front();
            return;
        }
        // At least one leaf a slice, so that a picture always gets on.
        while (d.next < d.items.size()) {
            const auto& item = d.items[d.next++];
            if (!d.touchesBand(item))
                continue;
            one[0] = item;
            render::paintDrawItems(d.cr.get(), one);
            if (timeIsUp())
                break;
        }
        if (d.next < d.items.size())
            return;
        if (handOver(d)) {
            m_drawings.pop_front();
            return;
        }
        if (timeIsUp())
            return;
    }
}

bool DesktopPictures::handOver(Drawing& d)
{
    d.cr.reset();
    auto rows = std::make_shared<render::Image>(render::imageFromSurface(d.band.get()));
    d.band.reset();
    d.top += d.rows;
    bool last = d.top >= d.height;
    PngCompletion completion = last ? std::move(d.completion) : PngCompletion {};
    m_encoder.add([encoder = d.encoder, rows, last, completion]() -> std::function<void()> {
        encoder->addRows(rows->rgba.data(), rows->height);
        rows->rgba.clear();
        if (!last)
            return {};
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(encoder->finish());
        return [bytes, completion] {
            if (completion)
                completion(std::move(*bytes));
        };
    });
    // A band that cannot be made leaves the context empty, which ends the picture.
    if (!last && !d.startBand(m_bandRows))
        d.cr.reset();
    return last;
}

int DesktopPictures::deliverCompleted()
{
    paint(Budget::Slice);
    return m_encoder.deliverCompleted() + m_painter.deliverCompleted();
}

bool DesktopPictures::pending() const { return !m_drawings.empty() || m_encoder.pending() || m_painter.pending(); }

int DesktopPictures::finishAll()
{
    int delivered = 0;
    while (pending()) {
        while (!m_drawings.empty())
            paint(Budget::Whole);
        delivered += m_encoder.finishAll();
        delivered += m_painter.finishAll();
    }
    return delivered;
}

}
