/*
 * Adds a vertical scrollbar to EditableText. viewChanged() places the thumb from scrollY(), and
 * dragThumbTo() does the reverse, turning a pointer position into a scroll. A press on the bar and
 * the moves that follow stay here; other pointer events go on to the base class. track() and
 * thumbLength() are worked out anew on each use, so drawing and dragging share one geometry.
 */
#include "ui/TextArea.h"

#include "ui/Looks.h"
#include "ui/Theme.h"

#include <algorithm>

namespace orv::ui {

namespace {
constexpr double kBarWidth = 8;
// The scrollbar takes presses a little beyond its drawn width: it is narrow for a finger.
constexpr double kBarReach = 10;
constexpr double kMinThumb = 28;
constexpr double kRadius = 14;
}

TextArea::TextArea(std::string name, double width, double height, platform::Clipboard* clipboard, engine::TextStyle style)
    : EditableText(std::move(name), Lines::Multiple, width, height, clipboard, std::move(style))
{
    // The right inset keeps the text off the bar: 30 in all, of which the bar takes 8, with 8
    // beyond it and 14 before it.
    setInsets({ 14, 10, 14 + kBarWidth + 8, 10 });
    // Run from this constructor, so virtual calls made by it reach this class's overrides; from
    // the base constructor they would not.
    build();
    m_track = &decorations().add<engine::Shape>(nullptr, "scrollTrack");
    m_thumb = &decorations().add<engine::Shape>(nullptr, "scrollThumb");
    viewChanged();
}

engine::TextStyle TextArea::defaultStyle()
{
    engine::TextStyle style = looks::labelStyle(24, theme::kInk);
    style.wrap = true;
    return style;
}

void TextArea::drawChrome(engine::Shape& box)
{
    box.setPicture(looks::fieldBox(size().width, size().height, kRadius, focused() ? looks::Focus::On : looks::Focus::Off,
        validity() == Validity::Invalid ? looks::Alert::On : looks::Alert::Off));
}

engine::Rect TextArea::track() const
{
    return { size().width - kBarWidth - 8, insets().top, kBarWidth, std::max(0.0, size().height - insets().top - insets().bottom) };
}

bool TextArea::scrollbarShown() const { return maxScrollY() > 0; }

double TextArea::thumbLength() const
{
    engine::Rect t = track();
    double content = flow().contentSize().height;
    double view = textRect().height;
    if (content <= 0)
        return t.height;
    // With a track of 180, a view of 180 and content of 720 the thumb is 45 long. A track shorter
    // than kMinThumb lowers the minimum, so the clamp's bounds stay in order.
    return std::clamp(t.height * view / content, std::min(kMinThumb, t.height), t.height);
}

void TextArea::viewChanged()
{
    // The thumb is null until the constructor has added it; a call before that has nothing to
    // place.
    if (!m_thumb)
        return;
    bool shown = scrollbarShown();
    m_track->setVisible(shown);
    m_thumb->setVisible(shown);
    if (!shown)
        return;
    engine::Rect t = track();
    double length = thumbLength();
    // Pictures are only drawn again when the thumb's length changes, not as it moves.
    if (m_thumbDrawn != length) {
        m_thumbDrawn = length;
        m_track->setPicture(looks::scrollTrack(t.width, t.height));
        m_thumb->setPicture(looks::scrollThumb(t.width, length));
    }
    m_track->setPosition(t.x, t.y);
    double travel = t.height - length;
    m_thumb->setPosition(t.x, t.y + (maxScrollY() > 0 ? travel * scrollY() / maxScrollY() : 0));
}

void TextArea::dragThumbTo(double localY)
{
    engine::Rect t = track();
    double travel = t.height - thumbLength();
    if (travel <= 0)
        return;
    // With a track from 10, travel 135 and a range of 540, a pointer at 97.5 that holds the thumb
    // 20 below its top gives 67.5 / 135 * 540 = 270.
    setScrollY((localY - m_grab - t.y) / travel * maxScrollY());
}

void TextArea::handlePointer(engine::PointerEvent& event)
{
    engine::Point local = toLocal(event.stagePoint);
    switch (event.phase) {
    case engine::PointerPhase::Down: {
        engine::Rect t = track();
        if (scrollbarShown() && local.x >= t.x - kBarReach && local.x <= t.right() + kBarReach && local.y >= t.y && local.y <= t.bottom()) {
            event.handled = true;
            m_draggingBar = true;
            double thumbTop = m_thumb->y();
            // A press on the thumb keeps its distance from the thumb's top in m_grab, so the thumb
            // does not jump when the drag starts.
            bool onThumb = local.y >= thumbTop && local.y <= thumbTop + thumbLength();
            // A press on the track brings the thumb's middle under the pointer.
            m_grab = onThumb ? local.y - thumbTop : thumbLength() / 2;
            if (!onThumb)
                dragThumbTo(local.y);
            return;
        }
        break;
    }
    case engine::PointerPhase::Move:
        if (m_draggingBar) {
            event.handled = true;
            dragThumbTo(local.y);
            return;
        }
        break;
    case engine::PointerPhase::Up:
    case engine::PointerPhase::Cancel:
        m_draggingBar = false;
        break;
    }
    EditableText::handlePointer(event);
}

void TextArea::handleWheel(engine::WheelEvent& event)
{
    double before = scrollY();
    setScrollY(before + event.dy);
    // A wheel turned at the end of the text is left to whatever is around the area.
    if (scrollY() != before)
        event.handled = true;
}

}
