#include "persistence/ImageExport.h"

#include "persistence/CharacterCodes.h"
#include "persistence/CounterFile.h"
#include "persistence/ImageName.h"
#include "platform/Documents.h"
#include "platform/Pictures.h"
#include "ui/Button.h"
#include "ui/HouseWidgets.h"
#include "ui/TextInput.h"

namespace orv::persistence {

namespace {

const std::string kCounterFile(kCounterFileName);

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
}

void ImageExport::btnExportarClick(engine::TapEvent&)
{
    m_apareceExportar.start();
    m_elements.screen->gotoAndStop("aparece");
    m_elements.txtResultado->setText({});
    if (!m_codes.figureWhole()) {
        // The picture is of the whole figure: the export starts once its last asset is in.
        m_codes.whenFigureWhole([this] { ask(); });
        return;
    }
    ask();
}

void ImageExport::ask()
{
    if (m_running) {
        ++m_waiting;
        return;
    }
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
    m_pictures.drawPng(m_palco, int(ui::house::kDesignWidth), int(ui::house::kDesignHeight),
        { { std::string(kPictureCodeKeyword), m_codes.code() } }, [this](std::vector<std::uint8_t> png) { write(std::move(png)); });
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
    while (m_documents.exists(imagePath(name, m_count))) {
        m_count = nextCount(m_count);
        if (m_count == first) {
            finish(Message::ImageFailed);
            return;
        }
    }
    m_path = imagePath(name, m_count);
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
    if (m_waiting > 0) {
        --m_waiting;
        start();
    }
}

}
