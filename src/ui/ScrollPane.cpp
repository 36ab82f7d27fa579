/*
 * Moves a content node behind a clip rectangle by setting its position to m_origin minus m_scroll.
 * Drags, the wheel and momentum all go through setScrollPosition(), which clamps to maxScroll()
 * and lets apply() move the content and the indicators. A drag records samples stamped with the
 * clock that advance() runs; on release they give the velocity that advance() then plays out.
 * After the content changes size, refresh() must be called for the limits and indicators to
 * follow.
 */
#include "ui/ScrollPane.h"

#include "engine/Stage.h"
#include "ui/Looks.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

constexpr double kBarWidth = 5;
constexpr double kBarInset = 3;
constexpr double kMinBar = 24;
// Momentum: the speed falls by e every 1 / kFriction seconds and stops below kMinSpeed;
// only the last kSampleWindow seconds of a drag count towards the fling.
constexpr double kFriction = 3.5;
constexpr double kMinSpeed = 20;
constexpr double kFlingSpeed = 80;
constexpr double kSampleWindow = 0.1;

}

ScrollPane::ScrollPane(std::string name, double width, double height)
    : Node(std::move(name))
    , m_viewport { width, height }
{
    m_verticalBar = &add<engine::Shape>(nullptr, "verticalIndicator");
    m_horizontalBar = &add<engine::Shape>(nullptr, "horizontalIndicator");
    m_verticalBar->setTappable(false);
    m_horizontalBar->setTappable(false);
    setClipRect(engine::Rect { 0, 0, width, height });
    apply();
}

void ScrollPane::setViewportSize(double width, double height)
{
    m_viewport = { width, height };
    setClipRect(engine::Rect { 0, 0, width, height });
    refresh();
}

engine::Node& ScrollPane::setContent(std::unique_ptr<engine::Node> content)
{
    engine::Node& node = *content;
    addChild(std::move(content));
    adopt(node);
    return node;
}

engine::Node& ScrollPane::setContent(engine::Node& node)
{
    if (node.parent() != this) {
        // A node without a parent has no owner that could hand it over, so it is not adopted and
        // the present content stays.
        if (!node.parent())
            return m_content ? *m_content : node;
        addChild(node.parent()->removeChild(node));
    }
    adopt(node);
    return node;
}

void ScrollPane::adopt(engine::Node& node)
{
    if (m_content && m_content != &node) {
        // The old content goes to the stage for later release; without a stage it is destroyed
        // when this block ends.
        auto old = removeChild(*m_content);
        if (auto* st = stage())
            st->deferRelease(std::move(old));
    }
    m_content = &node;
    m_origin = { node.x(), node.y() };
    m_scroll = {};
    m_velocity = {};
    // The indicators stay above whatever the content draws.
    moveChildToTop(*m_verticalBar);
    moveChildToTop(*m_horizontalBar);
    apply();
}

void ScrollPane::setHorizontalScroll(ScrollPolicy policy)
{
    m_horizontal = policy;
    refresh();
}

void ScrollPane::setVerticalScroll(ScrollPolicy policy)
{
    m_vertical = policy;
    refresh();
}

void ScrollPane::setContentSize(std::optional<engine::Size> size)
{
    m_contentSize = size;
    refresh();
}

engine::Rect ScrollPane::contentExtent() const
{
    if (!m_content)
        return {};
    // A set size is in the content's own units, so its scale applies: 400 wide at scale 0.5 and x
    // 10 ends at 210.
    if (m_contentSize)
        return { m_origin.x, m_origin.y, m_contentSize->width * m_content->scaleX(), m_contentSize->height * m_content->scaleY() };
    // Measured where the content stands now, then moved back to where it stands unscrolled.
    engine::Rect r = m_content->bounds();
    return { r.x + m_scroll.x, r.y + m_scroll.y, r.width, r.height };
}

engine::Size ScrollPane::maxScroll() const
{
    engine::Rect extent = contentExtent();
    // Measured to the content's far edge and not by its size, so its offset counts: content 500
    // high at y 10 in a viewport 300 high scrolls by up to 210.
    double x = m_horizontal == ScrollPolicy::On ? std::max(0.0, extent.right() - m_viewport.width) : 0;
    double y = m_vertical == ScrollPolicy::On ? std::max(0.0, extent.bottom() - m_viewport.height) : 0;
    return { x, y };
}

void ScrollPane::setScrollPosition(engine::Point scroll)
{
    engine::Size limit = maxScroll();
    m_scroll = { std::clamp(scroll.x, 0.0, limit.width), std::clamp(scroll.y, 0.0, limit.height) };
    apply();
}

void ScrollPane::refresh() { setScrollPosition(m_scroll); }

void ScrollPane::apply()
{
    if (m_content)
        m_content->setPosition(m_origin.x - m_scroll.x, m_origin.y - m_scroll.y);
    drawIndicators();
    touch();
}

void ScrollPane::drawIndicators()
{
    engine::Rect extent = contentExtent();
    engine::Size limit = maxScroll();
    auto place = [](engine::Shape& bar, double& drawn, bool shown, double view, double content, double scroll, double max, bool vertical, double across) {
        bar.setVisible(shown);
        if (!shown)
            return;
        double track = view - 2 * kBarInset;
        // A viewport of 300 on content ending at 600 has a track of 294 and a bar of 147. The
        // lower limit is cut to the track, since std::clamp needs its bounds in order.
        double length = std::clamp(track * view / content, std::min(kMinBar, track), track);
        if (drawn != length) {
            drawn = length;
            auto thumb = vertical ? looks::scrollThumb(kBarWidth, length) : looks::scrollThumb(length, kBarWidth);
            bar.setPicture(thumb);
        }
        // At scroll 150 of 300 that bar stands at 3 + 147 * 150 / 300 = 76.5.
        double along = kBarInset + (max > 0 ? (track - length) * scroll / max : 0);
        if (vertical)
            bar.setPosition(across, along);
        else
            bar.setPosition(along, across);
    };
    place(*m_verticalBar, m_verticalDrawn, limit.height > 0, m_viewport.height, extent.bottom(), m_scroll.y, limit.height, true,
        m_viewport.width - kBarWidth - kBarInset);
    place(*m_horizontalBar, m_horizontalDrawn, limit.width > 0, m_viewport.width, extent.right(), m_scroll.x, limit.width, false,
        m_viewport.height - kBarWidth - kBarInset);
}

// The whole viewport is hit, so a drag can also start where the content is empty.
bool ScrollPane::hitsSelf(engine::Point local) const { return contentBounds().contains(local); }

void ScrollPane::handlePointer(engine::PointerEvent& event)
{
    engine::Point local = toLocal(event.stagePoint);
    switch (event.phase) {
    case engine::PointerPhase::Down:
        m_tracking = true;
        m_dragging = false;
        // A press halts a coasting pane at once.
        m_velocity = {};
        m_press = local;
        m_pressScroll = m_scroll;
        m_samples.clear();
        break;
    case engine::PointerPhase::Move: {
        if (!m_tracking)
            return;
        engine::Size limit = maxScroll();
        bool alongX = m_horizontal == ScrollPolicy::On && limit.width > 0;
        bool alongY = m_vertical == ScrollPolicy::On && limit.height > 0;
        // Movement on an axis that cannot scroll counts as 0, towards the threshold too, so a
        // purely sideways drag on a pane that only scrolls vertically does not capture the
        // pointer.
        double dx = alongX ? local.x - m_press.x : 0;
        double dy = alongY ? local.y - m_press.y : 0;
        if (!m_dragging) {
            if (std::hypot(dx, dy) <= kDragThreshold)
                return;
            // The gesture is the pane's from here on; it starts from where the pointer is,
            // so the content does not jump by the threshold.
            m_dragging = true;
            event.captureRequest = this;
            m_press = local;
            m_pressScroll = m_scroll;
            dx = dy = 0;
        }
        // Taken from the start of the drag and not from the last move, so clamping at an edge adds
        // up no error. From scroll 50, a pointer moved up by 20 gives 70.
        setScrollPosition({ m_pressScroll.x - dx, m_pressScroll.y - dy });
        // Moves between two frames share one clock value, which is why the release checks the span
        // before dividing.
        m_samples.push_back({ m_clock, m_scroll });
        if (m_samples.size() > 8)
            m_samples.erase(m_samples.begin());
        break;
    }
    case engine::PointerPhase::Up:
        if (m_dragging && !m_samples.empty()) {
            // The speed over the last moments of the drag carries on as momentum.
            const Sample& last = m_samples.back();
            // The last sample matches itself, so first always points at a sample. 30 units in 0.1
            // s give 300 per second and a fling; 5 give 50, below kFlingSpeed, and the pane just
            // stops.
            auto first = std::find_if(m_samples.begin(), m_samples.end(), [&](const Sample& s) { return last.time - s.time <= kSampleWindow; });
            double span = last.time - first->time;
            if (span > 0) {
                engine::Point v { (last.scroll.x - first->scroll.x) / span, (last.scroll.y - first->scroll.y) / span };
                if (std::hypot(v.x, v.y) >= kFlingSpeed)
                    m_velocity = v;
            }
        }
        m_tracking = false;
        m_dragging = false;
        break;
    case engine::PointerPhase::Cancel:
        m_tracking = false;
        m_dragging = false;
        break;
    }
}

void ScrollPane::handleWheel(engine::WheelEvent& event)
{
    engine::Point before = m_scroll;
    double dx = event.dx, dy = event.dy;
    // A pane that only scrolls sideways turns the common vertical wheel sideways too.
    if (m_vertical == ScrollPolicy::Off && dx == 0) {
        dx = dy;
        dy = 0;
    }
    // The wheel takes over from any momentum left.
    m_velocity = {};
    setScrollPosition({ m_scroll.x + (m_horizontal == ScrollPolicy::On ? dx : 0), m_scroll.y + (m_vertical == ScrollPolicy::On ? dy : 0) });
    // At the end of its travel the pane leaves the wheel to the panes around it.
    if (m_scroll != before)
        event.handled = true;
}

void ScrollPane::advance(double dt)
{
    // The clock runs even when nothing coasts, as the samples of a drag need it.
    m_clock += dt;
    if (!coasting() || m_tracking)
        return;
    engine::Point before = m_scroll;
    setScrollPosition({ m_scroll.x + m_velocity.x * dt, m_scroll.y + m_velocity.y * dt });
    // Exponential decay slows alike at any frame length: a fling of 300 falls below kMinSpeed
    // after ln(15) / 3.5, about 0.77 s.
    double decay = std::exp(-kFriction * dt);
    // An edge reached stops the momentum along that axis.
    m_velocity.x = m_scroll.x == before.x ? 0 : m_velocity.x * decay;
    m_velocity.y = m_scroll.y == before.y ? 0 : m_velocity.y * decay;
    if (std::hypot(m_velocity.x, m_velocity.y) < kMinSpeed)
        m_velocity = {};
}

}
