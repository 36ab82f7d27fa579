// Lays the widgets out in a small scene on a 640 x 960 stage and writes it as images:
// <prefix>.png with every widget, <prefix>-palette.png with a colour palette open.
//
//   orvandel-gallery [prefix]      (default "gallery")

#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/VectorPicture.h"
#include "platform/FakeClipboard.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "platform/desktop/Files.h"
#include "render/Png.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/ScrollPane.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"
#include "ui/Theme.h"
#include "ui/TileList.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace orv;
namespace theme = ui::theme;

namespace {

// The fields not set here keep the defaults of engine::TextStyle.
engine::TextStyle textStyle(double size, engine::Rgba colour, bool bold = false)
{
    engine::TextStyle s;
    s.family = theme::kFontFamily;
    s.size = size;
    s.color = colour;
    s.bold = bold;
    return s;
}

void caption(engine::Node& parent, const std::string& text, double x, double y)
{
    parent.add<engine::TextField>("caption", text, textStyle(15, theme::kInkSoft, true)).setPosition(x, y);
}

// Fills are laid in order: the 72-high title band covers the top of the full-stage gradient, and
// the gold rule sits right under it, from y 72 to 75.
std::shared_ptr<const engine::VectorPicture> backdrop()
{
    engine::PictureBuilder b;
    b.fillRect(0, 0, 640, 960, engine::verticalGradient(0, 960, theme::kParchmentLight, theme::kParchmentMid));
    b.fillRect(0, 0, 640, 72, engine::verticalGradient(0, 72, theme::kIndigo, theme::kIndigoDeep));
    b.fillRect(0, 72, 640, 3, theme::kGold);
    return b.build();
}

// A little gem for tiles and icons: a diamond in a colour with a light facet.
std::unique_ptr<engine::Node> gem(engine::Rgb colour, double size)
{
    // Points scale with size and start from the node's own origin. For size 30 the corners are
    // (15, 0), (30, 12), (15, 30) and (0, 12), so the gem is widest 40% of the way down.
    engine::PictureBuilder b;
    engine::Path outline;
    outline.moveTo(size / 2, 0).lineTo(size, size * 0.4).lineTo(size / 2, size).lineTo(0, size * 0.4).close();
    b.fill(outline, engine::Rgba::fromRgb(colour));
    engine::Path facet;
    facet.moveTo(size / 2, size * 0.08).lineTo(size * 0.82, size * 0.4).lineTo(size / 2, size * 0.4).close();
    b.fill(facet, engine::Rgba { 255, 255, 255, 110 });
    // Stroked last, so the ink line lies over the edges of both fills.
    b.stroke(outline, theme::kInk, size * 0.05);
    return std::make_unique<engine::Shape>(b.build(), "gem");
}

// Returns exactly 3000 characters, the same on each run, so pictures from two runs can be
// compared. The unsigned product wraps and the remainder keeps its low 24 bits: k = 0 appends ",0"
// and k = 1 appends ",3635633".
std::string codeSample()
{
    std::string code = "Aldric the Bold,magoF,1,0";
    for (unsigned k = 0; code.size() < 3000; ++k)
        code += "," + std::to_string((k * 2654435761u) % 16777216u);
    // The last number appended may run past 3000, so it can be cut in the middle.
    return code.substr(0, 3000);
}

// Renders the stage as it stands at the call, so presses, focus and open palettes must be set up
// before it. The size matches the stage made in main.
bool write(engine::Stage& stage, const std::string& path)
{
    render::Image image = render::renderToImage(stage, 640, 960, {});
    std::vector<std::uint8_t> png = render::encodePng(image);
    // An empty PNG counts as a failure and nothing is written. An empty result from
    // writeAtomically is taken as success.
    bool ok = !png.empty() && orv::platform::files::writeAtomically(path, png).empty();
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

}

int main(int argc, char** argv)
{
    std::string prefix = argc > 1 ? argv[1] : "gallery";
    render::installDefaultBackend();
    engine::Stage stage(640, 960);
    platform::FakeClipboard clipboard;
    stage.add<engine::Shape>(backdrop(), "backdrop");
    stage.add<engine::TextField>("title", "Orvandel widgets", textStyle(30, theme::kGoldLight, true)).setPosition(24, 18);

    // Buttons: the three tones, one held down, an icon button and a picture-only one.
    caption(stage, "Buttons", 24, 90);
    ui::ButtonStyle primary { ui::ButtonTone::Primary, 180, 60, 16, 24 };
    ui::ButtonStyle secondary = primary;
    secondary.tone = ui::ButtonTone::Secondary;
    ui::ButtonStyle danger = primary;
    danger.tone = ui::ButtonTone::Danger;
    stage.add<ui::Button>("btnUsarCodigo", "Use Code", primary).setPosition(24, 114);
    stage.add<ui::Button>("btnVoltar", "Back", secondary).setPosition(230, 114);
    stage.add<ui::Button>("btnApagar", "Delete", danger).setPosition(436, 114);
    auto& held = stage.add<ui::Button>("btnCopiar", "Copy", secondary);
    held.setPosition(24, 190);
    // The point falls inside the Copy button placed at (24, 190). No release follows until the
    // first picture is written, which keeps the button held in it.
    stage.pointerDown({ 60, 210 });
    auto& icon = stage.add<ui::Button>("btnGem", "Gems", primary);
    icon.setPosition(230, 190);
    icon.setContent(gem(0xE05050, 30));
    ui::ButtonStyle round { ui::ButtonTone::Secondary, 60, 60, 30, 24 };
    auto& picture = stage.add<ui::Button>("btnIcon", "", round);
    picture.setPosition(436, 190);
    picture.setContent(gem(0x3C9BD8, 32));

    // Text inputs: focused with a selection, empty with a placeholder, refused value.
    caption(stage, "Text inputs", 24, 266);
    auto& name = stage.add<ui::TextInput>("textName", 290, 54, &clipboard);
    name.setPosition(24, 290);
    name.setText("Aldric the Bold");
    auto& empty = stage.add<ui::TextInput>("textEmpty", 290, 54, &clipboard);
    empty.setPosition(326, 290);
    empty.setPlaceholder("Hero name");
    auto& invalid = stage.add<ui::TextInput>("textHex", 290, 54, &clipboard);
    invalid.setPosition(326, 354);
    invalid.setText("#12G45");
    // The refused look is set by hand here rather than left to the text, whose G is no hex digit.
    invalid.setValidity(ui::Validity::Invalid);
    auto& composing = stage.add<ui::TextInput>("textIme", 290, 54, &clipboard);
    composing.setPosition(24, 354);
    composing.setText("Hero ");

    // A text area holding a character code, scrolled into its middle.
    caption(stage, "Text area", 24, 424);
    auto& area = stage.add<ui::TextArea>("imputCodigo", 592, 200, &clipboard);
    area.setPosition(24, 448);
    area.setText(codeSample());
    // Set after the text, since the scroll range depends on how much text there is.
    area.setScrollY(area.maxScrollY() * 0.4);

    // A scroll pane of slot buttons and a tile list of gems.
    caption(stage, "Scroll pane", 24, 664);
    auto& pane = stage.add<ui::ScrollPane>("scrollModelos", 280, 190);
    pane.setPosition(24, 688);
    pane.setHorizontalScroll(ui::ScrollPolicy::Off);
    auto slots = std::make_unique<engine::Node>("slots");
    // Rows are 52 high at a pitch of 60, so eight of them end at 7 * 60 + 52 = 472, well past the
    // pane's 190, and there is something to scroll.
    for (int i = 0; i < 8; ++i) {
        ui::ButtonStyle slot { ui::ButtonTone::Secondary, 260, 52, 12, 20 };
        slots->add<ui::Button>("btnCarregar" + std::to_string(i + 1), "Slot " + std::to_string(i + 1), slot).setPosition(0, i * 60);
    }
    pane.setContent(std::move(slots));
    pane.setScrollPosition({ 0, 70 });

    caption(stage, "Tile list", 336, 664);
    auto& tiles = stage.add<ui::TileList>("tileItens", 280, 190);
    tiles.setPosition(336, 688);
    const engine::Rgb gems[] = { 0xE05050, 0x3C9BD8, 0x50B050, 0xE0B030, 0x9050C0, 0x40C0C0, 0xE07830, 0xD060A0 };
    // Eight colours and three sizes (20, 26, 32) cycle separately, so a pairing comes back only
    // after 24 tiles.
    for (int i = 0; i < 60; ++i)
        tiles.addItem(gem(gems[i % 8], 20 + (i % 3) * 6));
    tiles.setSelectedIndex(12);

    // Three swatch pickers near the bottom, as the editor has them.
    caption(stage, "Colour pickers", 24, 890);
    std::vector<engine::Rgb> palette;
    // Builds 170 colours row by row: each row is one hue, 21 degrees on from the last, and runs
    // from light 0.92 down to 0.155.
    for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 10; ++col) {
            double hue = row * 21.0, light = 0.92 - col * 0.085;
            // HSL to RGB at full saturation: c is the chroma, h6 the sixth of the colour wheel,
            // and xx the second strongest channel.
            double c = (1 - std::abs(2 * light - 1)), h6 = std::fmod(hue / 60.0, 6.0), xx = c * (1 - std::abs(std::fmod(h6, 2.0) - 1));
            double r = 0, g = 0, b = 0;
            if (h6 < 1) r = c, g = xx; else if (h6 < 2) r = xx, g = c; else if (h6 < 3) g = c, b = xx;
            else if (h6 < 4) g = xx, b = c; else if (h6 < 5) r = xx, b = c; else r = c, b = xx;
            // Added to each channel to reach the wanted lightness. Row 0, column 5 has light
            // 0.495, c 0.99 and m 0, which gives 0xFC0000.
            double m = light - c / 2;
            auto ch = [&](double v) { return engine::Rgb(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
            palette.push_back(ch(r) << 16 | ch(g) << 8 | ch(b));
        }
    }
    ui::ColorPicker* pickers[3] = {};
    for (int k = 0; k < 3; ++k) {
        auto& picker = stage.add<ui::ColorPicker>("colorPicker" + std::to_string(k + 1), &clipboard);
        picker.setPosition(200 + k * 64, 902);
        picker.setColors(palette);
        // Picks entries 1, 38 and 75, so the swatches differ in hue and lightness.
        picker.setSelectedColor(palette[std::size_t(1 + k * 37)]);
        // Only the first pair spells out its type; the others convert to it. The column count must
        // equal the 10 columns built above, or hues would no longer line up in rows.
        for (auto [style, value] : { std::pair { "columnCount", 10.0 }, { "swatchWidth", 50.0 }, { "swatchHeight", 50.0 },
                 { "swatchPadding", 0.0 }, { "backgroundPadding", 5.0 }, { "textPadding", 7.0 } })
            picker.setStyle(style, value);
        pickers[k] = &picker;
    }

    // A selection left in the name field, and an input method composing in the field
    // that has the focus.
    name.setSelection(7, 15);
    // Focus comes before the text event, which names no target of its own.
    stage.setFocus(&composing);
    composing.setCaret(composing.text().size());
    stage.textInput({ engine::TextInputEvent::Kind::Composition, "ñandú" });
    bool ok = write(stage, prefix + ".png");

    // Ends the press on Copy before another one starts.
    stage.pointerUp({ 60, 210 });
    pickers[1]->open();
    // The palette is opened first, then the swatch centre is mapped from the palette's coordinates
    // to the stage's. Entry 47 is row 4, column 7, and it is still pressed when the picture is
    // taken.
    stage.pointerDown(pickers[1]->palette()->worldTransform().map(pickers[1]->swatchCentre(47)));
    // The call stands left of && so that the second picture is tried even when the first failed.
    ok = write(stage, prefix + "-palette.png") && ok;
    return ok ? 0 : 1;
}
