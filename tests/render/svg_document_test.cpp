/*
 * Loads small SVG texts through SvgDocument and checks what it finds and draws. Groups are looked
 * up by id and their frames by the ids of their child groups, and ink bounds are compared with
 * figures worked out from the shapes. Drawing goes through SvgPicture and Shape into an image, or
 * straight to a cairo context when whole buffers are compared. Some tests run on two versions of a
 * text, the second with a use element that refers back to one of its groups. The last test draws
 * from several threads at once.
 */
#include "engine/Shape.h"
#include "render/CairoPtr.h"
#include "render/Offscreen.h"
#include "render/SvgDocument.h"
#include "render/SvgPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// The second frame stands before the first, so file order and number order differ. One child has
// no number after its dash, and another that has one sits a level deeper. The svg: prefix means
// that elements cannot be found by their bare tag names.
const std::string kDocument = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg:svg xmlns:svg="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
  <svg:g id="mcCor1">
    <svg:g id="mcCor1-2"><svg:rect x="20" y="0" width="10" height="10" fill="#0000ff"/></svg:g>
    <svg:g id="mcCor1-1" transform="translate(2 4)"><svg:rect x="0" y="0" width="6" height="6" fill="#ff0000" stroke="#000" stroke-width="2"/></svg:g>
    <svg:g id="mcCor1-x"/>
    <svg:g><svg:g id="mcCor1-3"/></svg:g>
  </svg:g>
  <svg:g id="frame-1"><svg:circle cx="30" cy="15" r="3"/></svg:g>
</svg:svg>)svg";

}

TEST(SvgDocument, FindsFrameGroupsInNumberOrderWithTheirInkBounds)
{
    std::string error;
    auto doc = render::SvgDocument::fromData(kDocument, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->size(), (engine::Size { 40, 20 }));
    // The two are mcCor1 and frame-1, the groups directly under the root.
    ASSERT_EQ(doc->groups().size(), 2u);
    const auto* fill = doc->group("mcCor1");
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->frames.size(), 2u) << "ids that are no frame numbers, and deeper groups, are not frames";
    // The square spans 0 to 6, its stroke of 2 takes that to -1 to 7, and the move by (2, 4) gives
    // 1 to 9 across and 3 to 11 down.
    EXPECT_EQ(fill->frames[0].id, "mcCor1-1");
    // The stroke widens the ink by half its width; the group's transform moves it.
    EXPECT_EQ(doc->inkBounds(fill->frames[0].id), (engine::Rect { 1, 3, 8, 8 }));
    EXPECT_EQ(doc->inkBounds(fill->frames[1].id), (engine::Rect { 20, 0, 10, 10 }));
    // A radius of 3 around (30, 15) spans 27 to 33 and 12 to 18.
    EXPECT_EQ(doc->group("frame-1")->inkBounds, (engine::Rect { 27, 12, 6, 6 }));
    EXPECT_TRUE(doc->inkBounds("mcCor1-x").isEmpty()) << "an empty group has no ink";
    // An unknown id gives an empty rectangle too, so the bounds alone don't tell a missing element
    // from an empty one.
    EXPECT_TRUE(doc->inkBounds("nothing-here").isEmpty());
    // A picture made without bounds measures its element when asked.
    EXPECT_EQ(render::SvgPicture(doc, "mcCor1-1").bounds(), (engine::Rect { 1, 3, 8, 8 }));
}

TEST(SvgDocument, DrawsOneElementInPlace)
{
    std::string error;
    auto doc = render::SvgDocument::fromData(kDocument, error);
    ASSERT_TRUE(doc);
    const auto& frame = doc->group("mcCor1")->frames[1];
    engine::Shape shape(std::make_shared<render::SvgPicture>(doc, frame.id));
    // The image has the size of the viewBox, so pixel positions can be read off the document's
    // coordinates.
    render::Image image = render::renderToImage(shape, 40, 20, {});
    EXPECT_EQ(image.pixel(25, 5), (engine::Rgba { 0, 0, 255, 255 }));
    // This point lies inside the red square, and the next one at the circle's centre.
    EXPECT_EQ(image.pixel(4, 6).a, 0) << "frame 1 is another element";
    EXPECT_EQ(image.pixel(30, 15).a, 0);
}

TEST(SvgDocument, UnusableDataIsRefusedWithAReason)
{
    // In turn: no data, elements left open, well-formed markup with another root, and an svg root
    // with nothing in it.
    const std::string cases[] = {
        "",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"a\">",
        "<html><body/></html>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
    };
    for (const auto& data : cases) {
        // A new string for each case, so that a reason left by the one before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(render::SvgDocument::fromData(data, error)) << data;
        EXPECT_FALSE(error.empty()) << data;
    }
    std::string error;
    EXPECT_FALSE(render::SvgDocument::fromFile("/nonexistent/x.svg", error));
    EXPECT_NE(error.find("/nonexistent/x.svg"), std::string::npos);
}

// A frame is drawn from a piece of the file holding it, its parent group and the file's
// definitions: what its ancestors and its references give it must come along.
TEST(SvgDocument, AFrameKeepsItsParentsTransformAndTheDefinitionsItUses)
{
    // The gradient is defined after the frame that uses it, so a single pass that keeps only what
    // came before would miss it. Both its stops are red, which makes the expected colour the same
    // across the square. The tag inside the comment must not be counted as an opened group.
    const std::string pieces = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 40 20">
  <!-- a comment with a <g> in it -->
  <g id="mcCor1" transform="translate(10 0)" opacity="0.5">
    <g id="mcCor1-1"><rect x="0" y="0" width="5" height="5" fill="url(#red)"/></g>
    <g id="mcCor1-2"><rect x="20" y="10" width="5" height="5" fill="#00f"/></g>
  </g>
  <defs><linearGradient id="red"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#f00"/></linearGradient></defs>
</svg>)svg";
    // The same, drawing its second frame again elsewhere: such a file is drawn whole.
    std::string reused = pieces;
    // The reference stands outside mcCor1 and so misses its move: the square lands at 20 - 30 =
    // -10, left of the view, and the expected pixels stay the same.
    reused.insert(reused.rfind("</svg>"), R"svg(<use xlink:href="#mcCor1-2" x="-30"/>)svg");

    for (const auto& data : { pieces, reused }) {
        SCOPED_TRACE(&data == &pieces ? "in pieces" : "whole");
        std::string error;
        auto doc = render::SvgDocument::fromData(data, error);
        ASSERT_TRUE(doc) << error;
        // The parent's move by 10 is included: 0 becomes 10 here, and 20 becomes 30 for the second
        // frame.
        EXPECT_EQ(doc->inkBounds("mcCor1-1"), (engine::Rect { 10, 0, 5, 5 }));
        EXPECT_EQ(doc->inkBounds("mcCor1-2"), (engine::Rect { 30, 10, 5, 5 }));
        engine::Shape first(std::make_shared<render::SvgPicture>(doc, "mcCor1-1"));
        render::Image image = render::renderToImage(first, 40, 20, {});
        // Half opacity gives alpha 128 while red still reads 255, so pixel() returns colour that
        // is not multiplied by alpha.
        EXPECT_EQ(image.pixel(12, 2), (engine::Rgba { 255, 0, 0, 128 })) << "moved and faded by its parent, coloured by the gradient";
        // The square would cover this point if the parent's move were lost.
        EXPECT_EQ(image.pixel(2, 2).a, 0);
        EXPECT_EQ(image.pixel(32, 12).a, 0) << "the other frame is not drawn";
    }
}

namespace {

// Draws at three times the document's size, 40 by 20 becoming 120 by 60, and returns a copy of the
// bytes that outlives the surface.
std::vector<unsigned char> drawn(const std::function<bool(cairo_t*)>& draw)
{
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 60));
    {
        // The context lives only in this block, so it has let go of the surface before the pixels
        // are read.
        render::ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), 3, 3);
        EXPECT_TRUE(draw(cr.get()));
    }
    // Cairo asks for a flush before a surface's memory is read directly, since drawing may still
    // be pending.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return { data, data + std::size_t(cairo_image_surface_get_stride(surface.get())) * 60 };
}

}

// Workers draw elements with handles of their own while the app thread goes on drawing
// with the document's: the same pixels, and nothing shared between them.
TEST(SvgDocument, AnyThreadDrawsAnElementAsItsOwnerDoes)
{
    std::string reused = kDocument;
    reused.insert(reused.rfind("</svg:svg>"), R"svg(<svg:use xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="#frame-1" x="-20"/>)svg");
    for (const auto& data : { kDocument, reused }) {
        SCOPED_TRACE(&data == &kDocument ? "in pieces" : "whole");
        std::string error;
        auto doc = render::SvgDocument::fromData(data, error);
        ASSERT_TRUE(doc) << error;
        for (const char* id : { "mcCor1-1", "frame-1" }) {
            SCOPED_TRACE(id);
            // The reference is drawn before the workers start, while nothing else uses the
            // document.
            const auto owners = drawn([&](cairo_t* cr) { return doc->render(cr, id); });
            // Blank buffers would match one another and prove nothing.
            ASSERT_TRUE(std::any_of(owners.begin(), owners.end(), [](unsigned char c) { return c != 0; }));
            // Atomic, because the workers and this thread all add to it.
            std::atomic<int> differing { 0 };
            std::vector<std::thread> workers;
            for (int t = 0; t < 3; ++t) {
                // The lambda holds references to locals of this loop, so the threads must be
                // joined before the loop moves on.
                workers.emplace_back([&] {
                    for (int i = 0; i < 8; ++i)
                        differing += drawn([&](cairo_t* cr) { return doc->renderAlone(cr, id); }) != owners;
                });
            }
            for (int i = 0; i < 8; ++i)
                differing += drawn([&](cairo_t* cr) { return doc->render(cr, id); }) != owners;
            // Joining also makes the count final before it is checked.
            for (auto& w : workers)
                w.join();
            EXPECT_EQ(differing, 0);
        }
    }
}
