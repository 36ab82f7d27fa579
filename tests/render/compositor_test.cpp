/*
 * Draws small node trees through the compositor and compares the pixels read back with an
 * offscreen rendering of the same tree, laid over the colour the target starts from. The last
 * frame's counters are checked alongside, because a right picture could still hide work that
 * should have been saved. Most tests follow one path: build a tree, draw it to fill the texture
 * cache, change something, draw again, then read counters and pixels. Order matters, since the
 * compositor carries textures, scales and the previous frame from one draw to the next and its
 * counters describe the latest draw alone.
 */
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/VectorPicture.h"
#include "render/Backend.h"
#include "render/Compositor.h"
#include "render/Offscreen.h"
#include "render/RasterWorker.h"
#include "render/RenderTarget.h"
#include "render/SvgPicture.h"
#include "render/SvgDocument.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <memory>

using namespace orv;
using namespace orv::render::testing;
using engine::Rgba;

namespace {

// The offset is part of the picture, not of the node, so scaling a leaf scales x and y along with
// the size.
std::shared_ptr<const engine::VectorPicture> square(double x, double y, double w, double h, Rgba colour)
{
    return engine::PictureBuilder().fillRect(x, y, w, h, colour).build();
}

// Every behaviour of the offscreen tests in one 8 x 8 tree.
std::unique_ptr<engine::Node> fixtureTree()
{
    // Children are drawn in the order they are added, and tests reach into the tree by index, so
    // adding a child before the tinted square would shift childAt(2).
    auto root = std::make_unique<engine::Node>();
    root->add<engine::Shape>(square(0, 0, 8, 8, { 250, 250, 250, 255 }));
    root->add<engine::Shape>(square(0, 0, 4, 4, { 255, 0, 0, 255 }));
    // A tint replaces the paint's colour and keeps its alpha: this blue at alpha 128 shows as
    // green at alpha 128.
    root->add<engine::Shape>(square(2, 2, 4, 2, { 0, 0, 255, 128 })).setTint(0x00FF00);
    auto& scaled = root->add<engine::Shape>(square(3, 2, 1, 1, { 0, 0, 0, 255 }));
    // Doubling carries the unit square from (3, 2) out to x 6 to 8 and y 4 to 6, which is why the
    // probe at (6, 5) must be black.
    scaled.setScale(2);
    auto& clipped = root->add<engine::Node>();
    // Of the 8 x 3 yellow bar below, the clip leaves x 0 to 3 and y 6 to 8.
    clipped.setClipRect(engine::Rect { 0, 6, 3, 2 });
    clipped.add<engine::Shape>(square(0, 5, 8, 3, { 255, 255, 0, 200 }));
    // If hidden nodes were drawn, this one would turn most of the picture magenta.
    root->add<engine::Shape>(square(0, 0, 8, 8, { 255, 0, 255, 255 })).setVisible(false);
    auto& clip = root->add<engine::Clip>("frames", 2);
    clip.addFrameChild(std::make_unique<engine::Shape>(square(7, 0, 1, 8, { 0, 0, 0, 255 })), 1);
    clip.addFrameChild(std::make_unique<engine::Shape>(square(6, 6, 2, 2, { 0, 128, 255, 255 })), 2);
    // Frame 2 shows the 2 x 2 corner square; the black column at x 7 belongs to frame 1 and must
    // not appear.
    clip.gotoAndStop(2);
    auto& faded = root->add<engine::Shape>(square(4, 0, 2, 2, { 255, 255, 255, 255 }));
    // Black at half alpha over the backdrop's 250 gives 125, the value probed at (4, 1).
    faded.setAlpha(0.5);
    faded.setTint(0x000000);
    return root;
}

// Alpha is not compared, as pixels read from a target come back with 255. The coordinates serve
// the failure message and do not select a pixel.
void expectSame(Rgba a, Rgba b, int x, int y, int tolerance)
{
    EXPECT_NEAR(a.r, b.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(a.g, b.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(a.b, b.b, tolerance) << "at " << x << "," << y;
}

}

TEST(Compositor, RenderersAgreeWithOffscreenPixels)
{
    auto root = fixtureTree();
    // The reference has a transparent background, so it must be laid over kBackground before it
    // can be compared with a target.
    render::Image reference = render::renderToImage(*root, 8, 8, {});
    for (const auto& c : kRendererSetUps) {
        SCOPED_TRACE(c.what);
        Target target(8, 8, c.kind, c.modulation);
        if (!target.ready()) {
            // A set-up may be absent for the GPU kind alone; a software renderer that cannot be
            // made fails the test instead of passing silently.
            ASSERT_EQ(c.kind, Target::Kind::Gpu) << SDL_GetError();
            std::printf("no GPU renderer here (%s); that case is skipped\n", SDL_GetError());
            continue;
        }
        target.draw(*root);
        // Seven of the nine shapes count: the hidden one and the child of frame 1 are not leaves
        // of this frame.
        EXPECT_EQ(target.compositor().lastFrame().leaves, 7);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                expectSame(target.pixel(x, y), over(reference.pixel(x, y), kBackground), x, y, 3);
        }
        // A few pixels spelled out, so that agreeing on a wrong picture cannot pass.
        expectSame(target.pixel(1, 1), { 255, 0, 0, 255 }, 1, 1, 2);
        // Half-transparent green over red: red is (255 * 127 + 127) / 255 = 127 and green (255 *
        // 128 + 127) / 255 = 128.
        expectSame(target.pixel(3, 3), over({ 0, 255, 0, 128 }, { 255, 0, 0, 255 }), 3, 3, 2);
        expectSame(target.pixel(6, 5), { 0, 0, 0, 255 }, 6, 5, 2);
        expectSame(target.pixel(7, 7), { 0, 128, 255, 255 }, 7, 7, 2);
        // Inside the yellow bar but right of its clip, so the backdrop must show here.
        expectSame(target.pixel(4, 7), { 250, 250, 250, 255 }, 4, 7, 2);
        expectSame(target.pixel(4, 1), { 125, 125, 125, 255 }, 4, 1, 3);
    }
}

TEST(Compositor, RedrawingAndRetintingCostNoRasterising)
{
    auto root = fixtureTree();
    Target target(8, 8);
    target.draw(*root);
    // The first frame finds an empty cache and makes one texture for each visible leaf.
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 7);
    target.draw(*root);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);

    // Child 2 is the translucent square. Its texture must serve the new colour, so a tint may not
    // be part of what forces a new raster.
    root->childAt(2)->setTint(0xFF0000);
    target.draw(*root);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);
    expectSame(target.pixel(3, 3), over({ 255, 0, 0, 128 }, { 255, 0, 0, 255 }), 3, 3, 2);
    // This pixel lies right of the red square, so the retinted one blends with the backdrop: 253,
    // 125, 125. The probe before it has red beneath and stays pure red.
    expectSame(target.pixel(5, 3), over({ 255, 0, 0, 128 }, { 250, 250, 250, 255 }), 5, 3, 3);
}

TEST(Compositor, MovingReusesNearestTexturesAndSettlingRasterisesTheExactScale)
{
    engine::Node root;
    auto& leaf = root.add<engine::Shape>(engine::PictureBuilder().fillEllipse(20, 20, 18, 18, Rgba { 200, 30, 30, 255 }).build());
    Target target(64, 64);
    // Gives the cache a texture at scale 1, the one that the zoom below stretches.
    target.draw(root);
    ASSERT_EQ(target.compositor().lastFrame().rasterised, 1);

    // Frames of a zoom: the scale changes every frame, the texture stays.
    for (double s : { 1.1, 1.23, 1.37, 1.5 }) {
        leaf.setScale(s);
        target.draw(root, render::Compositor::Motion::Animating);
        EXPECT_EQ(target.compositor().lastFrame().rasterised, 0) << s;
        EXPECT_EQ(target.compositor().lastFrame().stretched, 1) << s;
    }
    // Beyond the stretch limit a larger texture is made, at a coarse step.
    leaf.setScale(2.6);
    // The texture made here is of a nearby scale, not of 2.6 itself, so that the next small step
    // can go on using it.
    target.draw(root, render::Compositor::Motion::Animating);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 1);
    leaf.setScale(2.62);
    target.draw(root, render::Compositor::Motion::Animating);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);
    // A stretched leaf leaves work open. A host that stopped drawing when the motion ended,
    // without asking refining(), would keep the blurred picture on screen.
    EXPECT_TRUE(target.compositor().refining()) << "the host must draw once more";

    // Its scale held for a frame: the leaf is drawn crisp even if other things still move.
    target.draw(root, render::Compositor::Motion::Animating);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 1);
    EXPECT_EQ(target.compositor().lastFrame().stretched, 0);
    EXPECT_FALSE(target.compositor().refining());
    target.draw(root);
    // The exact texture made while still animating is the one a settled frame wants, so ending the
    // motion costs nothing.
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);
}

TEST(Compositor, SettledFramesRefineWithinTheirBudgetAndSayWhenMoreIsLeft)
{
    engine::Node root;
    // One scale on the group changes the scale of six leaves at once, which leaves six textures to
    // refine.
    auto& group = root.add<engine::Node>();
    for (int i = 0; i < 6; ++i)
        group.add<engine::Shape>(engine::PictureBuilder().fillEllipse(10 + i * 8, 30, 6, 20, Rgba { 0, 0, 0, 255 }).build());
    Target target(64, 64);
    auto& compositor = target.compositor();
    target.draw(root);
    group.setScale(1.1);
    target.draw(root, render::Compositor::Motion::Animating);
    ASSERT_EQ(compositor.lastFrame().stretched, 6);

    // Even with no time to spend, a settled frame refines one leaf. Without that minimum,
    // refining() would stay true and a host that waits for it would draw forever.
    compositor.setRefineBudget(0);
    target.draw(root);
    EXPECT_EQ(compositor.lastFrame().rasterised, 1);
    EXPECT_TRUE(compositor.refining());
    // Counts the draw just made. The limit of 20 ends the loop if refining never finishes, so the
    // test fails rather than hangs.
    int frames = 1;
    while (compositor.refining() && frames < 20) {
        target.draw(root);
        ++frames;
    }
    // Six leaves at one a frame, the first frame included.
    EXPECT_EQ(frames, 6);
    target.draw(root);
    EXPECT_EQ(compositor.lastFrame().rasterised, 0);
}

// A software renderer on a surface of its own, with a compositor of a small base budget.
struct Surface {
    // The members are initialised in the order they are declared, and the renderer needs the
    // surface and the compositor the renderer, so that order must be kept.
    Surface(int w, int h, std::size_t baseBudget)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))
        , renderer(SDL_CreateSoftwareRenderer(surface))
        , compositor(std::make_unique<render::Compositor>(renderer, baseBudget))
        , width(w)
        , height(h)
    {
        // Hands over the surface's pixels, so that the compositor may copy textures onto it
        // itself, as Target does for its Software kind.
        compositor->setSoftwareSurface(surface);
    }
    ~Surface()
    {
        // Taken down in reverse: the compositor goes while its renderer still exists, and the
        // surface last because the renderer draws into it.
        compositor.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(const engine::Node& root, render::Compositor::Motion motion = render::Compositor::Motion::Settled)
    {
        // Neither clears the surface nor reads it back; the tests using this type look at counters
        // and texture sizes, not pixels.
        compositor->render(root, {}, { 0, 0, width, height }, motion);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<render::Compositor> compositor;
    int width;
    int height;
};

TEST(Compositor, TextureBudgetFollowsTheTargetsPixels)
{
    constexpr std::size_t base = 1u << 20;
    engine::Node root;
    root.add<engine::Shape>(square(0, 0, 8, 8, { 255, 0, 0, 255 }));
    std::size_t budgets[2] {};
    const int sizes[2][2] { { 100, 150 }, { 400, 600 } };
    for (int i = 0; i < 2; ++i) {
        Surface target(sizes[i][0], sizes[i][1], base);
        target.draw(root);
        // Read after a draw, since the budget depends on the size of the target drawn to.
        budgets[i] = target.compositor->textures().budget();
        // For the small target a frame is 100 * 150 * 4 = 60,000 bytes, so the budget must exceed
        // 1,048,576 + 60,000.
        EXPECT_GT(budgets[i], base + std::size_t(sizes[i][0] * sizes[i][1] * 4)) << "more than a frame's worth above the base";
    }
    // Sixteen times the pixels, sixteen times the budget above the base.
    EXPECT_EQ(budgets[1] - base, 16 * (budgets[0] - base));
}

// A view whose textures alone are several times the budget (a large window zoomed in),
// with leaves covered in it: settling makes each leaf's texture once, and once settled
// its frames rasterise nothing, take nothing in and ask for no more frames, with rasters on the app thread or on a worker; going idle
// keeps the view's textures.
TEST(Compositor, ASettledViewOverTheBudgetRasterisesNothingMore)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 150">)";
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back("d" + std::to_string(i));
        // The circles reach from x 2 to 38 and y 17 to 23, wholly under the opaque panel added
        // next, so they are the covered leaves.
        svg += "<g id=\"" + ids.back() + "\"><circle cx=\"" + std::to_string(5 + 10 * i) + "\" cy=\"20\" r=\"3\" fill=\"#00c000\"/></g>";
    }
    ids.push_back("panel");
    svg += R"(<g id="panel"><rect x="0" y="0" width="50" height="75" fill="#f0f0f0"/></g>)";
    for (int i = 0; i < 10; ++i) {
        ids.push_back("e" + std::to_string(i));
        // Each ellipse nearly fills the view box. At scale 4 it measures 384 x 584 pixels, close
        // to 900 kB, so ten of them far exceed the budget. Being translucent, they do not cover
        // one another.
        svg += "<g id=\"" + ids.back() + "\"><ellipse cx=\"" + std::to_string(48 + i) + "\" cy=\"75\" rx=\"48\" ry=\"73\" fill=\"#3060c0\" fill-opacity=\"0.3\"/></g>";
    }
    svg += "</svg>";
    std::string error;
    auto document = render::SvgDocument::fromData(svg, error);
    ASSERT_TRUE(document) << error;

    // The same limits hold for both ways of making rasters; the worker differs in that its results
    // arrive in a later frame.
    for (bool worker : { false, true }) {
        SCOPED_TRACE(worker ? "worker" : "app thread");
        Surface target(400, 600, 1u << 20);
        auto& compositor = *target.compositor;
        if (worker)
            compositor.setRasterWorker(std::make_shared<render::RasterWorker>(1));
        engine::Node root;
        auto& figure = root.add<engine::Node>();
        for (const auto& id : ids)
            figure.add<engine::Shape>(std::make_shared<render::SvgPicture>(document, id));
        figure.setScale(2);
        target.draw(root);
        // Passing scales leave textures in the cache that the settled view has no use for, which
        // adds pressure on the budget.
        for (double s : { 2.5, 3.0, 3.5 }) {
            figure.setScale(s);
            target.draw(root, render::Compositor::Motion::Animating);
        }
        // The 100 x 150 view box now fills the 400 x 600 target exactly.
        figure.setScale(4);
        target.draw(root);
        // Each leaf's texture at the view's scale is made once, on either thread.
        int made = compositor.lastFrame().rasterised + compositor.lastFrame().landed;
        int frames = 0;
        while (compositor.refining() && frames < 100) {
            // Gives the worker time to finish, so that the hundred frames are not used up while a
            // raster is still under way.
            compositor.awaitRasters(std::chrono::seconds(5));
            target.draw(root);
            ++frames;
            made += compositor.lastFrame().rasterised + compositor.lastFrame().landed;
        }
        ASSERT_FALSE(compositor.refining()) << "still refining after " << frames << " frames";
        // At most fifteen, one for each id. More would mean that textures had been dropped to meet
        // the budget and made again.
        EXPECT_LE(made, int(ids.size()));
        // Confirms the setting of the test: without an excess over the budget, the frames below
        // would prove nothing about eviction.
        EXPECT_GT(compositor.textures().bytes(), 2 * compositor.textures().budget());
        // Measured after trimming, so that what trimming may drop is gone before the count that
        // must then hold still.
        compositor.trim();
        const std::size_t kept = compositor.textures().bytes();
        // Repeated, because dropping and remaking textures in turn could leave a single frame
        // looking idle.
        for (int i = 0; i < 3; ++i) {
            target.draw(root);
            EXPECT_EQ(compositor.lastFrame().rasterised, 0);
            EXPECT_EQ(compositor.lastFrame().requested, 0);
            EXPECT_EQ(compositor.lastFrame().landed, 0);
            EXPECT_EQ(compositor.lastFrame().stretched, 0);
            EXPECT_FALSE(compositor.refining());
        }
        EXPECT_EQ(compositor.textures().bytes(), kept);
    }
}

// With coloured copies, a colour leaf drawn as it is keeps its pixels once (in its
// texture), and fading it afterwards colours those same pixels; SDL copying every texture
// itself too.
TEST(Compositor, ALeafDrawnAsItIsKeepsItsPixelsOnceAndStillFades)
{
    for (auto kind : { Target::Kind::Software, Target::Kind::SdlCopies }) {
        SCOPED_TRACE(kind == Target::Kind::Software ? "own copies" : "every copy by SDL");
        engine::Node root;
        root.add<engine::Shape>(square(0, 0, 32, 32, { 250, 250, 250, 255 }));
        auto& leaf = root.add<engine::Shape>(square(4, 4, 20, 16, { 200, 40, 40, 255 }));
        Target target(32, 32, kind);
        target.draw(root);
        const auto& textures = target.compositor().textures();
        // The byte counts below hold for coloured copies alone, so another modulation ends the
        // test here.
        ASSERT_EQ(textures.modulation(), render::TextureCache::Modulation::Copies);
        // Two leaves of 32 x 32 and 20 x 16 with their margin pixel, 4 bytes each.
        EXPECT_EQ(textures.bytes(), std::size_t(34 * 34 + 22 * 18) * 4);
        // Fading must work from the pixels already held: the next frame may not rasterise, yet has
        // to match the reference.
        leaf.setAlpha(0.5);
        target.draw(root);
        EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);
        render::Image reference = render::renderToImage(root, 32, 32, {});
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                expectSame(target.pixel(x, y), over(reference.pixel(x, y), kBackground), x, y, 3);
        }
        // Worked out by over(): red (200 * 128 + 250 * 127 + 127) / 255 = 225, green and blue 145.
        expectSame(target.pixel(10, 10), over({ 200, 40, 40, 128 }, { 250, 250, 250, 255 }), 10, 10, 3);
    }
}

TEST(Compositor, StageFillsMarginsAndDrawsTextInsideTheDesignArea)
{
    render::installDefaultBackend();
    engine::Stage stage(64, 32);
    // The 64 x 32 design area fits the viewport at scale 1 and sits in the middle, leaving 16 rows
    // of margin above and below.
    stage.setViewport(64, 64);
    stage.add<engine::Shape>(square(0, 0, 64, 32, { 255, 255, 255, 255 }));
    engine::TextStyle style;
    style.size = 20;
    stage.add<engine::TextField>("label", "HH", style).setPosition(4, 4);
    Target target(64, 64);
    target.compositor().setMarginColour({ 10, 10, 10, 255 });
    target.drawStage(stage);

    // Rows 4 and 60 lie in the two margins. The tolerance is 0 because a plain fill involves no
    // blending or edges.
    expectSame(target.pixel(32, 4), { 10, 10, 10, 255 }, 32, 4, 0);
    expectSame(target.pixel(32, 60), { 10, 10, 10, 255 }, 32, 60, 0);
    render::Image reference = render::renderToImage(stage, 64, 32, {});
    int dark = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Row y of the design area lies 16 rows further down on the target, below the upper
            // margin.
            Rgba shown = target.pixel(x, y + 16);
            expectSame(shown, over(reference.pixel(x, y), { 10, 10, 10, 255 }), x, y, 4);
            // The page is white and the dark margins are outside the loop, so a dark pixel here
            // comes from the text.
            dark += shown.r < 100;
        }
    }
    // Without this, a target and a reference that both lacked the text would agree and pass.
    EXPECT_GT(dark, 20);
}

TEST(Compositor, ContentTooTallForATextureIsRasterisedWhereItShows)
{
    render::installDefaultBackend();
    engine::Node root;
    auto& window = root.add<engine::Node>();
    window.setClipRect(engine::Rect { 0, 0, 64, 48 });
    engine::TextStyle style;
    style.size = 16;
    style.wrap = true;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "W" + std::to_string(i) + "\n";
    auto& field = window.add<engine::TextField>("long", text, style);
    // The width is fixed at 64 and the height follows the text, as the check after it shows.
    field.setBox(64, 0);
    ASSERT_GT(field.height(), 40000);
    // Scrolled deep into the text.
    field.setY(-30000);

    Target target(64, 48);
    target.draw(root);
    const auto& textures = target.compositor().textures();
    // The whole field would take at least 64 * 40000 * 4 = 10,240,000 bytes, above the 8,388,608
    // allowed, so this rules out a texture of all the text.
    EXPECT_LT(textures.bytes(), std::size_t(8u << 20));
    render::Image reference = render::renderToImage(root, 64, 48, {});
    int ink = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            expectSame(target.pixel(x, y), over(reference.pixel(x, y), kBackground), x, y, 24);
            ink += reference.pixel(x, y).a > 128;
        }
    }
    // Makes sure the window shows text, since two empty pictures would match as well.
    EXPECT_GT(ink, 40);

    // A small scroll stays within the part already rasterised.
    field.setY(-30010);
    target.draw(root);
    EXPECT_EQ(target.compositor().lastFrame().rasterised, 0);
}

TEST(Compositor, KnowsWhenTheStageWouldDrawTheFrameItLastDrew)
{
    engine::Stage stage(8, 8);
    stage.setViewport(8, 8);
    auto& leaf = stage.add<engine::Shape>(square(0, 0, 4, 4, { 255, 0, 0, 255 }));
    // Frame 1 is left without a child, so going to frame 2 makes a leaf appear where there was
    // none.
    auto& clip = stage.add<engine::Clip>("frames", 2);
    clip.addFrameChild(std::make_unique<engine::Shape>(square(4, 4, 4, 4, { 0, 0, 255, 255 })), 2);
    Target target(8, 8);
    auto& compositor = target.compositor();
    // Before the first draw there is no frame to compare with, so the answer must be no.
    EXPECT_FALSE(compositor.upToDate(stage));
    target.drawStage(stage);
    EXPECT_TRUE(compositor.upToDate(stage));

    // Applied in this order to one stage, so the effects add up. Hiding the leaf comes last
    // because a hidden leaf could not show the other changes.
    const std::function<void()> changes[] = {
        [&] { leaf.setTint(0x00FF00); },
        [&] { leaf.setX(1); },
        [&] { leaf.setAlpha(0.5); },
        [&] { clip.gotoAndStop(2); },
        [&] { leaf.setVisible(false); },
    };
    for (const auto& change : changes) {
        change();
        // Asked before drawing, as the draw makes the new state the last one drawn and the answer
        // turns to yes.
        EXPECT_FALSE(compositor.upToDate(stage));
        target.drawStage(stage);
        EXPECT_TRUE(compositor.upToDate(stage));
    }
    // Moving something outside the design area changes nothing drawn.
    stage.add<engine::Shape>(square(0, 0, 2, 2, { 0, 0, 0, 255 })).setX(100);
    // The tree has gained a node, yet the answer stays yes: what counts is what would be drawn,
    // not whether the tree was touched.
    EXPECT_TRUE(compositor.upToDate(stage));
}

namespace {

// How far the target strays from the offscreen rendering of the same tree: the worst
// channel difference and the mean one.
struct Difference {
    int worst { 0 };
    // Holds the running sum while the pixels are visited and becomes a mean at the end.
    double mean { 0 };
};

// Call it after Target::draw with the same tree. It reads the pixels of the last draw and lays the
// reference over kBackground, which drawStage does not fill in.
Difference differenceFromReference(Target& target, const engine::Node& root, int w, int h)
{
    render::Image reference = render::renderToImage(root, w, h, {});
    Difference d;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba a = target.pixel(x, y), b = over(reference.pixel(x, y), kBackground);
            for (int k : { std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b) }) {
                d.worst = std::max(d.worst, k);
                d.mean += k;
            }
        }
    }
    // Three channels for each pixel. The mean forgives a few blurred edge pixels that would
    // dominate the worst value.
    d.mean /= 3.0 * w * h;
    return d;
}

}

TEST(Compositor, LeavesWhollyUnderAnOpaqueLeafDrawnLaterAreLeftOut)
{
    constexpr Rgba kRed { 220, 30, 30, 255 }, kBlue { 20, 40, 200, 255 };
    struct Case {
        const char* what;
        std::function<void(engine::Node&)> build;
        // How many leaves the frame must report as left out.
        int covered;
    };
    // Spans 8 to 24 both ways. The smaller cover in the cases spans 10 to 22, which leaves a rim
    // of two pixels showing.
    auto leaf = [&](engine::Node& root) { root.add<engine::Shape>(square(8, 8, 16, 16, kRed)); };
    const Case cases[] = {
        { "an opaque cover", [&](engine::Node& r) { leaf(r), r.add<engine::Shape>(square(0, 0, 48, 48, kBlue)); }, 1 },
        { "an opaque cover, tinted", [&](engine::Node& r) { leaf(r), r.add<engine::Shape>(square(0, 0, 48, 48, kBlue)).setTint(0x00FF00); }, 1 },
        { "an opaque cover, mirrored and stretched",
            [&](engine::Node& r) {
                leaf(r);
                auto& cover = r.add<engine::Shape>(square(0, 0, 24, 48, kBlue));
                // Scaled by -2, the 24 wide cover runs from -48 to 0; moving it by 48 brings it
                // over the whole target. The covered area must come out right for negative scales
                // too.
                cover.setScaleX(-2), cover.setX(48);
            },
            1 },
        { "the cover at half alpha", [&](engine::Node& r) { leaf(r), r.add<engine::Shape>(square(0, 0, 48, 48, kBlue)).setAlpha(0.5); }, 0 },
        { "a cover of translucent paint", [&](engine::Node& r) { leaf(r), r.add<engine::Shape>(square(0, 0, 48, 48, { 20, 40, 200, 200 })); }, 0 },
        { "a smaller cover", [&](engine::Node& r) { leaf(r), r.add<engine::Shape>(square(10, 10, 12, 12, kBlue)); }, 0 },
        { "a cover clipped short of the leaf",
            [&](engine::Node& r) {
                leaf(r);
                auto& window = r.add<engine::Node>();
                // The cover is cut at row 16 while the leaf goes on to row 24, so its clipped
                // extent has to be used, not its own.
                window.setClipRect(engine::Rect { 0, 0, 48, 16 });
                window.add<engine::Shape>(square(0, 0, 48, 48, kBlue));
            },
            0 },
        { "a rounded cover with the leaf in its corner",
            [&](engine::Node& r) {
                // The corner's circle has its centre at (16, 16) and radius 16. Even the leaf's
                // inner corner (3, 3) is about 18.4 away, so the leaf shows although it lies
                // within the cover's bounding box.
                r.add<engine::Shape>(square(0, 0, 3, 3, kRed));
                r.add<engine::Shape>(engine::PictureBuilder().fillRoundedRect(0, 0, 48, 48, 16, kBlue).build());
            },
            0 },
        { "an opaque leaf drawn before", [&](engine::Node& r) { r.add<engine::Shape>(square(0, 0, 48, 48, kBlue)), leaf(r); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node root;
        c.build(root);
        Target target(48, 48);
        target.draw(root);
        EXPECT_EQ(target.compositor().lastFrame().covered, c.covered);
        // The count shows that a leaf was left out, the pixels that leaving it out made no
        // difference.
        EXPECT_LE(differenceFromReference(target, root, 48, 48).worst, 3);
    }
}

TEST(Compositor, CoveredLeavesAreReadyWhenUncoveredAndPicturesOfNothingAreNotDrawn)
{
    engine::Node root;
    // Fully transparent paint draws nothing, so this leaf is missing from the count of two below.
    root.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 48, 48, Rgba { 0, 0, 0, 0 }).build());
    root.add<engine::Shape>(engine::PictureBuilder().fillEllipse(20, 20, 12, 12, Rgba { 220, 30, 30, 255 }).build());
    auto& cover = root.add<engine::Shape>(square(0, 0, 48, 48, { 20, 40, 200, 255 }));
    Target target(48, 48);
    auto& compositor = target.compositor();
    target.draw(root);
    EXPECT_EQ(compositor.lastFrame().leaves, 2);
    EXPECT_EQ(compositor.lastFrame().covered, 1);
    // The covered ellipse gets its texture in these follow-up frames. They are limited to five so
    // that a compositor which never settles fails the check after them.
    for (int frames = 0; compositor.refining() && frames < 5; ++frames)
        target.draw(root);
    EXPECT_FALSE(compositor.refining());

    cover.setVisible(false);
    target.draw(root);
    // The ellipse appears without a raster, because its texture was made while it was still
    // hidden.
    EXPECT_EQ(compositor.lastFrame().rasterised, 0);
    EXPECT_LE(differenceFromReference(target, root, 48, 48).worst, 3);
}

TEST(Compositor, SettledFramesRasteriseTheScaleShownNotOneAHairOff)
{
    engine::Node root;
    auto& leaf = root.add<engine::Shape>(engine::PictureBuilder().fillEllipse(20, 20, 18, 18, Rgba { 200, 30, 30, 255 }).build());
    Target target(128, 128);
    auto& compositor = target.compositor();
    target.draw(root);
    // The slow end of a zoom: the scale holds for a frame and its texture is made.
    leaf.setScale(2.93);
    // The first draw sees a new scale and may stretch; the second finds it unchanged and makes the
    // texture for 2.93.
    target.draw(root, render::Compositor::Motion::Animating);
    target.draw(root, render::Compositor::Motion::Animating);
    ASSERT_EQ(compositor.lastFrame().rasterised, 1);

    // Settled a hair further on, within the same step of scales.
    leaf.setScale(2.9315);
    target.draw(root);
    // The ellipse's far edge moves from 111.34 to about 111.40, but a settled frame must still
    // make its own texture instead of stretching the near one.
    EXPECT_EQ(compositor.lastFrame().rasterised, 1);
    EXPECT_EQ(compositor.lastFrame().stretched, 0);
    EXPECT_FALSE(compositor.refining());
    target.draw(root);
    EXPECT_EQ(compositor.lastFrame().rasterised, 0);
    EXPECT_LE(differenceFromReference(target, root, 128, 128).worst, 3);
}

TEST(Compositor, StretchedMirroredLeavesCutByAClipLandInPlace)
{
    engine::Node root;
    auto& window = root.add<engine::Node>();
    // Leaves x 6 to 46 and y 4 to 40 visible.
    window.setClipRect(engine::Rect { 6, 4, 40, 36 });
    auto& leaf = window.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 16, 24, Rgba { 220, 30, 30, 255 }).fillRect(16, 0, 16, 24, Rgba { 20, 40, 200, 255 }).build());
    Target target(48, 48);
    target.draw(root);
    leaf.setScaleX(-1.5);
    leaf.setScaleY(1.5);
    // Mirrored and scaled by 1.5 from x 52, red covers 28 to 52 and blue 4 to 28, with rows -4 to
    // 32. The clip therefore cuts the leaf at the left, the right and the top.
    leaf.setPosition(52, -4);
    // Animating has to come first, while the cache holds just the texture of scale 1 to stretch;
    // the settled frame then makes the exact one.
    for (auto motion : { render::Compositor::Motion::Animating, render::Compositor::Motion::Settled }) {
        target.draw(root, motion);
        SCOPED_TRACE(motion == render::Compositor::Motion::Animating ? "stretched" : "settled");
        Difference d = differenceFromReference(target, root, 48, 48);
        // The mean is used because stretching blurs the seam between the colours and the outer
        // edge, where single pixels may differ widely.
        EXPECT_LT(d.mean, 3);
        // Mirrored, the blue half lies to the left; the clip cuts both halves, which reach
        // right up to its edges.
        expectSame(target.pixel(6, 20), { 20, 40, 200, 255 }, 6, 20, 3);
        // Column 45 is the last inside the clip and 46 the first outside. Together with 5 and 6 on
        // the left, a shift by one pixel at either side is caught.
        expectSame(target.pixel(45, 20), { 220, 30, 30, 255 }, 45, 20, 3);
        expectSame(target.pixel(5, 20), kBackground, 5, 20, 0);
        expectSame(target.pixel(46, 20), kBackground, 46, 20, 0);
        // The leaf reaches up to row -4, so the clip alone keeps the backdrop at row 2.
        expectSame(target.pixel(20, 2), kBackground, 20, 2, 0);
    }
}

namespace {

// A backdrop and, on it, a group that moves as one: a square, a tinted ellipse and a
// translucent bar.
struct MovingGroup {
    MovingGroup()
    {
        // Stands outside the group, so it adds to the frame's leaves but not to the flattened
        // ones.
        root.add<engine::Shape>(square(0, 0, 128, 128, { 240, 230, 200, 255 }));
        group = &root.add<engine::Node>();
        // Lets the compositor draw the group's three leaves from a single picture while it moves.
        group->setMovesAsOne(true);
        group->add<engine::Shape>(square(8, 8, 20, 20, { 220, 30, 30, 255 }));
        group->add<engine::Shape>(engine::PictureBuilder().fillEllipse(38, 22, 12, 10, Rgba { 255, 255, 255, 255 }).build()).setTint(0x2040C0);
        group->add<engine::Shape>(square(12, 34, 30, 8, { 0, 0, 0, 160 }));
    }
    engine::Node root;
    // Points into the tree owned by root and is valid as long as the scene is.
    engine::Node* group { nullptr };
};

}

TEST(Compositor, AGroupMovingAsOneIsDrawnFromOnePictureAndSettlesLeafByLeaf)
{
    for (const auto& c : kRendererSetUps) {
        SCOPED_TRACE(c.what);
        MovingGroup scene;
        Target target(128, 128, c.kind, c.modulation);
        if (!target.ready()) {
            ASSERT_EQ(c.kind, Target::Kind::Gpu) << SDL_GetError();
            continue;
        }
        auto& compositor = target.compositor();
        // Standing, it is drawn leaf by leaf, and in the frame after it first shows its
        // picture is made for the motion to come.
        target.draw(scene.root);
        // The leaves are done, but the group's own picture is still to be made, so another frame
        // is asked for.
        EXPECT_TRUE(compositor.refining());
        target.draw(scene.root);
        // The picture is composed in this frame but not used: a standing group goes on being drawn
        // leaf by leaf.
        EXPECT_EQ(compositor.lastFrame().flattened, 0);
        EXPECT_EQ(compositor.lastFrame().composed, 1);
        EXPECT_FALSE(compositor.refining());

        for (double s : { 1.1, 1.3, 1.6, 2.1 }) {
            SCOPED_TRACE(s);
            // On whole pixels, where settled leaves land just as the reference draws them.
            scene.group->setScale(s);
            // At 1.3, for instance, the group moves by -round(1.8) = -2 and -round(1.2) = -1.
            scene.group->setPosition(-std::round(6 * (s - 1)), -std::round(4 * (s - 1)));
            target.draw(scene.root, render::Compositor::Motion::Animating);
            const auto& frame = compositor.lastFrame();
            // Three leaves come from the group's picture; the backdrop makes the fourth leaf of
            // the frame.
            EXPECT_EQ(frame.flattened, 3);
            EXPECT_EQ(frame.leaves, 4);
            // The picture made while the group stood serves each of these scales, so moving costs
            // neither composing nor rasterising.
            EXPECT_EQ(frame.composed, 0);
            EXPECT_EQ(frame.rasterised, 0);
            EXPECT_TRUE(compositor.refining());
            EXPECT_LT(differenceFromReference(target, scene.root, 128, 128).mean, 4);
            // Inside the shapes, away from their blurred edges.
            int x = int(std::lround(scene.group->x() + 14 * s)), y = int(std::lround(scene.group->y() + 14 * s));
            expectSame(target.pixel(x, y), { 220, 30, 30, 255 }, x, y, 4);
        }

        target.draw(scene.root);
        // Once the motion ends the stretched picture is given up at once, and the leaves refine in
        // the frames that follow.
        EXPECT_EQ(compositor.lastFrame().flattened, 0);
        for (int frames = 0; compositor.refining() && frames < 5; ++frames)
            target.draw(scene.root);
        EXPECT_FALSE(compositor.refining());
        EXPECT_LE(differenceFromReference(target, scene.root, 128, 128).worst, 3);
    }
}

TEST(Compositor, ChangesInsideAMovingGroupShowInTheFrameTheyAreMadeIn)
{
    struct Case {
        const char* what;
        std::function<void(MovingGroup&)> change;
        // A pixel that the change alters.
        int x, y;
        // Whether the changed group can still be drawn from one picture; a clip inside it rules
        // that out.
        bool flattened;
    };
    // Probes are target pixels at scale 1.25. The added leaf, 40 to 50 across and 44 to 54 down,
    // lands on 50 to 62.5 and 55 to 67.5, which holds (54, 60). The moved square goes from 10 to
    // 35 across to 35 to 60, which uncovers (12, 12).
    const Case cases[] = {
        { "a leaf retinted", [](MovingGroup& m) { m.group->childAt(1)->setTint(0xE0A000); }, 46, 28, true },
        { "a leaf moved", [](MovingGroup& m) { m.group->childAt(0)->setX(20); }, 12, 12, true },
        { "a leaf hidden", [](MovingGroup& m) { m.group->childAt(0)->setVisible(false); }, 18, 18, true },
        { "a leaf faded", [](MovingGroup& m) { m.group->childAt(0)->setAlpha(0.3); }, 18, 18, true },
        { "a leaf added", [](MovingGroup& m) { m.group->add<engine::Shape>(square(40, 44, 10, 10, { 0, 160, 60, 255 })); }, 54, 60, true },
        { "a clip added inside: drawn leaf by leaf",
            [](MovingGroup& m) {
                auto& window = m.group->add<engine::Node>();
                window.setClipRect(engine::Rect { 40, 44, 5, 10 });
                window.add<engine::Shape>(square(40, 44, 10, 10, { 0, 160, 60, 255 }));
            },
            51, 60, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MovingGroup scene;
        Target target(64, 64);
        auto& compositor = target.compositor();
        target.draw(scene.root);
        scene.group->setScale(1.2);
        target.draw(scene.root, render::Compositor::Motion::Animating);
        // The group must already be drawn from its picture, or an outdated picture could not show
        // up in the next frame.
        ASSERT_EQ(compositor.lastFrame().flattened, 3);
        render::Image before = render::renderToImage(scene.root, 64, 64, {});

        c.change(scene);
        scene.group->setScale(1.25);
        // A single frame follows the change, so a group picture renewed one frame late would fail
        // here.
        target.draw(scene.root, render::Compositor::Motion::Animating);
        EXPECT_EQ(compositor.lastFrame().flattened > 0, c.flattened);
        EXPECT_LT(differenceFromReference(target, scene.root, 64, 64).mean, 4);
        render::Image after = render::renderToImage(scene.root, 64, 64, {});
        Rgba was = over(before.pixel(c.x, c.y), kBackground), now = over(after.pixel(c.x, c.y), kBackground);
        // The two references are compared with each other first. A probe that hardly changes would
        // let a stale picture pass.
        ASSERT_GT(std::abs(was.r - now.r) + std::abs(was.g - now.g) + std::abs(was.b - now.b), 60) << "the probe must see the change";
        expectSame(target.pixel(c.x, c.y), now, c.x, c.y, 6);
    }
}

// With coloured copies, a leaf's entry keeps what later copies are made from: a tinted
// leaf its alpha alone (its colour is white), an untinted one its pixels. Each then has
// one drawable texture of full pixels, so the tinted one costs 5 bytes a pixel to 8.
TEST(Compositor, TintedLeavesKeepTheirAlphaAloneForColouredCopies)
{
    // Draws one leaf with a fresh target and gives the bytes its cache holds, so the three kinds
    // of entry can be compared by their ratios.
    auto bytesOf = [](bool tinted, Target::Kind kind) {
        engine::Node root;
        auto& leaf = root.add<engine::Shape>(square(4, 4, 24, 24, { 0, 0, 255, 200 }));
        if (tinted)
            leaf.setTint(0x336699);
        Target target(32, 32, kind);
        target.draw(root);
        EXPECT_EQ(target.compositor().textures().modulation(), render::TextureCache::Modulation::Copies);
        EXPECT_EQ(target.compositor().textures().size(), 1u);
        return target.compositor().textures().bytes();
    };
    // Untinted: the pixels, once, in their texture. Tinted: the alpha alone, and for SDL to
    // copy, a coloured copy; the compositor's own copies colour the alpha as they go.
    const std::size_t untinted = bytesOf(false, Target::Kind::Software);
    // With zero bytes throughout, the equations below would hold and prove nothing.
    ASSERT_GT(untinted, 0u);
    EXPECT_EQ(bytesOf(false, Target::Kind::SdlCopies), untinted);
    // With its margin pixel the leaf is 26 x 26 = 676 pixels: 2704 bytes untinted, 676 of alpha
    // plus a copy of 2704 = 3380 here, and 676 for the compositor's own copies. Multiplying keeps
    // the comparison in whole numbers.
    EXPECT_EQ(bytesOf(true, Target::Kind::SdlCopies) * 4, untinted * 5);
    EXPECT_EQ(bytesOf(true, Target::Kind::Software) * 4, untinted);
}

namespace {

// A small screen with one of each thing a settled frame may change: a tinted piece, a
// clip's frames (a variant), a panel that slides, a container that zooms, a text field.
struct DamageScene {
    // The stage owns the nodes made here, so the pointers are valid only while it lives. The
    // viewport equals the 96 x 64 stages that the tests pass in, which puts the scale at 1 without
    // margins.
    explicit DamageScene(engine::Stage& stage)
    {
        stage.setViewport(96, 64);
        stage.add<engine::Shape>(engine::PictureBuilder().fillRect(0, 0, 96, 64, engine::verticalGradient(0, 64, Rgba { 240, 230, 210, 255 }, Rgba { 90, 110, 160, 255 })).build());
        tinted = &stage.add<engine::Shape>(engine::PictureBuilder().fillEllipse(20, 20, 12, 9, Rgba { 255, 255, 255, 255 }).build());
        tinted->setTint(0xC4A27C);
        variant = &stage.add<engine::Clip>("variant", 2);
        // The frames have different extents: this one spans x 40 to 50, the next 39 to 55.
        // Switching must repair the area of both.
        variant->addFrameChild(std::make_unique<engine::Shape>(square(40, 6, 10, 14, { 200, 30, 30, 255 })), 1);
        variant->addFrameChild(std::make_unique<engine::Shape>(engine::PictureBuilder().fillEllipse(47, 12, 8, 8, Rgba { 30, 160, 60, 200 }).build()), 2);
        variant->gotoAndStop(1);
        panel = &stage.add<engine::Node>();
        panel->add<engine::Shape>(engine::PictureBuilder().fillRoundedRect(0, 0, 22, 16, 4, Rgba { 20, 20, 90, 230 }).build());
        // The panel spans x 64 to 86. Slid to 52 it spans 52 to 74, so it passes under the
        // translucent bar at 58 to 62.
        panel->setPosition(64, 4);
        figure = &stage.add<engine::Node>();
        figure->add<engine::Shape>(square(0, 0, 8, 8, { 250, 200, 0, 255 }));
        figure->add<engine::Shape>(engine::PictureBuilder().fillEllipse(6, 6, 3, 3, Rgba { 0, 0, 0, 160 }).build());
        figure->setPosition(70, 40);
        engine::TextStyle style;
        style.size = 12;
        text = &stage.add<engine::TextField>("name", "Ayla", style);
        text->setPosition(6, 40);
        // Overlaps the panel's slide and the text, so what lies beneath must come back.
        stage.add<engine::Shape>(square(58, 0, 4, 64, { 255, 255, 255, 120 }));
        // Mirrored both ways, over the tinted piece: drawn from a texture read backwards.
        auto& mirrored = stage.add<engine::Shape>(engine::PictureBuilder()
                .fillRect(0, 0, 9, 5, Rgba { 250, 120, 0, 140 })
                .fillRect(0, 5, 4, 4, Rgba { 0, 90, 255, 255 })
                .build());
        mirrored.setScaleX(-1);
        mirrored.setScaleY(-1);
        // Mirrored about its origin, the 9 x 9 picture covers x 21 to 30 and y 23 to 32, across
        // the lower right of the tinted ellipse.
        mirrored.setPosition(30, 32);
    }
    engine::Shape* tinted { nullptr };
    engine::Clip* variant { nullptr };
    engine::Node* panel { nullptr };
    engine::Node* figure { nullptr };
    engine::TextField* text { nullptr };
};

}

TEST(Compositor, DamageRectanglesGiveThePixelsOfAWholeFrame)
{
    render::installDefaultBackend();
    struct Case {
        const char* what;
        std::function<void(DamageScene&)> change;
    };
    const Case cases[] = {
        { "a tint", [](DamageScene& s) { s.tinted->setTint(0x9A5232); } },
        { "a variant", [](DamageScene& s) { s.variant->gotoAndStop(2); } },
        { "a slide step", [](DamageScene& s) { s.panel->setX(52); } },
        { "a zoom step", [](DamageScene& s) { s.figure->setScale(1.5); } },
        { "a text edit", [](DamageScene& s) { s.text->setText("Aylin"); } },
        { "a piece hidden", [](DamageScene& s) { s.tinted->setVisible(false); } },
    };
    const int w = 96, h = 64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Stage stage(w, h);
        DamageScene scene(stage);
        Target target(w, h);
        target.drawStage(stage);
        // The first draw is a whole frame; this second one meets an unchanged stage and must leave
        // the target's pixels alone.
        target.drawStage(stage);
        EXPECT_EQ(target.compositor().lastFrame().redrawnPixels, 0) << "nothing changed, nothing is drawn";
        c.change(scene);
        target.drawStage(stage);
        const auto& frame = target.compositor().lastFrame();
        EXPECT_GT(frame.damageRects, 0);
        EXPECT_GT(frame.redrawnPixels, 0);
        // Half the target is 3072 pixels. Redrawing the whole screen would give right pixels too,
        // so the count has to be limited.
        EXPECT_LT(frame.redrawnPixels, (long long)w * h / 2) << "only what changed is drawn";

        // The same screen drawn whole by a fresh compositor, by one that leaves every
        // copy to SDL (byte for byte the same), and by cairo offscreen.
        Target whole(w, h);
        whole.drawStage(stage);
        // A fresh compositor has no earlier frame to build on. No damage rectangles here means
        // that the frame was drawn whole.
        ASSERT_EQ(whole.compositor().lastFrame().damageRects, 0);
        Target bySdl(w, h, Target::Kind::SdlCopies);
        bySdl.drawStage(stage);
        // Compares the complete buffers, so the compositor's own copies must round just as SDL's
        // do.
        EXPECT_TRUE(bySdl.pixels() == target.pixels());
        render::Image reference = render::renderToImage(stage, w, h, {});
        // Counted over the frame and checked once, so that a bad repair gives one number instead
        // of a failure for each pixel.
        int differ = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                differ += !(target.pixel(x, y) == whole.pixel(x, y));
                // The gradient covers the stage with opaque paint, so the black beneath it does
                // not show.
                expectSame(target.pixel(x, y), over(reference.pixel(x, y), { 0, 0, 0, 255 }), x, y, 3);
            }
        }
        EXPECT_EQ(differ, 0);
    }
}

TEST(Compositor, WholeFramesWhenTheTargetMayHaveLostItsPixels)
{
    engine::Stage stage(96, 64);
    DamageScene scene(stage);
    Target target(96, 64);
    target.drawStage(stage);
    scene.tinted->setTint(0x112233);
    // The tint alone would lead to a small repair. After invalidate() the old pixels no longer
    // count, and the next frame must cover all 96 * 64 = 6144.
    target.compositor().invalidate();
    target.drawStage(stage);
    EXPECT_EQ(target.compositor().lastFrame().damageRects, 0);
    EXPECT_EQ(target.compositor().lastFrame().redrawnPixels, 96 * 64);
    // A GPU's back buffer is lost at each present: every frame is whole there.
    Target gpu(96, 64, Target::Kind::Gpu);
    // Comes after the software checks, so those have run even where no GPU renderer can be made.
    if (!gpu.ready())
        GTEST_SKIP() << "no GPU renderer here";
    gpu.drawStage(stage);
    // Gives the second frame a change that could be repaired in part, which must not happen on
    // this target.
    scene.tinted->setTint(0x445566);
    gpu.drawStage(stage);
    EXPECT_EQ(gpu.compositor().lastFrame().damageRects, 0);
}
