/*
 * Builds the controls that the layouts place on their screens, and the timeline on which a screen
 * or dialog shows and fades its highlight. The makers create a widget, set its look and position
 * and hand it to the caller as a unique_ptr, often typed as a plain engine::Node. Text and icon
 * buttons get their measures from one style function, while round buttons are built on the picture
 * button. The makers keep no state between calls; the timeline function instead changes a clip
 * that its caller owns.
 */
#include "house/HouseWidgets.h"

#include "engine/Shape.h"
#include "ui/ColorPicker.h"
#include "ui/ScrollPane.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

namespace orv::house {

namespace {

// Only the frame's width and height are used here; the callers apply x and y through setPosition.
ui::ButtonStyle styleOf(ButtonLook look, engine::Rect frame)
{
    ui::ButtonStyle style;
    style.width = frame.width;
    style.height = frame.height;
    style.cornerRadius = 16;
    style.fontSize = 26;
    // There is no default case, so a look added to ButtonLook without a case here keeps radius 16,
    // text size 26 and the tone ButtonStyle starts with.
    switch (look) {
    case ButtonLook::Primary:
        style.tone = ui::ButtonTone::Primary;
        break;
    case ButtonLook::Secondary:
        style.tone = ui::ButtonTone::Secondary;
        break;
    case ButtonLook::Danger:
        style.tone = ui::ButtonTone::Danger;
        break;
    case ButtonLook::Entry:
        style.tone = ui::ButtonTone::Secondary;
        style.cornerRadius = 20;
        break;
    case ButtonLook::Group:
        style.tone = ui::ButtonTone::Secondary;
        style.cornerRadius = 12;
        style.fontSize = 22;
        break;
    }
    return style;
}

}

std::unique_ptr<engine::Node> textButton(std::string name, std::string text, ButtonLook look, engine::Rect frame)
{
    auto button = std::make_unique<ui::Button>(std::move(name), std::move(text), styleOf(look, frame));
    button->setPosition(frame.x, frame.y);
    return button;
}

std::unique_ptr<engine::Node> iconButton(std::string name, PicturePtr icon, std::string text, ButtonLook look, engine::Rect frame)
{
    auto button = std::make_unique<ui::Button>(std::move(name), std::move(text), styleOf(look, frame));
    // Taps are off on the icon so that a press on it counts as a press on the button.
    button->setContent(makeShape(std::move(icon), {}, 0, 0, Taps::No));
    button->setPosition(frame.x, frame.y);
    return button;
}

std::unique_ptr<engine::Node> medallionButton(std::string name, PicturePtr icon, engine::Rgba face, double x, double y, double diameter)
{
    // Both pictures get the same diameter and face, so the button keeps its size and colour base
    // when pressed.
    auto button = pictureButton(std::move(name), medallion(diameter, face), medallionDown(diameter, face), x, y);
    // Only the round face takes taps, not the corners of its box.
    button->setHitsBounds(false);
    button->setContent(makeShape(std::move(icon), {}, 0, 0, Taps::No));
    return button;
}

// Returns the ui::Button type, not engine::Node, because medallionButton still has to call
// setHitsBounds and setContent on it.
std::unique_ptr<ui::Button> pictureButton(std::string name, PicturePtr up, PicturePtr down, double x, double y)
{
    auto button = std::make_unique<ui::Button>(std::move(name), std::move(up), std::move(down));
    button->setPosition(x, y);
    return button;
}

std::unique_ptr<engine::Node> nameInput(std::string name, std::string text, engine::Rect frame, platform::Clipboard* clipboard)
{
    auto style = ui::TextInput::defaultStyle();
    style.size = 28;
    style.bold = true;
    style.color = kInk;
    auto input = std::make_unique<ui::TextInput>(std::move(name), frame.width, frame.height, clipboard, style);
    input->setMaxLength(24);
    // Half the height as radius rounds the ends fully: a field 60 high gets a radius of 30.
    input->setCornerRadius(frame.height / 2);
    input->setPadding(16);
    input->setText(text);
    input->setPosition(frame.x, frame.y);
    return input;
}

std::unique_ptr<engine::Node> codeArea(std::string name, engine::Rect frame, platform::Clipboard* clipboard)
{
    auto style = ui::TextArea::defaultStyle();
    style.family = "Arial";
    style.size = 24;
    style.wrap = true;
    style.color = kInk;
    auto area = std::make_unique<ui::TextArea>(std::move(name), frame.width, frame.height, clipboard, style);
    area->setPosition(frame.x, frame.y);
    return area;
}

std::unique_ptr<engine::Node> scrollPane(std::string name, engine::Rect frame, ScrollAxis axis, std::unique_ptr<engine::Node> content)
{
    auto pane = std::make_unique<ui::ScrollPane>(std::move(name), frame.width, frame.height);
    pane->setPosition(frame.x, frame.y);
    // Both policies are set from the one axis, so exactly one of them is On.
    pane->setHorizontalScroll(axis == ScrollAxis::Horizontal ? ui::ScrollPolicy::On : ui::ScrollPolicy::Off);
    pane->setVerticalScroll(axis == ScrollAxis::Vertical ? ui::ScrollPolicy::On : ui::ScrollPolicy::Off);
    pane->setContent(std::move(content));
    return pane;
}

std::unique_ptr<engine::Node> tileList(std::string name, engine::Rect frame, double columnWidth, double rowHeight)
{
    auto list = std::make_unique<ui::TileList>(std::move(name), frame.width, frame.height);
    list->setColumnWidth(columnWidth);
    list->setRowHeight(rowHeight);
    list->setPosition(frame.x, frame.y);
    return list;
}

std::unique_ptr<engine::Node> colorPicker(std::string name, double x, double y, double size, platform::Clipboard* clipboard)
{
    auto picker = std::make_unique<ui::ColorPicker>(std::move(name), clipboard);
    picker->setSize(size, size);
    picker->setPosition(x, y);
    return picker;
}


void addShowHideFrames(engine::Clip& clip, PicturePtr highlight, double x, double y)
{
    constexpr int some = 1, aparece = 2, last = 6;
    clip.setFrameCount(last);
    clip.addLabel("some", some);
    clip.addLabel("aparece", aparece);
    clip.addStopFrame(last);
    clip.setAtEnd(engine::Clip::AtEnd::Stop);
    // One strength for each frame from "aparece" up to, but not including, the last: 6 - 2 = 4
    // entries. Changing either frame number means changing this list too, or the index below runs
    // past its end.
    constexpr double strength[] = { 1, 0.7, 0.45, 0.2 };
    // Frames 2, 3, 4 and 5 get the highlight at 1, 0.7, 0.45 and 0.2. Frame 6 gets none, so it
    // looks like frame 1. Each frame needs a shape of its own, since the clip takes it over, but
    // the shapes share one picture.
    for (int frame = aparece; frame < last; ++frame) {
        auto glow = makeShape(highlight, {}, x, y, Taps::No);
        glow->setAlpha(strength[frame - aparece]);
        clip.addFrameChild(std::move(glow), frame);
    }
    // Leaves the clip at rest on frame 1, without the highlight, until the app moves it.
    clip.gotoAndStop(some);
}

engine::TextStyle instructionStyle() { return textStyle(26, Tone::Cream, Weight::Bold, engine::TextAlign::Center); }

std::unique_ptr<engine::TextField> instructions(std::string text, engine::Rect box, engine::TextStyle style)
{
    auto field = makeText("instrucoes", std::move(text), std::move(style), box, Wrap::Yes);
    // Centres the text block vertically only; the horizontal alignment comes from the style, so a
    // caller's own style can change it.
    field->setCentreVertically(true);
    return field;
}

std::unique_ptr<engine::Node> backButton()
{
    // Centred across the 640 wide design area: 200 + 240 / 2 = 320. The bottom edge is at 862 + 66
    // = 928, which leaves 32 below it.
    constexpr engine::Rect frame { 200, 862, 240, 66 };
    return textButton("btnVoltar", "Back", ButtonLook::Secondary, frame);
}

}
