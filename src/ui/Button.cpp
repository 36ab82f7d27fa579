/*
 * Draws a button as a two-frame clip and keeps its faces, label and optional content in place as
 * it is pressed and released. Both constructors first build the child nodes and then dress them,
 * from a style or from given pictures. Pointer events change the pressed state, which picks the
 * frame and shifts label and content together. The layout is worked out again after a change of
 * face, content or pressed state.
 */
#include "ui/Button.h"

#include "engine/Stage.h"
#include "ui/Looks.h"
#include "ui/Theme.h"

#include <algorithm>

namespace orv::ui {

namespace {
constexpr double kContentGap = 10;
constexpr double kLabelInset = 8;
}

Button::Button(std::string name, std::string label, ButtonStyle style)
    : Clip(std::move(name), 2)
    , m_style(style)
{
    build();
    m_label->setText(std::move(label));
    setStyle(style);
}

Button::Button(std::string name, std::shared_ptr<const engine::Picture> up, std::shared_ptr<const engine::Picture> down)
    : Clip(std::move(name), 2)
{
    build();
    setFaces(std::move(up), std::move(down));
}

// Must run first in a constructor, and once: the other methods use the face and label pointers set
// here without a null test.
void Button::build()
{
    addLabel("up", kUpFrame);
    addLabel("down", kDownFrame);
    m_upFace = static_cast<engine::Shape*>(&addFrameChild(std::make_unique<engine::Shape>(nullptr, "up"), kUpFrame));
    m_downFace = static_cast<engine::Shape*>(&addFrameChild(std::make_unique<engine::Shape>(nullptr, "down"), kDownFrame));
    m_label = &add<engine::TextField>("label");
    m_label->setCentreVertically(true);
    m_label->setOverflow(engine::TextField::Overflow::Ellipsis);
    // Only the faces (or the whole bounds) and any content decide a hit; the label never
    // needs a test of its own.
    m_upFace->setTappable(false);
    m_downFace->setTappable(false);
    m_label->setTappable(false);
    // The button is the target of its taps, whatever part of it is under the pointer.
    setChildrenTappable(false);
    setHitsBounds(true);
}

void Button::setStyle(ButtonStyle style)
{
    m_style = style;
    m_size = { style.width, style.height };
    m_upFace->setPicture(looks::buttonFace(style.tone, style.width, style.height, style.cornerRadius, looks::Press::Up));
    m_downFace->setPicture(looks::buttonFace(style.tone, style.width, style.height, style.cornerRadius, looks::Press::Down));
    engine::TextStyle text = looks::labelStyle(style.fontSize, looks::buttonTextColour(style.tone));
    text.bold = true;
    text.align = engine::TextAlign::Center;
    m_label->setStyle(text);
    placeContent();
}

void Button::setFaces(std::shared_ptr<const engine::Picture> up, std::shared_ptr<const engine::Picture> down)
{
    // The size reaches from the origin to the picture's far edges: bounds that start at x 5 and
    // are 100 wide give a width of 105. A null up picture gives a size of zero.
    engine::Rect r = up ? up->bounds() : engine::Rect {};
    m_size = { r.right(), r.bottom() };
    m_upFace->setPicture(std::move(up));
    // Comes after the up face is set, because a missing down picture falls back to that face's
    // picture; the parameter up has been moved from by now.
    m_downFace->setPicture(down ? std::move(down) : m_upFace->picture());
    placeContent();
}

engine::Node& Button::setContent(std::unique_ptr<engine::Node> content)
{
    if (m_content) {
        // On a stage the old node is handed over for later release; without one it is destroyed at
        // the end of this block.
        auto old = removeChild(*m_content);
        if (auto* st = stage())
            st->deferRelease(std::move(old));
    }
    m_content = &addChild(std::move(content));
    placeContent();
    return *m_content;
}

// Positions are worked out afresh, not added to, so repeated calls don't drift. Take a labelled
// button 200 wide with a corner radius of 12 and unscaled content 20 wide: the content starts at
// 12 * 0.8 = 9.6 and ends at 29.6. The label is inset by 29.6 on both sides, which keeps it
// centred on the button, and its box is 140.8 wide.
void Button::placeContent()
{
    double shift = m_pressed ? looks::kPressDepth : 0;
    double labelLeft = 0;
    if (m_content) {
        engine::Rect b = m_content->localBounds();
        double sx = m_content->scaleX(), sy = m_content->scaleY();
        double w = b.width * sx, h = b.height * sy;
        double left = m_label->text().empty() ? (m_size.width - w) / 2 : std::max(m_style.cornerRadius, kContentGap) * 0.8;
        m_content->setPosition(left - b.x * sx, (m_size.height - h) / 2 - b.y * sy + shift);
        if (!m_label->text().empty())
            labelLeft = left + w;
    }
    // A label too long for the button ends in an ellipsis short of the button's edges.
    double inset = std::max(kLabelInset, labelLeft);
    m_label->setBox(std::max(0.0, m_size.width - 2 * inset), m_size.height);
    m_label->setPosition(inset, shift);
}

void Button::showPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    // Set before placeContent runs, which reads it to choose the shift.
    m_pressed = pressed;
    gotoAndStop(pressed ? kDownFrame : kUpFrame);
    placeContent();
}

bool Button::over(engine::Point stagePoint) const { return hitsSelf(toLocal(stagePoint)); }

bool Button::hitsSelf(engine::Point local) const
{
    if (hitsBounds())
        return contentBounds().contains(local);
    // Only a face shown on the current frame counts, so the area that takes a tap can differ
    // between up and down.
    for (auto* face : { m_upFace, m_downFace }) {
        if (showsChild(*face) && face->picture() && face->picture()->covers(local))
            return true;
    }
    return false;
}

void Button::handlePointer(engine::PointerEvent& event)
{
    switch (event.phase) {
    case engine::PointerPhase::Down:
        m_tracking = true;
        showPressed(true);
        break;
    case engine::PointerPhase::Move:
        // Sliding off the button releases its look; sliding back presses it again, as the
        // tap is still made if the pointer is let go over it.
        if (m_tracking)
            showPressed(over(event.stagePoint));
        break;
    case engine::PointerPhase::Up:
    case engine::PointerPhase::Cancel:
        m_tracking = false;
        showPressed(false);
        break;
    }
}

}
