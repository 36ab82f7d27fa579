#include "platform/FakePictures.h"

#include "engine/Node.h"

#include <memory>

namespace orv::platform {

FakePictures::FakePictures(Drawer drawer, Encoder encoder)
    : m_drawer(std::move(drawer))
    , m_encoder(std::move(encoder))
{
}

void FakePictures::draw(const engine::Node& container, int width, int height, DrawCompletion completion)
{
    RgbaImage image = m_drawer(container, width, height);
    m_drawings.push_back({ container.name(), image });
    // std::function needs a copyable callable; the image travels in a shared holder.
    auto held = std::make_shared<RgbaImage>(std::move(image));
    m_done.push_back([held, completion = std::move(completion)] {
        if (completion)
            completion(std::move(*held));
    });
}

void FakePictures::encodePng(RgbaImage image, EncodeCompletion completion)
{
    ++m_encodings;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (m_encoding == Outcome::Works)
        *bytes = m_encoder(image);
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
    do {
        // Work asked for by the completions waits for the next round, as on a worker.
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
