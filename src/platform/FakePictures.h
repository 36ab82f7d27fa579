#pragma once

#include "platform/Pictures.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace orv::platform {

// An 8-bit RGBA picture with straight alpha, rows top to bottom without padding.
struct RgbaImage {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgba;
};

// Pictures made with the functions they are given (a test hands in the real offscreen
// renderer and PNG encoder, or tiny ones of its own), at once, inside drawPng() and
// drawPicture(); only the completions wait until the test pumps, as they would for a
// worker. Without a part drawer every picture to show comes back null. With
// Delivery::Manual nothing is delivered by the pump, so a test holds an export at its
// picture and lets it go with release().
class FakePictures : public Pictures {
public:
    using Drawer = std::function<RgbaImage(const engine::Node&, int width, int height)>;
    using Encoder = std::function<std::vector<std::uint8_t>(const RgbaImage&, const std::vector<Text>&)>;
    // Draws the container through the transform (pictureTransform) into width x height.
    using PartDrawer = std::function<RgbaImage(const engine::Node&, const engine::Affine&, int width, int height)>;
    enum class Delivery { OnPump, Manual };
    enum class Outcome { Works, Fails };

    struct Drawing {
        std::string container;
        RgbaImage image;
        std::vector<Text> texts;
    };

    FakePictures(Drawer drawer, Encoder encoder, PartDrawer partDrawer = {});

    void drawPng(const engine::Node& container, int width, int height, std::vector<Text> texts, PngCompletion completion) override;
    void drawPicture(const engine::Node& container, engine::Rect source, int width, int height,
        PictureCompletion completion) override;
    int deliverCompleted() override;
    bool pending() const override { return !m_done.empty(); }
    int finishAll() override;

    // Test side.
    void setDelivery(Delivery delivery) { m_delivery = delivery; }
    // Every later picture gives no bytes, as an encoder that runs out of memory does.
    void setEncoding(Outcome outcome) { m_encoding = outcome; }
    // Delivers what waits, the pictures its completions ask for included; the delivery
    // mode stays as it is for pictures asked for later.
    int release() { return deliver(Round::UntilIdle); }
    // Every picture drawn for export, in order, with its container's name, the image and its texts.
    const std::vector<Drawing>& drawings() const { return m_drawings; }
    // How many pictures to show were asked for.
    int picturesAsked() const { return m_picturesAsked; }

private:
    enum class Round { Once, UntilIdle };
    int deliver(Round round);

    Drawer m_drawer;
    Encoder m_encoder;
    PartDrawer m_partDrawer;
    int m_picturesAsked { 0 };
    Delivery m_delivery { Delivery::OnPump };
    Outcome m_encoding { Outcome::Works };
    // The completions with their results bound, oldest first.
    std::deque<std::function<void()>> m_done;
    std::vector<Drawing> m_drawings;
};

}
