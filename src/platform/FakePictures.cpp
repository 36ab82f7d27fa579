/*
 * Draws and encodes at once on the calling thread, then queues each completion with its result
 * bound. Exports and pictures to show share that queue, so they are delivered in the order asked
 * for. Delivery::Manual stops only deliverCompleted(); finishAll() and release() still drain the
 * queue.
 */
#include "platform/FakePictures.h"

#include "engine/BitmapPicture.h"
#include "engine/Node.h"

#include <memory>

namespace orv::platform {

FakePictures::FakePictures(Drawer drawer, Encoder encoder, PartDrawer partDrawer)
    : m_drawer(std::move(drawer))
    , m_encoder(std::move(encoder))
    , m_partDrawer(std::move(partDrawer))
{
}

void FakePictures::drawPicture(const engine::Node& container, engine::Rect source, int width, int height,
    PictureCompletion completion)
{
    ++m_picturesAsked;
    std::shared_ptr<const engine::Picture> picture;
    if (m_partDrawer && !source.isEmpty() && width > 0 && height > 0) {
        RgbaImage image = m_partDrawer(container, pictureTransform(source, width, height), width, height);
        // An image of any other size is dropped, and the completion gets null as it does for an
        // empty source.
        if (image.width == width && image.height == height)
            picture = std::make_shared<engine::BitmapPicture>(width, height, std::move(image.rgba));
    }
    m_done.push_back([picture, completion = std::move(completion)] {
        if (completion)
            completion(picture);
    });
}

void FakePictures::drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion)
{
    m_drawings.push_back({ container.name(), m_drawer(container, width, height), std::move(texts) });
    // std::function needs a copyable callable; the bytes travel in a shared holder.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    // When encoding fails the drawing is still recorded, and the completion gets an empty vector.
    if (m_encoding == Outcome::Works)
        *bytes = m_encoder(m_drawings.back().image, m_drawings.back().texts);
    m_done.push_back([bytes, completion = std::move(completion)] {
        if (completion)
            completion(std::move(*bytes));
    });
}

int FakePictures::deliverCompleted() { return m_delivery == Delivery::OnPump ? deliver(Round::Once) : 0; }

int FakePictures::finishAll() { return deliver(Round::UntilIdle); }

int FakePictures::deliver(Round round)
{
    int delivered = 0;
    // Round::Once runs only what was queued at the start: with two waiting, a third asked for by
    // the first stays queued. The empty check matters because a completion may itself call
    // finishAll() or release() and drain the queue under this loop.
    do {
        // Pictures asked for by the completions wait for the next round, as on a worker.
        for (std::size_t count = m_done.size(); count > 0 && !m_done.empty(); --count) {
            auto completion = std::move(m_done.front());
            m_done.pop_front();
            completion();
            ++delivered;
        }
    } while (round == Round::UntilIdle && !m_done.empty());
    return delivered;
}

}
