#pragma once

#include "ui/EditableText.h"

#include <functional>
#include <string>

namespace orv::ui {

// A single-line text field (the hero's name, a colour's hexadecimal value). Line breaks
// and other control characters never enter it; a text wider than the box scrolls
// sideways to keep the caret in view.
class TextInput : public EditableText {
public:
    TextInput(std::string name, double width, double height, platform::Clipboard* clipboard = nullptr, engine::TextStyle style = defaultStyle());

    static engine::TextStyle defaultStyle();

    // Space between the box and the text, left and right.
    void setPadding(double horizontal);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);

    // Enter pressed in the field.
    std::function<void()> onSubmit;

protected:
    void drawChrome(engine::Shape& box) override;
    void submit() override;

private:
    double m_radius { 12 };
};

}
