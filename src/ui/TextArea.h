#pragma once

#include "ui/EditableText.h"

#include <string>

namespace orv::ui {

// A multi-line text area (the character code screen): the text wraps at the area's width
// when the style says so, scrolls vertically to follow the caret, with the wheel and with
// its scrollbar, which shows while the text is taller than the area. A mouse drag in the
// text selects; a drag on the scrollbar scrolls.
class TextArea : public EditableText {
public:
    TextArea(std::string name, double width, double height, platform::Clipboard* clipboard = nullptr, engine::TextStyle style = defaultStyle());

    // "Arial" at 24, wrapping words.
    static engine::TextStyle defaultStyle();

    double scrollY() const { return scrollPosition().y; }
    void setScrollY(double y) { setScrollPosition({ scrollPosition().x, y }); }
    double maxScrollY() const { return maxScroll().height; }
    bool scrollbarShown() const;

    void handlePointer(engine::PointerEvent& event) override;
    void handleWheel(engine::WheelEvent& event) override;

protected:
    void drawChrome(engine::Shape& box) override;
    void viewChanged() override;

private:
    engine::Rect track() const;
    double thumbLength() const;
    void dragThumbTo(double localY);

    engine::Shape* m_track { nullptr };
    engine::Shape* m_thumb { nullptr };
    double m_thumbDrawn { -1 };
    bool m_draggingBar { false };
    double m_grab { 0 };
};

}
