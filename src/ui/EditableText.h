#pragma once

#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "ui/TextFlow.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {
class Clipboard;
}

namespace orv::ui {

enum class Validity { Valid, Invalid };

// What the single-line input and the multi-line area share: the text and its caret and
// selection, editing from keys, typed and input-method text and the clipboard, selection
// with the pointer, a blinking caret, and a view that shows only the runs of text inside
// it (so a field holding a megabyte draws a screenful).
//
// Offsets are bytes of the UTF-8 text, always on caret stops. Lengths are counted in
// Unicode code points. Everything that enters the text (typed, pasted, set) is made valid
// UTF-8 and cleaned of control characters; refused characters and what passes the maximum
// length are dropped. Only a text given back as it was (setTextAsGiven) keeps them.
class EditableText : public engine::Node {
public:
    // Returns true for a character the field refuses.
    using Filter = std::function<bool(char32_t)>;

    ~EditableText() override;

    const std::string& text() const { return m_flow.text(); }
    // Replaces the text and puts the caret at its end. A programmatic change: onChange is
    // not called.
    void setText(std::string_view text);
    // Replaces the text with exactly this one, as a text given back (not typed) must come:
    // made valid UTF-8, but with its control characters, refused characters and length
    // kept. Typing then goes on under the field's rules.
    void setTextAsGiven(std::string_view text);

    const engine::TextStyle& style() const { return m_flow.style(); }
    void setStyle(engine::TextStyle style);
    engine::Size size() const { return m_size; }
    void setSize(double width, double height);

    // 0 means no limit.
    std::size_t maxLength() const { return m_maxLength; }
    void setMaxLength(std::size_t codePoints);
    void setFilter(Filter refuse);
    void setRefusedCharacters(std::u32string_view characters);

    const std::string& placeholder() const { return m_placeholderText; }
    void setPlaceholder(std::string text);
    // While focused with at most this many characters left before the maximum length, the
    // field shows how many remain at its right end; 0 (the default) never shows them.
    void setRemainingShownFrom(std::size_t left);
    // Asked as the field takes the focus: true selects the whole text, and the press that
    // focused it leaves the selection alone, so typing replaces the text (a default that
    // stands in for the user's own words).
    std::function<bool()> selectsAllOnFocus;

    // Shown by the border; the text is kept whatever the look says.
    Validity validity() const { return m_validity; }
    void setValidity(Validity validity);

    std::size_t caret() const { return m_caret.index; }
    // The caret with the side of a soft line break it is drawn on.
    TextPosition caretPosition() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return std::min(m_anchor, m_caret.index); }
    std::size_t selectionEnd() const { return std::max(m_anchor, m_caret.index); }
    bool hasSelection() const { return m_anchor != m_caret.index; }
    std::string selectedText() const;
    // Both offsets are clamped into the text and moved back onto caret stops.
    void setSelection(std::size_t anchor, std::size_t caret);
    void setCaret(std::size_t index) { setSelection(index, index); }
    void selectAll();

    // The input method's uncommitted text, shown at the caret and not part of text().
    const std::string& composition() const { return m_composition; }
    bool focused() const { return m_focused; }
    // Where the view's top left corner stands in the laid-out text.
    engine::Point scrollPosition() const { return m_scroll; }
    const TextFlow& flow() const { return m_flow; }

    // Called after every change the user makes to the text.
    std::function<void()> onChange;
    // When set, a paste that does not fit in the maximum length is refused whole and this
    // is called instead (a cut paste is of no use where the text must be whole); unset,
    // the paste is cut to fit.
    std::function<void()> onPasteTooLong;
    // Called when the field loses the focus: the user is done with an edit.
    std::function<void()> onBlur;

    bool acceptsFocus() const override { return true; }
    void focusChanged(bool focused) override;
    void handleKey(engine::KeyEvent& event) override;
    void handleTextInput(engine::TextInputEvent& event) override;
    void handlePointer(engine::PointerEvent& event) override;
    void advance(double dt) override;
    bool animating() const override;
    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }
    bool hitsSelf(engine::Point local) const override;

protected:
    enum class Lines { Single, Multiple };
    struct Insets {
        double left { 12 }, top { 8 }, right { 12 }, bottom { 8 };
    };

    EditableText(std::string name, Lines lines, double width, double height, platform::Clipboard* clipboard, engine::TextStyle style);

    // Subclasses finish their set-up and then call this once.
    void build();
    void setInsets(Insets insets);
    const Insets& insets() const { return m_insets; }
    // The area the text shows in, in own coordinates.
    engine::Rect textRect() const;
    void setScrollPosition(engine::Point scroll);
    engine::Size maxScroll() const;
    engine::Node& decorations() { return *m_front; }
    engine::Point toContent(engine::Point stagePoint) const;

    // Redraws the box around the text (after focus, validity or size changes).
    virtual void drawChrome(engine::Shape& box) = 0;
    // After the view has moved or the text changed (a scrollbar follows).
    virtual void viewChanged() { }
    // Enter in a single-line field.
    virtual void submit() { }

    void refresh();

private:
    enum class Select { Move, Extend };

    std::string clean(std::string_view input) const;
    void replaceAll(std::string text);
    // Whether anything changed.
    bool insert(std::string_view input);
    void erase(std::size_t from, std::size_t to);
    void replaceRange(std::size_t from, std::size_t to, std::string_view with);
    void moveTo(TextPosition to, Select select);
    void moveVertically(double lines, Select select);
    void copy();
    void cut();
    void paste();
    void revealCaret();
    // Lays out a slice of the text still pending, the view staying on what it shows.
    void settleSlice();
    void restartBlink();
    void updateCaretVisibility();
    TextPosition snapped(std::size_t index) const;
    void relayoutFlow();
    void drawSelection(const std::vector<TextFlow::RunView>& runs);

    Lines m_lines;
    engine::Size m_size;
    Insets m_insets;
    platform::Clipboard* m_clipboard { nullptr };
    TextFlow m_flow;
    std::size_t m_codePoints { 0 };
    std::size_t m_maxLength { 0 };
    std::size_t m_remainingFrom { 0 };
    engine::TextField* m_remaining { nullptr };
    // The press that gave the focus keeps the selection made on focus.
    bool m_keepSelectionOnPress { false };
    Filter m_refuse;
    std::string m_placeholderText;
    Validity m_validity { Validity::Valid };

    TextPosition m_caret;
    std::size_t m_anchor { 0 };
    std::optional<double> m_goalX;
    std::string m_composition;
    bool m_focused { false };
    bool m_selecting { false };
    double m_blinkClock { 0 };
    engine::Point m_scroll;

    engine::Shape* m_box { nullptr };
    engine::Node* m_viewport { nullptr };
    engine::Node* m_content { nullptr };
    engine::Shape* m_selection { nullptr };
    engine::Node* m_runs { nullptr };
    engine::Shape* m_underline { nullptr };
    engine::Shape* m_caretShape { nullptr };
    engine::TextField* m_placeholder { nullptr };
    engine::Node* m_front { nullptr };
    std::vector<engine::TextField*> m_fields;
    double m_caretHeight { -1 };
};

}
