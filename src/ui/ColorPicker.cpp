#include "ui/ColorPicker.h"

#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "ui/Button.h"
#include "ui/HexColour.h"
#include "ui/Looks.h"
#include "ui/TextInput.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

constexpr double kFontSize = 20;
constexpr double kHintSize = 16;
constexpr double kGap = 6;
constexpr double kOkWidth = 64;
constexpr double kFieldWidth = 140;
// Room kept between the picker and the palette placed above or below it.
constexpr double kSpacing = 6;
// The palette may be shrunk this far to stay clear of the picker above it.
constexpr double kLeastShrink = 0.85;
// Room between the subject's picture and the edge of its box.
constexpr double kSubjectInset = 6;
// The least size of a control a fingertip has to hit, as the palette shows it: its rows are
// made tall enough to keep it at the smallest scale the palette takes above the picker.
constexpr double kReach = 44;
// How many of the colours picked last the header offers again.
constexpr int kRecentCount = 5;
// How much of the palette shows while a finger rests on a swatch, so the figure beneath
// it shows the colour; and while the mouse hovers one.
constexpr double kPressedAlpha = 0.3;
constexpr double kHoverAlpha = 0.6;
// The mark on the swatch under the pointer, over a whole palette.
constexpr double kHoverMarkAlpha = 0.7;
// A picker that has nothing to colour.
constexpr double kDimmedAlpha = 0.35;

// Six levels a channel in steps of 0x33 (0 to 255) give 6 * 6 * 6 = 216 colours, blue changing
// fastest. Red 1, green 2, blue 3 is 0x336699 at index 36 + 12 + 3 = 51; with 18 columns each
// level of red fills two rows.
std::vector<engine::Rgb> webSafeColours()
{
    std::vector<engine::Rgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours.push_back(engine::Rgb(r * 0x33) << 16 | engine::Rgb(g * 0x33) << 8 | engine::Rgb(b * 0x33));
    return colours;
}

// The frame is the 2 units of the dark rectangle left uncovered by the colour, its radius going
// from 7 to 5 to keep the corners even. The faint white line is centred on 3.5, so it covers 3 to
// 4 units from the edge.
std::shared_ptr<const engine::VectorPicture> previewPicture(double w, double h, engine::Rgb colour)
{
    engine::PictureBuilder b;
    b.fillRoundedRect(0, 0, w, h, 7, theme::kBronzeDark);
    b.fillRoundedRect(2, 2, w - 4, h - 4, 5, engine::Rgba::fromRgb(colour));
    b.strokeRoundedRect(3.5, 3.5, w - 7, h - 7, 4, engine::Rgba { 255, 255, 255, 90 }, 1);
    return b.build();
}

// The box the subject stands in: light, so dark and pale colours both show on it.
std::shared_ptr<const engine::VectorPicture> subjectBox(double size)
{
    engine::PictureBuilder b;
    b.fillRoundedRect(0, 0, size, size, 7, theme::kBronzeDark);
    b.fillRoundedRect(2, 2, size - 4, size - 4, 5, engine::Rgba { 232, 230, 226, 255 });
    return b.build();
}

}

// The swatches: one picture of all of them, and the arithmetic of which is where. A press
// or drag shows the colour under the pointer in the preview; the tap chooses the swatch
// under the point of release.
class ColorPicker::Grid : public engine::Node {
public:
    Grid(ColorPicker& picker, engine::Size size)
        : Node("swatches")
        , m_picker(picker)
        , m_size(size)
    {
        // Choosing or closing from here takes this very node out of the tree while its handler
        // runs; close hands the nodes to the stage for later release, which keeps them alive until
        // the handler is done.
        onTap([this](engine::TapEvent& event) {
            // The swatches over the picker's own well give way to it: a second tap there
            // closes the palette, as it would with nothing on top.
            if (m_picker.onOwnButton(event.stagePoint)) {
                m_picker.close();
                return;
            }
            // The point goes to the palette's coordinates, not this node's, because swatchAt takes
            // off the grid's origin itself. A gap or the empty end of the last row gives -1, and
            // the palette stays open.
            int index = m_picker.swatchAt(m_picker.m_palette->toLocal(event.stagePoint));
            if (index >= 0)
                m_picker.choose(m_picker.m_colors[std::size_t(index)]);
        });
    }

    void handlePointer(engine::PointerEvent& event) override
    {
        if (event.phase == engine::PointerPhase::Up || event.phase == engine::PointerPhase::Cancel) {
            over(-1, Through::No);
            return;
        }
        over(indexAt(event.stagePoint), Through::Pressed);
    }

    void handleHover(const engine::HoverEvent& event) override
    {
        over(event.inside ? indexAt(event.stagePoint) : -1, Through::Hovered);
    }

    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }
    bool hitsSelf(engine::Point local) const override { return contentBounds().contains(local); }

private:
    int indexAt(engine::Point stagePoint) const
    {
        if (!m_picker.m_palette || m_picker.onOwnButton(stagePoint))
            return -1;
        return m_picker.swatchAt(m_picker.m_palette->toLocal(stagePoint));
    }

    void over(int index, Through through)
    {
        m_picker.markHover(index);
        m_picker.preview(index >= 0 ? std::optional(m_picker.m_colors[std::size_t(index)]) : std::nullopt);
        m_picker.showThrough(index >= 0 ? through : Through::No);
    }

    ColorPicker& m_picker;
    engine::Size m_size;
};

// The colours picked last, one cell each, in the header's second row. Pressing one previews
// it as a swatch does, and a tap picks it.
class ColorPicker::Recent : public engine::Node {
public:
    Recent(ColorPicker& picker, engine::Size size)
        : Node("recent")
        , m_picker(picker)
        , m_size(size)
    {
        onTap([this](engine::TapEvent& event) {
            int index = m_picker.recentAt(m_picker.m_palette->toLocal(event.stagePoint));
            if (index >= 0)
                m_picker.choose(m_picker.m_recent[std::size_t(index)]);
        });
    }

    void handlePointer(engine::PointerEvent& event) override
    {
        bool ends = event.phase == engine::PointerPhase::Up || event.phase == engine::PointerPhase::Cancel;
        over(ends ? -1 : indexAt(event.stagePoint));
    }

    void handleHover(const engine::HoverEvent& event) override { over(event.inside ? indexAt(event.stagePoint) : -1); }

    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }
    bool hitsSelf(engine::Point local) const override { return contentBounds().contains(local); }

private:
    int indexAt(engine::Point stagePoint) const
    {
        return m_picker.m_palette ? m_picker.recentAt(m_picker.m_palette->toLocal(stagePoint)) : -1;
    }

    void over(int index)
    {
        m_picker.preview(index >= 0 ? std::optional(m_picker.m_recent[std::size_t(index)]) : std::nullopt);
    }

    ColorPicker& m_picker;
    engine::Size m_size;
};

ColorPicker::ColorPicker(std::string name, platform::Clipboard* clipboard)
    : Node(std::move(name))
    , m_clipboard(clipboard)
    , m_colors(webSafeColours())
{
    m_button = &add<Button>("swatch", nullptr, nullptr);
    m_button->onTap([this](engine::TapEvent&) {
        if (m_enabled)
            open();
        else if (onRefused)
            onRefused();
    });
    // The well and the tab lie over the button and let its taps through.
    m_well = &add<engine::Shape>(nullptr, "colour");
    m_well->setTappable(false);
    m_tab = &add<engine::Shape>(nullptr, "tab");
    m_tab->setTappable(false);
    drawButton();
}

// The overlay owns both nodes, so each pointer is used only while its token says the node is
// alive. The nodes that removeChild gives back are dropped at once here, where close defers their
// release.
ColorPicker::~ColorPicker()
{
    // A palette left open must not outlive the picker its handlers talk to.
    if (!m_paletteLife.expired()) {
        if (Node* parent = m_palette->parent())
            static_cast<void>(parent->removeChild(*m_palette));
    }
    if (!m_veilLife.expired()) {
        if (Node* parent = m_veil->parent())
            static_cast<void>(parent->removeChild(*m_veil));
    }
}

void ColorPicker::drawButton()
{
    m_button->setFaces(looks::swatchButton(m_size.width, m_size.height, looks::Press::Up),
        looks::swatchButton(m_size.width, m_size.height, looks::Press::Down));
    m_well->setPicture(looks::swatchWell(m_size.width, m_size.height));
    m_tab->setPicture(looks::swatchTab(m_size.width, m_size.height));
    // The selection is a tint on the well's picture, so a new colour needs only a new tint and not
    // a new picture.
    m_well->setTint(m_selected);
}

// The palette's own layout does not depend on this size; only its place beside the button does,
// and open works that out.
void ColorPicker::setSize(double width, double height)
{
    m_size = { width, height };
    drawButton();
}

void ColorPicker::setColors(std::vector<engine::Rgb> colors)
{
    // Bits above the 24 of the colour are cleared here and in the selection alike, as open looks
    // for the selected swatch by plain equality.
    for (auto& c : colors)
        c &= 0xFFFFFF;
    m_colors = std::move(colors);
    rebuildIfOpen();
}

// The rebuild moves the selection mark and writes the new colour into the hexadecimal field,
// replacing whatever was being typed there.
void ColorPicker::setSelectedColor(engine::Rgb colour)
{
    m_selected = colour & 0xFFFFFF;
    m_well->setTint(m_selected);
    rebuildIfOpen();
}

// The change is made on a copy that goes through setStyles, so named values get the same limits
// and rebuild as the typed setters. A column count is rounded: 17.6 becomes 18.
bool ColorPicker::setStyle(std::string_view name, double value)
{
    Styles s = m_styles;
    if (name == "columnCount")
        s.columnCount = int(std::lround(value));
    else if (name == "swatchWidth")
        s.swatchWidth = value;
    else if (name == "swatchHeight")
        s.swatchHeight = value;
    else if (name == "swatchPadding")
        s.swatchPadding = value;
    else if (name == "backgroundPadding")
        s.backgroundPadding = value;
    else if (name == "textPadding")
        s.textPadding = value;
    else
        return false;
    setStyles(s);
    return true;
}

std::optional<double> ColorPicker::style(std::string_view name) const
{
    if (name == "columnCount")
        return double(m_styles.columnCount);
    if (name == "swatchWidth")
        return m_styles.swatchWidth;
    if (name == "swatchHeight")
        return m_styles.swatchHeight;
    if (name == "swatchPadding")
        return m_styles.swatchPadding;
    if (name == "backgroundPadding")
        return m_styles.backgroundPadding;
    if (name == "textPadding")
        return m_styles.textPadding;
    return std::nullopt;
}

// Every style setter ends here, so the layout can count on these limits. The column count divides
// in gridRect and swatchCentre, and the swatch sizes keep the pitch in swatchAt above zero.
// Paddings below zero would make neighbours overlap.
void ColorPicker::setStyles(Styles styles)
{
    styles.columnCount = std::max(1, styles.columnCount);
    styles.swatchWidth = std::max(1.0, styles.swatchWidth);
    styles.swatchHeight = std::max(1.0, styles.swatchHeight);
    styles.swatchPadding = std::max(0.0, styles.swatchPadding);
    styles.backgroundPadding = std::max(0.0, styles.backgroundPadding);
    styles.textPadding = std::max(0.0, styles.textPadding);
    m_styles = styles;
    rebuildIfOpen();
}

void ColorPicker::setColumnCount(int count)
{
    Styles s = m_styles;
    s.columnCount = count;
    setStyles(s);
}

// Both sides are set in one step, so an open palette is rebuilt once and not twice.
void ColorPicker::setSwatchSize(double width, double height)
{
    Styles s = m_styles;
    s.swatchWidth = width;
    s.swatchHeight = height;
    setStyles(s);
}

void ColorPicker::setSwatchPadding(double padding)
{
    Styles s = m_styles;
    s.swatchPadding = padding;
    setStyles(s);
}

void ColorPicker::setBackgroundPadding(double padding)
{
    Styles s = m_styles;
    s.backgroundPadding = padding;
    setStyles(s);
}

void ColorPicker::setTextPadding(double padding)
{
    Styles s = m_styles;
    s.textPadding = padding;
    setStyles(s);
}

double ColorPicker::textRowHeight() const
{
    return std::max(std::ceil(kFontSize * 1.2) + 2 * m_styles.textPadding, std::ceil(kReach / kLeastShrink));
}

// Two rows: the field and its buttons, and the colours picked last (or the hint) under
// them; the subject's box and the chip are as tall as both.
double ColorPicker::headerHeight() const { return 2 * textRowHeight() + kGap; }

namespace {

// The header's least width: the subject's box and the chip, the field, OK and the close
// button.
double minHeaderWidth(double header, double row) { return 2 * header + 2 * kGap + kFieldWidth + kGap + kOkWidth + kGap + row; }

}

// The button's rectangle is taken to stage coordinates in the same way as open does to place the
// palette, so it follows whatever transform the picker stands under.
bool ColorPicker::onOwnButton(engine::Point stagePoint) const
{
    return worldTransform().mapRect(contentBounds()).contains(stagePoint);
}

// The grid in the palette's coordinates. By default 216 colours in 18 columns make 12 rows, 18 *
// 24 + 17 = 449 wide and 12 * 24 + 11 = 299 high, at (6, 90). With 10 columns the grid is 249
// wide, less than the header's 430, and starts at 6 + (430 - 249) / 2 = 96.5.
engine::Rect ColorPicker::gridRect() const
{
    const Styles& s = m_styles;
    // Division rounded up, so a part row counts: 217 colours in 18 columns need 13 rows.
    int rows = (int(m_colors.size()) + s.columnCount - 1) / s.columnCount;
    double w = s.columnCount * s.swatchWidth + (s.columnCount - 1) * s.swatchPadding;
    // Without the test an empty list would give a height of minus one padding.
    double h = rows > 0 ? rows * s.swatchHeight + (rows - 1) * s.swatchPadding : 0;
    double inner = std::max(w, minHeaderWidth(headerHeight(), textRowHeight()));
    // A grid narrower than the header is centred under it.
    return { s.backgroundPadding + (inner - w) / 2, 2 * s.backgroundPadding + headerHeight(), w, h };
}

// The inner width is chosen as in gridRect, and the two must stay in step or the centred grid
// would sit off the middle. The defaults give 461 by 395.
engine::Size ColorPicker::paletteSize() const
{
    engine::Rect grid = gridRect();
    double inner = std::max(grid.width, minHeaderWidth(headerHeight(), textRowHeight()));
    return { inner + 2 * m_styles.backgroundPadding, grid.bottom() + m_styles.backgroundPadding };
}

int ColorPicker::swatchAt(engine::Point p) const
{
    engine::Rect grid = gridRect();
    const Styles& s = m_styles;
    double x = p.x - grid.x, y = p.y - grid.y;
    // Points left of or above the grid must go before the division, since conversion to int rounds
    // towards zero and would put them in the first column or row.
    if (x < 0 || y < 0 || x >= grid.width || y >= grid.height)
        return -1;
    double pitchX = s.swatchWidth + s.swatchPadding, pitchY = s.swatchHeight + s.swatchPadding;
    int column = int(x / pitchX), row = int(y / pitchY);
    // Between two swatches is neither of them.
    if (x - column * pitchX >= s.swatchWidth || y - row * pitchY >= s.swatchHeight)
        return -1;
    int index = row * s.columnCount + column;
    // The last row may be only partly filled; the places after its last colour are no swatch.
    return index < int(m_colors.size()) ? index : -1;
}

// The inverse of swatchAt. Index 51 in 18 columns is column 15 of row 2, centred by default at (6
// + 375 + 12, 90 + 50 + 12) = (393, 152). The index is not checked against the colours.
engine::Point ColorPicker::swatchCentre(int index) const
{
    engine::Rect grid = gridRect();
    const Styles& s = m_styles;
    int column = index % s.columnCount, row = index / s.columnCount;
    return { grid.x + column * (s.swatchWidth + s.swatchPadding) + s.swatchWidth / 2, grid.y + row * (s.swatchHeight + s.swatchPadding) + s.swatchHeight / 2 };
}

// Close resets the token, so the palette counts as closed even while its nodes still wait for
// release.
bool ColorPicker::isOpen() const { return !m_paletteLife.expired(); }

engine::Node* ColorPicker::palette() const { return isOpen() ? m_palette : nullptr; }

void ColorPicker::open()
{
    engine::Stage* st = stage();
    if (!st || isOpen())
        return;
    const Styles& s = m_styles;
    engine::Size size = paletteSize();
    engine::Rect grid = gridRect();

    auto palette = std::make_unique<engine::Node>(name() + "Palette");
    m_palette = palette.get();
    m_paletteLife = palette->lifeToken();
    // The panel takes every press inside it, so none falls through to what lies beneath.
    auto& panel = palette->add<engine::Shape>(looks::panel(size.width, size.height, 14), "panel");
    panel.setHitsBounds(true);

    double rowY = s.backgroundPadding;
    double rowH = textRowHeight();
    double header = headerHeight();
    double left = s.backgroundPadding;
    double right = size.width - s.backgroundPadding;

    // The subject in its box, and the chip beside it; without a subject the chip takes
    // both places.
    std::optional<Subject> made = subject ? subject() : std::nullopt;
    bool withSubject = made && made->picture;
    double chipLeft = left, chipWidth = 2 * header + kGap;
    if (withSubject) {
        auto& box = palette->add<engine::Shape>(subjectBox(header), "subjectBox");
        box.setPosition(left, rowY);
        box.setTappable(false);
        auto& holder = palette->add<engine::Node>("subject");
        holder.setTappable(false);
        holder.setChildrenTappable(false);
        m_subjectPicture = &holder.addChild(std::move(made->picture));
        m_subjectTint = std::move(made->tint);
        engine::Rect b = m_subjectPicture->bounds();
        double room = header - 2 * kSubjectInset;
        double scale = b.isEmpty() ? 1 : std::min(room / b.width, room / b.height);
        holder.setScale(scale);
        holder.setPosition(left + header / 2 - scale * (b.x + b.width / 2), rowY + header / 2 - scale * (b.y + b.height / 2));
        holder.setClipRect(engine::Rect { (left + 2 - holder.x()) / scale, (rowY + 2 - holder.y()) / scale, (header - 4) / scale, (header - 4) / scale });
        chipLeft = left + header + kGap;
        chipWidth = header;
    }
    auto& previewShape = palette->add<engine::Shape>(previewPicture(chipWidth, header, m_selected), "preview");
    previewShape.setPosition(chipLeft, rowY);
    previewShape.setTappable(false);
    m_preview = &previewShape;
    double column = left + 2 * header + 2 * kGap;

    engine::TextStyle fieldStyle = TextInput::defaultStyle();
    fieldStyle.size = kFontSize;
    auto& field = palette->add<TextInput>("hex", kFieldWidth, rowH, m_clipboard, fieldStyle);
    field.setPadding(s.textPadding + 2);
    field.setCornerRadius(std::min(10.0, rowH / 3));
    field.setMaxLength(16);
    field.setPosition(column, rowY);
    field.setText(formatHexColour(m_selected));
    field.onChange = [this] {
        m_hexField->setValidity(Validity::Valid);
        m_hint->setVisible(false);
        m_recentRow->setVisible(true);
        if (auto colour = parseHexColour(m_hexField->text()))
            preview(*colour);
    };
    field.onSubmit = [this] { submitText(); };
    m_hexField = &field;

    ButtonStyle okStyle { ButtonTone::Primary, kOkWidth, rowH, std::min(10.0, rowH / 3), 18 };
    auto& ok = palette->add<Button>("ok", "OK", okStyle);
    ok.setPosition(column + kFieldWidth + kGap, rowY);
    ok.onTap([this](engine::TapEvent&) { submitText(); });
    m_okButton = &ok;

    ButtonStyle closeStyle { ButtonTone::Secondary, rowH, rowH, std::min(10.0, rowH / 3), 24 };
    auto& closing = palette->add<Button>("close", "\u00D7", closeStyle);
    closing.setPosition(right - rowH, rowY);
    closing.onTap([this](engine::TapEvent&) { close(); });
    m_closeButton = &closing;

    engine::TextStyle hintStyle = looks::labelStyle(kHintSize, theme::kAlert);
    hintStyle.bold = true;
    auto& hint = palette->add<engine::TextField>("hint", "Invalid colour", hintStyle);
    hint.setBox(std::max(0.0, right - column), rowH);
    hint.setCentreVertically(true);
    hint.setPosition(column, rowY + rowH + kGap);
    hint.setVisible(false);
    hint.setTappable(false);
    m_hint = &hint;

    // The colours picked last share the hint's row; an empty cell waits for the next pick.
    engine::Rect recent = recentRect();
    auto& recentNode = palette->add<Recent>(*this, engine::Size { recent.width, recent.height });
    recentNode.setPosition(recent.x, recent.y);
    engine::PictureBuilder cells;
    double cellW = recentCellWidth();
    for (int i = 0; i < kRecentCount; ++i) {
        double x = i * (cellW + kGap);
        if (i < int(m_recent.size())) {
            cells.fillRoundedRect(x, 0, cellW, recent.height, 6, theme::kBronzeDark);
            cells.fillRoundedRect(x + 2, 2, cellW - 4, recent.height - 4, 4, engine::Rgba::fromRgb(m_recent[std::size_t(i)]));
        } else {
            cells.strokeRoundedRect(x + 1, 1, cellW - 2, recent.height - 2, 6, engine::Rgba { 90, 70, 40, 90 }, 1.5);
        }
    }
    recentNode.add<engine::Shape>(cells.build(), "cells").setTappable(false);
    m_recentRow = &recentNode;

    // The swatches, with fine dark lines between them when they touch.
    engine::PictureBuilder swatches;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        engine::Point c = swatchCentre(int(i));
        swatches.fillRect(c.x - s.swatchWidth / 2 - grid.x, c.y - s.swatchHeight / 2 - grid.y, s.swatchWidth, s.swatchHeight, engine::Rgba::fromRgb(m_colors[i]));
    }
    if (s.swatchPadding == 0 && !m_colors.empty()) {
        engine::Path lines;
        int rows = (int(m_colors.size()) + s.columnCount - 1) / s.columnCount;
        for (int k = 1; k < s.columnCount; ++k)
            lines.moveTo(k * s.swatchWidth, 0).lineTo(k * s.swatchWidth, grid.height);
        for (int k = 1; k < rows; ++k)
            lines.moveTo(0, k * s.swatchHeight).lineTo(grid.width, k * s.swatchHeight);
        swatches.stroke(lines, engine::Rgba { 0, 0, 0, 45 }, 1);
    }
    swatches.strokeRoundedRect(-0.75, -0.75, grid.width + 1.5, grid.height + 1.5, 2, theme::kBronzeDark, 1.5);
    auto& gridNode = palette->add<Grid>(*this, engine::Size { grid.width, grid.height });
    gridNode.setPosition(grid.x, grid.y);
    gridNode.add<engine::Shape>(swatches.build(), "colours").setTappable(false);

    auto selected = std::find(m_colors.begin(), m_colors.end(), m_selected);
    if (selected != m_colors.end()) {
        engine::Point c = swatchCentre(int(selected - m_colors.begin()));
        auto& mark = palette->add<engine::Shape>(looks::swatchMark(s.swatchWidth, s.swatchHeight), "selected");
        mark.setPosition(c.x - s.swatchWidth / 2, c.y - s.swatchHeight / 2);
        mark.setTappable(false);
    }
    auto& hover = palette->add<engine::Shape>(looks::swatchMark(s.swatchWidth, s.swatchHeight), "hover");
    hover.setTappable(false);
    hover.setVisible(false);
    hover.setAlpha(kHoverMarkAlpha);
    m_hoverMark = &hover;

    // Above the picker when it fits there, shrunk a little if that keeps it clear of the
    // picker, else below, and always inside the design area (shrunk if it could not fit
    // at all).
    engine::Rect area = st->designArea();
    double scale = std::min({ 1.0, area.width / size.width, area.height / size.height });
    engine::Rect at = worldTransform().mapRect(contentBounds());
    double roomAbove = at.y - kSpacing - area.y;
    if (size.height * scale > roomAbove && roomAbove >= size.height * scale * kLeastShrink)
        scale = roomAbove / size.height;
    double w = size.width * scale, h = size.height * scale;
    double y = at.y - kSpacing - h;
    if (y < area.y - 1e-9)
        y = at.bottom() + kSpacing;
    y = std::clamp(y, area.y, area.bottom() - h);
    double x = std::clamp(at.x, area.x, area.right() - w);
    palette->setScale(scale);
    palette->setPosition(x, y);

    // The veil dims the screen but takes no presses: one on it is outside the palette and
    // closes it, as the popup rules say.
    auto veil = std::make_unique<engine::Shape>(engine::PictureBuilder().fillRect(area.x, area.y, area.width, area.height, theme::kVeil).build(), "veil");
    veil->setTappable(false);
    m_veil = veil.get();
    m_veilLife = veil->lifeToken();
    st->overlay().addChild(std::move(veil));
    Node& added = st->overlay().addChild(std::move(palette));
    auto life = lifeToken();
    st->setPopup(&added, [this, life] {
        if (!life.expired())
            close();
    });
}

void ColorPicker::close()
{
    if (!isOpen())
        return;
    engine::Node* palette = m_palette;
    engine::Stage* st = palette->stage();
    if (st) {
        if (Node* f = st->focus(); f && palette->isAncestorOf(*f))
            st->setFocus(nullptr);
        if (st->popup() == palette)
            st->setPopup(nullptr, {});
    }
    // Whatever the figure previews goes back to what it wears before anything is picked.
    preview(std::nullopt);
    m_hexField = nullptr;
    m_okButton = nullptr;
    m_hint = nullptr;
    m_recentRow = nullptr;
    m_through = Through::No;
    m_preview = nullptr;
    m_hoverMark = nullptr;
    m_closeButton = nullptr;
    m_subjectPicture = nullptr;
    m_subjectTint = nullptr;
    m_palette = nullptr;
    m_paletteLife.reset();
    // Released after the event that closes it, which may be a tap inside it.
    for (Node* part : { m_veilLife.expired() ? nullptr : m_veil, palette }) {
        if (Node* parent = part ? part->parent() : nullptr) {
            auto owned = parent->removeChild(*part);
            if (st)
                st->deferRelease(std::move(owned));
        }
    }
    m_veil = nullptr;
    m_veilLife.reset();
}

// Nothing in the open palette is updated in place. Typed text, focus and any error shown are lost
// with the old nodes.
void ColorPicker::rebuildIfOpen()
{
    if (!isOpen())
        return;
    close();
    open();
}

// The palette is closed and the colour stored before onChange runs, so a handler reads the new
// selection and may change the picker or open it again.
void ColorPicker::choose(engine::Rgb colour)
{
    close();
    m_selected = colour & 0xFFFFFF;
    m_well->setTint(m_selected);
    if (onChange)
        onChange(m_selected);
}

void ColorPicker::submitText()
{
    if (!m_hexField)
        return;
    if (auto colour = parseHexColour(m_hexField->text())) {
        choose(*colour);
        return;
    }
    m_hexField->setValidity(Validity::Invalid);
    m_hint->setVisible(true);
    m_recentRow->setVisible(false);
    preview(std::nullopt);
}

void ColorPicker::preview(std::optional<engine::Rgb> colour)
{
    if (!m_preview)
        return;
    if (colour == m_previewed)
        return;
    m_previewed = colour;
    engine::Rgb shown = colour.value_or(m_selected);
    engine::Rect chip = m_preview->localBounds();
    static_cast<engine::Shape*>(m_preview)->setPicture(previewPicture(chip.width, chip.height, shown));
    if (m_subjectTint)
        m_subjectTint(colour);
    if (onPreview)
        onPreview(colour);
}

void ColorPicker::showThrough(Through through)
{
    if (!m_palette || through == m_through)
        return;
    m_through = through;
    // The mark on the swatch under the finger and the chip of its colour stay whole, so
    // the finger still sees where it is.
    double alpha = through == Through::Pressed ? kPressedAlpha : through == Through::Hovered ? kHoverAlpha : 1.0;
    for (std::size_t i = 0; i < m_palette->childCount(); ++i) {
        engine::Node* part = m_palette->childAt(i);
        part->setAlpha(part == m_hoverMark ? (through == Through::No ? kHoverMarkAlpha : 1.0) : part == m_preview ? 1.0 : alpha);
    }
    // The veil would dim the very figure the colour is tried on.
    if (!m_veilLife.expired())
        m_veil->setVisible(through == Through::No);
}

void ColorPicker::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setAlpha(enabled ? 1.0 : kDimmedAlpha);
    if (!enabled)
        close();
}

void ColorPicker::setRecentColors(std::vector<engine::Rgb> colours)
{
    for (auto& c : colours)
        c &= 0xFFFFFF;
    if (colours.size() > std::size_t(kRecentCount))
        colours.resize(std::size_t(kRecentCount));
    if (colours == m_recent)
        return;
    m_recent = std::move(colours);
    rebuildIfOpen();
}

engine::Rect ColorPicker::recentRect() const
{
    double header = headerHeight();
    double rowH = textRowHeight();
    double column = m_styles.backgroundPadding + 2 * header + 2 * kGap;
    double right = paletteSize().width - m_styles.backgroundPadding;
    return { column, m_styles.backgroundPadding + rowH + kGap, std::max(0.0, right - column), rowH };
}

double ColorPicker::recentCellWidth() const
{
    return std::max(1.0, (recentRect().width - (kRecentCount - 1) * kGap) / kRecentCount);
}

int ColorPicker::recentAt(engine::Point p) const
{
    engine::Rect row = recentRect();
    if (!row.contains(p))
        return -1;
    double pitch = recentCellWidth() + kGap;
    int index = int((p.x - row.x) / pitch);
    if (p.x - row.x - index * pitch >= recentCellWidth())
        return -1;
    return index < int(m_recent.size()) ? index : -1;
}

engine::Point ColorPicker::recentCentre(int index) const
{
    engine::Rect row = recentRect();
    return { row.x + index * (recentCellWidth() + kGap) + recentCellWidth() / 2, row.y + row.height / 2 };
}

// One mark is moved about for all swatches, and -1 hides it.
void ColorPicker::markHover(int index)
{
    if (!m_hoverMark)
        return;
    m_hoverMark->setVisible(index >= 0);
    if (index >= 0) {
        engine::Point c = swatchCentre(index);
        m_hoverMark->setPosition(c.x - m_styles.swatchWidth / 2, c.y - m_styles.swatchHeight / 2);
    }
}

}
