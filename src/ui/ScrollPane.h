#pragma once

#include "engine/Node.h"
#include "engine/Shape.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui {

enum class ScrollPolicy { On, Off };

// A viewport of a fixed size onto a content node, scrolled by dragging it, by the wheel
// and by momentum after a fling. A press that moves less than the drag threshold stays
// the content's (a tap on a button inside still taps); past it the pane takes the gesture
// over, the content hears a cancel and no tap is made. Each axis can be switched off; a
// drag along an axis that is off, or one that has nothing to scroll, is left to the
// content. Content outside the viewport is clipped and takes no taps, and thin indicators
// show where the view is when the content overflows.
class ScrollPane : public engine::Node {
public:
    static constexpr double kDragThreshold = 8;

    ScrollPane(std::string name, double width, double height);

    engine::Size viewportSize() const { return m_viewport; }
    void setViewportSize(double width, double height);

    engine::Node* content() const { return m_content; }
    // Gives the pane its content. The position the content has now is its place when
    // scrolled to the top left corner. A previous content is released.
    engine::Node& setContent(std::unique_ptr<engine::Node> content);
    // Adopts a node that is already in the tree: a child of the pane (laid out in place
    // by a screen), or a node elsewhere, which moves into the pane.
    engine::Node& setContent(engine::Node& node);

    ScrollPolicy horizontalScroll() const { return m_horizontal; }
    ScrollPolicy verticalScroll() const { return m_vertical; }
    void setHorizontalScroll(ScrollPolicy policy);
    void setVerticalScroll(ScrollPolicy policy);

    engine::Point scrollPosition() const { return m_scroll; }
    // Clamped to what the content's extent allows on the axes that scroll.
    void setScrollPosition(engine::Point scroll);
    engine::Size maxScroll() const;
    // The content's size for scrolling; without one it is measured from its bounds.
    void setContentSize(std::optional<engine::Size> size);
    // Clamps the position again and redraws the indicators, after the content changed.
    void refresh();

    bool dragging() const { return m_dragging; }
    bool coasting() const { return m_velocity.x != 0 || m_velocity.y != 0; }

    void handlePointer(engine::PointerEvent& event) override;
    void handleWheel(engine::WheelEvent& event) override;
    void advance(double dt) override;
    // Frames run while the pane drags (they time the fling) and while it coasts. A press it
    // only watches keeps nothing awake: a pane inside it may take that gesture over.
    bool animating() const override { return m_dragging || coasting(); }
    engine::Rect contentBounds() const override { return { 0, 0, m_viewport.width, m_viewport.height }; }
    bool hitsSelf(engine::Point local) const override;

private:
    struct Sample {
        double time { 0 };
        engine::Point scroll;
    };

    engine::Rect contentExtent() const;
    void adopt(engine::Node& node);
    void apply();
    void drawIndicators();

    engine::Size m_viewport;
    engine::Node* m_content { nullptr };
    engine::Point m_origin;
    engine::Point m_scroll;
    std::optional<engine::Size> m_contentSize;
    ScrollPolicy m_horizontal { ScrollPolicy::On };
    ScrollPolicy m_vertical { ScrollPolicy::On };

    bool m_tracking { false };
    bool m_dragging { false };
    engine::Point m_press;
    engine::Point m_pressScroll;
    double m_clock { 0 };
    std::vector<Sample> m_samples;
    engine::Point m_velocity;

    engine::Shape* m_verticalBar { nullptr };
    engine::Shape* m_horizontalBar { nullptr };
    double m_verticalDrawn { -1 };
    double m_horizontalDrawn { -1 };
};

}
