/*
 * Narrows the shared editable text to one line, supplying its style, insets, box picture and Enter
 * handling.
 */
#include "ui/TextInput.h"

#include "ui/Looks.h"
#include "ui/Theme.h"

namespace orv::ui {

TextInput::TextInput(std::string name, double width, double height, platform::Clipboard* clipboard, engine::TextStyle style)
    : EditableText(std::move(name), Lines::Single, width, height, clipboard, std::move(style))
{
    setInsets({ 14, 0, 14, 0 });
    build();
}

engine::TextStyle TextInput::defaultStyle()
{
    engine::TextStyle style = looks::labelStyle(24, theme::kInk);
    // With this off, TextFlow::wraps() is false at any wrap width.
    style.wrap = false;
    return style;
}

void TextInput::setPadding(double horizontal)
{
    // Starting from the current insets keeps top and bottom unchanged.
    Insets i = insets();
    i.left = i.right = horizontal;
    setInsets(i);
}

void TextInput::setCornerRadius(double radius)
{
    m_radius = radius;
    // The size stays the same; only drawChrome reads the radius.
    setSize(size().width, size().height);
}

void TextInput::drawChrome(engine::Shape& box)
{
    box.setPicture(looks::fieldBox(size().width, size().height, m_radius, focused() ? looks::Focus::On : looks::Focus::Off,
        validity() == Validity::Invalid ? looks::Alert::On : looks::Alert::Off));
}

void TextInput::submit()
{
    // Calling an empty std::function would throw.
    if (onSubmit)
        onSubmit();
}

}
