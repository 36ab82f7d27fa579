#pragma once

#include "engine/Stage.h"
#include "platform/FakeClipboard.h"
#include "render/Backend.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::ui::testing {

// A design-sized stage with the real text engine and coverage test, driven through the
// same dispatch the window uses.
struct UiTest : ::testing::Test {
    engine::Stage stage { 640, 960 };
    platform::FakeClipboard clipboard;

    UiTest() { render::installDefaultBackend(); }

    void type(const std::string& text) { stage.textInput({ engine::TextInputEvent::Kind::Commit, text }); }
    void compose(const std::string& text) { stage.textInput({ engine::TextInputEvent::Kind::Composition, text }); }
    void press(engine::Key key, std::uint32_t modifiers = engine::ModNone) { stage.key({ key, modifiers }); }

    // The centre of a node's bounds, in stage coordinates.
    static engine::Point centreOf(const engine::Node& node)
    {
        engine::Rect r = node.worldTransform().mapRect(node.localBounds());
        return { r.x + r.width / 2, r.y + r.height / 2 };
    }
    static engine::Point at(const engine::Node& node, double x, double y) { return node.worldTransform().map({ x, y }); }

    // A press, moves in steps to the end point, and a release there.
    void drag(engine::Point from, engine::Point to, int steps = 4)
    {
        stage.pointerDown(from);
        for (int i = 1; i <= steps; ++i)
            stage.pointerMove({ from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
        stage.pointerUp(to);
    }
};

}
