#include "persistence/ImageExport.h"

#include "catalogue/ZoomTable.h"
#include "engine/BitmapPicture.h"
#include "engine/Shape.h"
#include "persistence/CharacterCodes.h"
#include "persistence/CounterFile.h"
#include "persistence/ImageName.h"
#include "platform/Documents.h"
#include "platform/Pictures.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"
#include "ui/TextInput.h"

#include <algorithm>
#include <cmath>

namespace orv::persistence {

namespace {

const std::string kCounterFile(kCounterFileName);

// The token's ring, as a share of the picture's side: the portrait shows inside its
// middle, and nothing is drawn outside it.
constexpr double kRingWidth = 0.045;

// The picture with every pixel outside the circle of that radius about its centre made
// transparent, its edge smoothed over one pixel.
std::shared_ptr<const engine::Picture> cutRound(const engine::BitmapPicture& picture, double radius)
{
    std::vector<std::uint8_t> rgba = picture.rgba();
    const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double keep = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            std::uint8_t& a = rgba[(std::size_t(y) * std::size_t(picture.width()) + std::size_t(x)) * 4 + 3];
            a = std::uint8_t(std::lround(a * keep));
        }
    }
    return std::make_shared<engine::BitmapPicture>(picture.width(), picture.height(), std::move(rgba));
}

}

ImageExport::ImageExport(const ExportElements& elements, engine::Node& palco, const ui::TextInput& textName,
    const CharacterCodes& codes, catalogue::Animations& animations, platform::Documents& documents, platform::Pictures& pictures, Notices& notices)
    : m_elements(elements)
    , m_palco(palco)
    , m_textName(textName)
    , m_codes(codes)
    , m_apareceExportar(animations.require("apareceExportar"))
    , m_desapareceExportar(animations.require("desapareceExportar"))
    , m_documents(documents)
    , m_pictures(pictures)
    , m_notices(notices)
{
    m_elements.btnVoltar->onTap([this](engine::TapEvent& e) { btnVoltarExportarClick(e); });
    m_elements.btnRetrato->onTap([this](engine::TapEvent& e) { btnRetratoClick(e); });
    m_elements.btnToken->onTap([this](engine::TapEvent& e) { btnTokenClick(e); });
}

void ImageExport::btnExportarClick(engine::TapEvent&)
{
    m_apareceExportar.start();
    m_elements.screen->gotoAndStop("aparece");
    request(PictureKind::Figure);
}

void ImageExport::btnRetratoClick(engine::TapEvent&) { request(PictureKind::Portrait); }

void ImageExport::btnTokenClick(engine::TapEvent&) { request(PictureKind::Token); }

void ImageExport::request(PictureKind kind)
{
    m_elements.txtResultado->setText({});
    if (!m_codes.figureWhole()) {
        // The picture is of the whole figure: the export starts once its last asset is in.
        m_codes.whenFigureWhole([this, kind] { ask(kind); });
        return;
    }
    ask(kind);
}

void ImageExport::ask(PictureKind kind)
{
    m_waiting.push_back(kind);
    if (!m_running)
        start();
}

void ImageExport::btnVoltarExportarClick(engine::TapEvent&)
{
    m_desapareceExportar.start();
    m_elements.screen->play();
}

void ImageExport::start()
{
    m_running = true;
    m_kind = m_waiting.front();
    m_waiting.pop_front();
    if (m_documents.exists(kCounterFile)) {
        m_documents.readInBackground(kCounterFile, [this](std::optional<std::string> content) { Complete(std::move(content)); });
        return;
    }
    m_count = 0;
    Save();
}

void ImageExport::Complete(std::optional<std::string> content)
{
    if (!content) {
        finish(Message::ImageFailed);
        return;
    }
    m_count = readCount(*content);
    Save();
}

void ImageExport::Save()
{
    if (m_kind == PictureKind::Figure) {
        m_pictures.drawPng(m_palco, int(house::kDesignWidth), int(house::kDesignHeight),
            { { std::string(kPictureCodeKeyword), m_codes.code() } }, [this](std::vector<std::uint8_t> png) { write(std::move(png)); });
        return;
    }
    auto figure = m_codes.describeFigure();
    const auto& head = figure.layer(catalogue::LayerId::rosto);
    engine::Rect frame = catalogue::headAndShoulders(figure.model, { head.x, head.y }, house::kDesignWidth, house::kDesignHeight);
    // The code is taken with the figure, as for the whole figure's picture.
    m_pictures.drawPicture(m_palco, frame, kPortraitPixels, kPortraitPixels,
        [this, code = m_codes.code()](std::shared_ptr<const engine::Picture> picture) { portraitDrawn(std::move(picture), code); });
}

void ImageExport::portraitDrawn(std::shared_ptr<const engine::Picture> picture, std::string code)
{
    auto bitmap = std::dynamic_pointer_cast<const engine::BitmapPicture>(picture);
    if (!bitmap || bitmap->width() != kPortraitPixels || bitmap->height() != kPortraitPixels) {
        finish(Message::ImageFailed);
        return;
    }
    const double side = kPortraitPixels;
    m_portrait = std::make_unique<engine::Node>("retrato");
    if (m_kind == PictureKind::Token) {
        m_portrait->addChild(std::make_unique<engine::Shape>(cutRound(*bitmap, side * (0.5 - kRingWidth))));
        m_portrait->addChild(std::make_unique<engine::Shape>(house::tokenRing(side, side * kRingWidth)));
    } else {
        m_portrait->addChild(std::make_unique<engine::Shape>(bitmap));
    }
    m_pictures.drawPng(*m_portrait, kPortraitPixels, kPortraitPixels, { { std::string(kPictureCodeKeyword), std::move(code) } },
        [this](std::vector<std::uint8_t> png) { write(std::move(png)); });
    m_portrait.reset();
}

void ImageExport::write(std::vector<std::uint8_t> png)
{
    if (png.empty()) {
        finish(Message::ImageFailed);
        return;
    }
    // The name as it stands when the image is written. A number whose file is there
    // (the counter file was removed, or another image took it) is passed over; after a
    // whole round of numbers there is none left to take.
    const std::string& name = m_textName.text();
    const std::int32_t first = m_count;
    while (m_documents.exists(imagePath(name, m_count, m_kind))) {
        m_count = nextCount(m_count);
        if (m_count == first) {
            finish(Message::ImageFailed);
            return;
        }
    }
    m_path = imagePath(name, m_count, m_kind);
    if (!m_documents.createFolders(std::string(kImagesFolder))) {
        finish(Message::ImageFailed);
        return;
    }
    m_documents.writeInBackground(m_path, std::move(png), [this](bool written) {
        if (!written) {
            finish(Message::ImageFailed);
            return;
        }
        m_documents.readInBackground(m_path, [this](std::optional<std::string> content) { IncreaseCount(std::move(content)); });
    });
}

void ImageExport::IncreaseCount(std::optional<std::string> content)
{
    // A file that was written whole but will not read back keeps the counter where it
    // was; the next export passes over its number, as over any file that is there.
    if (!content) {
        finish(Message::ImageSaved);
        return;
    }
    m_count = nextCount(m_count);
    std::string text = counterText(m_count);
    // The image is saved whatever becomes of the counter: a counter left behind only
    // makes the next export pass over the numbers already taken.
    m_documents.writeInBackground(kCounterFile, std::vector<std::uint8_t>(text.begin(), text.end()),
        [this](bool) { finish(Message::ImageSaved); });
}

void ImageExport::finish(Message outcome)
{
    std::string detail = outcome == Message::ImageSaved ? m_path : std::string();
    m_elements.txtResultado->setText(messageText(outcome, m_notices.language(), detail));
    m_notices.say(outcome, detail);
    m_running = false;
    if (!m_waiting.empty())
        start();
}

}
