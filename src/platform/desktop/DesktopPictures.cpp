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
#include <future>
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

DesktopPictures::DesktopPictures(int bandRows, int painters)
    : m_bandRows(std::max(1, bandRows))
    , m_painter(painters)
{
}

DesktopPictures::~DesktopPictures() = default;

void DesktopPictures::drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion)
{
    if (width <= 0 || height <= 0) {
        // A picture whose image cannot be made ends with nothing, in its turn.
        m_encoder.add([completion = std::move(completion)]() -> std::function<void()> {
            return [completion] {
                if (completion)
                    completion({});
            };
        });
        return;
    }
    struct Leaves {
        std::vector<render::DrawItem> items;
        std::vector<std::shared_ptr<const engine::Picture>> pictures;
    };
    auto leaves = std::make_shared<Leaves>();
    // The identity in place of the container's own transform: its own coordinates are the
    // image's pixels, whatever its position, scale and parents.
    leaves->items = render::collectDrawItems(container, {}, { 0, 0, width, height });
    keepPictures(container, leaves->pictures);
    std::vector<render::PngText> pngTexts;
    for (auto& t : texts)
        pngTexts.push_back({ std::move(t.keyword), std::move(t.text) });
    auto encoder = std::make_shared<render::PngEncoder>(width, height, render::PngSettings {}, pngTexts);
    for (int top = 0; top < height; top += m_bandRows) {
        const int rows = std::min(m_bandRows, height - top);
        const bool last = top + rows >= height;
        // The band's straight pixels, or none when it could not be made.
        auto painted = std::make_shared<std::promise<std::shared_ptr<render::Image>>>();
        std::shared_future<std::shared_ptr<render::Image>> band = painted->get_future().share();
        m_painter.add([leaves, painted, width, top, rows]() -> std::function<void()> {
            lowerPriority();
            std::shared_ptr<render::Image> image;
            // Device coordinates are the image's: the offset takes them to the band.
            render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows));
            if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
                cairo_surface_set_device_offset(surface.get(), 0, -top);
                std::vector<render::DrawItem> touching;
                for (const auto& item : leaves->items) {
                    if (item.deviceBounds.bottom() > top && item.deviceBounds.y < top + rows)
                        touching.push_back(item);
                }
                {
                    render::ContextPtr cr(cairo_create(surface.get()));
                    if (cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS)
                        render::paintDrawItems(cr.get(), touching);
                }
                image = std::make_shared<render::Image>(render::imageFromSurface(surface.get()));
            }
            painted->set_value(std::move(image));
            return {};
        });
        PngCompletion done = last ? std::move(completion) : PngCompletion {};
        // The last band's work lets the leaves go, on the worker.
        m_encoder.add([encoder, band, last, rows, leaves = last ? leaves : nullptr, done]() mutable -> std::function<void()> {
            std::shared_ptr<render::Image> image = band.get();
            if (image && image->height == rows)
                encoder->addRows(image->rgba.data(), rows);
            else
                encoder->addRows(nullptr, 0);
            image.reset();
            if (!last)
                return {};
            leaves.reset();
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(encoder->finish());
            return [bytes, done] {
                if (done)
                    done(std::move(*bytes));
            };
        });
    }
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

int DesktopPictures::deliverCompleted() { return m_encoder.deliverCompleted() + m_painter.deliverCompleted(); }

bool DesktopPictures::pending() const { return m_encoder.pending() || m_painter.pending(); }

int DesktopPictures::finishAll()
{
    int delivered = 0;
    while (pending()) {
        delivered += m_encoder.finishAll();
        delivered += m_painter.finishAll();
    }
    return delivered;
}

}
