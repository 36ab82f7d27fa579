#pragma once

#include "catalogue/Animations.h"
#include "persistence/ExportLayout.h"
#include "persistence/ImageName.h"
#include "persistence/Notices.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::engine {
class Node;
class Picture;
struct TapEvent;
}

namespace orv::platform {
class Documents;
class Pictures;
}

namespace orv::ui {
class TextInput;
}

namespace orv::persistence {

class CharacterCodes;

// The keyword of the PNG text chunk that carries an exported figure's character code.
inline constexpr std::string_view kPictureCodeKeyword = "Orvandel character code";

// The export of the figure as a PNG image into Images under the documents folder,
// numbered by the counter file, and the export screen that tells where it went. Beside
// the figure, the screen makes the hero's head and shoulders (framed as the slots'
// portraits are) into a square portrait and a round token in a ring, each kPortraitPixels
// square, transparent outside what is drawn, numbered and carrying the code alike.
//
// The image carries the figure's character code (the text the code screen shows) in an
// uncompressed iTXt chunk under kPictureCodeKeyword, ahead of the image data: iTXt because
// the name in the code may be any UTF-8, uncompressed so that any PNG tool shows it as
// it is. The code is taken with the picture, so the two always show the same figure.
//
// The steps follow one another through the platform's completions: the counter file is
// read in the background (when there is none the number is 0 at once), the stage
// container is drawn at the design size in its own coordinates, encoded off the app
// thread, written in the background, read back, and only then is the counter rewritten
// past the number the image took. An export never replaces an image: a number whose
// file is there already is passed over. Exports never overlap: one asked for while
// another is under way waits for it, and so reads the counter that one wrote.
class ImageExport {
public:
    static constexpr int kPortraitPixels = 1024;

    ImageExport(const ExportElements& elements, engine::Node& palco, const ui::TextInput& textName,
        const CharacterCodes& codes, catalogue::Animations& animations, platform::Documents& documents, platform::Pictures& pictures, Notices& notices);
    ImageExport(const ImageExport&) = delete;
    ImageExport& operator=(const ImageExport&) = delete;

    // The menu's export entry: the screen slides in and an export starts (or waits for
    // the one under way, or for the figure's last assets). The menu closes itself afterwards.
    void btnExportarClick(engine::TapEvent& e);
    // Back: the screen slides out and its clip plays on to its closing look.
    void btnVoltarExportarClick(engine::TapEvent& e);
    // The screen's portrait and token: each an export of its own, after any under way.
    void btnRetratoClick(engine::TapEvent& e);
    void btnTokenClick(engine::TapEvent& e);

    // Whether an export is under way or waiting.
    bool busy() const { return m_running || !m_waiting.empty(); }

private:
    void request(PictureKind kind);
    // An export asked for with the figure whole.
    void ask(PictureKind kind);
    void start();
    // The head and shoulders drawn for a portrait or a token (null when they could not be).
    void portraitDrawn(std::shared_ptr<const engine::Picture> picture, std::string code);
    // The counter file has been read (nothing when it could not be).
    void Complete(std::optional<std::string> content);
    // Draws, encodes and writes the image under m_count, then reads it back.
    void Save();
    void write(std::vector<std::uint8_t> png);
    // The image has been read back (nothing when it could not be).
    void IncreaseCount(std::optional<std::string> content);
    void finish(Message outcome);

    const ExportElements& m_elements;
    engine::Node& m_palco;
    const ui::TextInput& m_textName;
    const CharacterCodes& m_codes;
    engine::Tween& m_apareceExportar;
    engine::Tween& m_desapareceExportar;
    platform::Documents& m_documents;
    platform::Pictures& m_pictures;
    Notices& m_notices;

    // The number of the image under way: read from the counter file, then moved past
    // the numbers whose files are taken.
    std::int32_t m_count { 0 };
    // Where the image under way goes, under the documents folder, and what it shows.
    std::string m_path;
    PictureKind m_kind { PictureKind::Figure };
    bool m_running { false };
    // Exports asked for while one was under way, oldest first.
    std::deque<PictureKind> m_waiting;
    // What a portrait or a token is drawn from, held until its picture is taken.
    std::unique_ptr<engine::Node> m_portrait;
};

}
