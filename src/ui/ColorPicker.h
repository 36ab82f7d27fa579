#pragma once

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Shape.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {
class Clipboard;
}

namespace orv::ui {

class Button;
class TextInput;

// A swatch colour picker: a button showing the selected colour that opens a palette of
// swatches above everything (in the stage's overlay). The palette's header shows the
// colour under the finger, or the one typed, as a large chip, and on the subject (the
// thing being coloured, when the app gives one); a field for a hexadecimal value with its
// OK button; and a close button. Choosing a swatch, or entering a valid value (Enter or the
// OK button), closes it, makes that the selected colour and calls onChange, also when the
// colour was selected already. A value that is not a colour changes nothing: the field
// turns red, says so, and the palette stays open. A press outside the palette, on the
// close button or at the place of the picker's own well closes it with no change.
//
// The palette is laid out from the styles: columnCount swatches of swatchWidth by
// swatchHeight a row with swatchPadding between them, backgroundPadding around, and a
// header of two text rows whose field keeps textPadding around its text. It is placed
// above the picker, shrunk a little when that lets it stay clear of the picker, else
// below, and always inside the stage's design area.
class ColorPicker : public engine::Node {
public:
    struct Styles {
        int columnCount { 18 };
        double swatchWidth { 24 };
        double swatchHeight { 24 };
        double swatchPadding { 1 };
        double backgroundPadding { 6 };
        double textPadding { 6 };
    };

    explicit ColorPicker(std::string name, platform::Clipboard* clipboard = nullptr);
    ~ColorPicker() override;

    // Without a list of its own the picker offers the 216 web-safe colours.
    const std::vector<engine::Rgb>& colors() const { return m_colors; }
    void setColors(std::vector<engine::Rgb> colors);
    engine::Rgb selectedColor() const { return m_selected; }
    // A programmatic change: onChange is not called.
    void setSelectedColor(engine::Rgb colour);

    // The named styles above; false (and no change) for a name it does not know.
    bool setStyle(std::string_view name, double value);
    std::optional<double> style(std::string_view name) const;
    const Styles& styles() const { return m_styles; }
    void setStyles(Styles styles);
    void setColumnCount(int count);
    void setSwatchSize(double width, double height);
    void setSwatchPadding(double padding);
    void setBackgroundPadding(double padding);
    void setTextPadding(double padding);

    // The size of the picker's own swatch button.
    engine::Size size() const { return m_size; }
    void setSize(double width, double height);

    bool isOpen() const;
    void open();
    void close();
    // The open palette (in the overlay), its swatch index under a point of the palette's
    // coordinates (-1 for none), its hexadecimal field and its OK button.
    engine::Node* palette() const;
    int swatchAt(engine::Point paletteLocal) const;
    engine::Point swatchCentre(int index) const;
    TextInput* hexField() const { return m_hexField; }
    Button* okButton() const { return m_okButton; }
    engine::Size paletteSize() const;

    std::function<void(engine::Rgb)> onChange;
    // The colour a finger rests on or the mouse hovers over, as it moves from swatch to
    // swatch, and none once it leaves them or the palette closes; the app shows it on
    // the figure itself. While pressed the palette turns see-through so the figure shows.
    std::function<void(std::optional<engine::Rgb>)> onPreview;

    // A dimmed picker has nothing to colour: a tap on it opens nothing and says so
    // through onRefused.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::function<void()> onRefused;

    // The colours picked last, newest first; the palette offers the first few again.
    const std::vector<engine::Rgb>& recentColors() const { return m_recent; }
    void setRecentColors(std::vector<engine::Rgb> colours);
    // The cell of a recent colour under a point of the palette (-1 for none) and its centre.
    int recentAt(engine::Point paletteLocal) const;
    engine::Point recentCentre(int index) const;

    // What the palette previews the colours on: a picture of the part being coloured as it
    // is, and the way to tint it (none puts its own colours back), made each time the
    // palette opens.
    struct Subject {
        std::unique_ptr<engine::Node> picture;
        std::function<void(std::optional<engine::Rgb>)> tint;
    };
    // None, or a subject without a picture, shows the colour chip alone.
    std::function<std::optional<Subject>()> subject;
    // The subject's picture in the open palette, or null.
    engine::Node* subjectPicture() const { return isOpen() ? m_subjectPicture : nullptr; }
    Button* closeButton() const { return isOpen() ? m_closeButton : nullptr; }

    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }

private:
    class Grid;
    class Recent;
    enum class Through { No, Pressed, Hovered };

    void drawButton();
    void choose(engine::Rgb colour);
    void submitText();
    void preview(std::optional<engine::Rgb> colour);
    void markHover(int index);
    void showThrough(Through through);
    engine::Rect recentRect() const;
    double recentCellWidth() const;
    void rebuildIfOpen();
    engine::Rect gridRect() const;
    double textRowHeight() const;
    double headerHeight() const;
    // Whether a point of the stage lies on the picker's own button.
    bool onOwnButton(engine::Point stagePoint) const;

    platform::Clipboard* m_clipboard { nullptr };
    std::vector<engine::Rgb> m_colors;
    engine::Rgb m_selected { 0xFFFFFF };
    Styles m_styles;
    engine::Size m_size { 48, 48 };
    Button* m_button { nullptr };
    engine::Shape* m_well { nullptr };
    engine::Shape* m_tab { nullptr };

    engine::Node* m_palette { nullptr };
    std::weak_ptr<void> m_paletteLife;
    engine::Node* m_veil { nullptr };
    std::weak_ptr<void> m_veilLife;
    TextInput* m_hexField { nullptr };
    Button* m_okButton { nullptr };
    engine::Node* m_hint { nullptr };
    engine::Node* m_recentRow { nullptr };
    std::vector<engine::Rgb> m_recent;
    std::optional<engine::Rgb> m_previewed;
    Through m_through { Through::No };
    bool m_enabled { true };
    engine::Node* m_preview { nullptr };
    engine::Node* m_hoverMark { nullptr };
    Button* m_closeButton { nullptr };
    engine::Node* m_subjectPicture { nullptr };
    std::function<void(std::optional<engine::Rgb>)> m_subjectTint;
};

}
