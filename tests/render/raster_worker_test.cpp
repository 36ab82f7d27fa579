#include "engine/Shape.h"
#include "render/Compositor.h"
#include "render/Offscreen.h"
#include "render/RasterWorker.h"
#include "render/RenderTarget.h"
#include "render/SvgDocument.h"
#include "render/SvgPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::render::testing;
using engine::Rgba;
using namespace std::chrono_literals;

namespace {

// A job that holds its worker thread until opened, so that what is submitted after it
// waits in the queue for as long as a test needs.
class Gate {
public:
    render::RasterWorker::Make job(std::function<void()> ran = {})
    {
        return [state = m_state, ran = std::move(ran)] {
            std::unique_lock lock(state->mutex);
            state->entered = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
            if (ran)
                ran();
            state->left = true;
            state->changed.notify_all();
            return render::TextureCache::Prepared {};
        };
    }
    void open()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    bool waitEntered() { return waitFor([&] { return m_state->entered; }); }
    bool waitLeft() { return waitFor([&] { return m_state->left; }); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool open { false };
        bool entered { false };
        bool left { false };
    };
    bool waitFor(const std::function<bool()>& done)
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, 5s, done);
    }
    // Shared with the job, which may outlive the test's worker.
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

// A job that notes its name when it runs.
render::RasterWorker::Make noting(std::vector<std::string>& log, std::mutex& mutex, std::string name)
{
    return [&log, &mutex, name] {
        std::lock_guard lock(mutex);
        log.push_back(name);
        return render::TextureCache::Prepared {};
    };
}

}

TEST(RasterWorker, ShownJobsRunFirstAndCancelledOnesNeverLand)
{
    render::RasterWorker worker(1);
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> ran;
    const std::uint64_t held = worker.submit(gate.job());
    ASSERT_TRUE(gate.waitEntered());
    const std::uint64_t ahead = worker.submit(noting(ran, mutex, "ahead"), render::RasterWorker::Priority::Ahead);
    const std::uint64_t shown = worker.submit(noting(ran, mutex, "shown"));
    const std::uint64_t dropped = worker.submit(noting(ran, mutex, "dropped"));
    worker.cancel(dropped);
    EXPECT_EQ(worker.outstanding(), 3);
    EXPECT_FALSE(worker.wait(20ms)) << "nothing is finished while the gate holds the thread";

    gate.open();
    while (worker.outstanding() > 0)
        ASSERT_TRUE(worker.wait(5s));
    std::vector<std::uint64_t> landed;
    for (auto& done : worker.collect())
        landed.push_back(done.ticket);
    EXPECT_EQ(landed, (std::vector<std::uint64_t> { held, shown, ahead }));
    EXPECT_EQ(ran, (std::vector<std::string> { "shown", "ahead" }));
    EXPECT_TRUE(worker.collect().empty());
}

TEST(RasterWorker, ARunningJobCancelledLeavesNoResult)
{
    render::RasterWorker worker(1);
    Gate gate;
    const std::uint64_t ticket = worker.submit(gate.job());
    ASSERT_TRUE(gate.waitEntered());
    worker.cancel(ticket);
    EXPECT_EQ(worker.outstanding(), 0);
    gate.open();
    ASSERT_TRUE(gate.waitLeft());
    // The thread takes the lock once more after the job returns.
    EXPECT_TRUE(worker.wait(5s));
    EXPECT_TRUE(worker.collect().empty());
}

TEST(RasterWorker, QuittingNeverWaitsForARunningRaster)
{
    Gate gate;
    bool queuedRan = false;
    auto worker = std::make_unique<render::RasterWorker>(1);
    worker->submit(gate.job());
    ASSERT_TRUE(gate.waitEntered());
    worker->submit([&queuedRan] {
        queuedRan = true;
        return render::TextureCache::Prepared {};
    });
    auto started = std::chrono::steady_clock::now();
    worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "the destructor returned while the job still ran";
    // The job finishes on its own thread afterwards; what was queued behind it never runs.
    gate.open();
    ASSERT_TRUE(gate.waitLeft());
    EXPECT_FALSE(queuedRan);
}

namespace {

// Two sub-layers of one frame each, drawn from pieces of the document: a disc with a
// rim, and a shape the test tints; and an opaque panel over a small dot.
const std::string kFigure = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
  <defs><linearGradient id="shade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f0c080"/><stop offset="1" stop-color="#a05020"/></linearGradient></defs>
  <g id="mcCor1"><g id="mcCor1-1"><circle cx="14" cy="18" r="9" fill="url(#shade)" stroke="#201008" stroke-width="1.3"/></g></g>
  <g id="mcCor2"><g id="mcCor2-1"><path d="M20 4 L29 9 L25 15 Z" fill="#ffffff"/></g></g>
  <g id="mcDot"><g id="mcDot-1"><circle cx="8" cy="8" r="2" fill="#0030c0"/></g></g>
  <g id="mcPanel"><g id="mcPanel-1"><rect x="0" y="0" width="16" height="16" fill="#306030"/></g></g>
</svg>)svg";

struct Figure {
    Figure()
    {
        std::string error;
        document = render::SvgDocument::fromData(kFigure, error);
        EXPECT_TRUE(document) << error;
        container = &root.add<engine::Node>();
        for (const char* id : { "mcCor1-1", "mcCor2-1", "mcDot-1", "mcPanel-1" })
            container->add<engine::Shape>(std::make_shared<render::SvgPicture>(document, id));
        container->childAt(1)->setTint(0x3070C0);
    }
    std::shared_ptr<const render::SvgDocument> document;
    engine::Node root;
    engine::Node* container { nullptr };
};

constexpr int kSide = 96;

// Shown at its own size, then the frames of a zoom to three times it: the moving frames
// stretch what there is and make coarse steps, the last one stands settled.
void zoomIn(Target& target, Figure& figure)
{
    figure.container->setScale(1);
    target.draw(figure.root);
    for (double s : { 1.5, 2.0, 2.5 }) {
        figure.container->setScale(s);
        target.draw(figure.root, render::Compositor::Motion::Animating);
    }
    figure.container->setScale(3);
    target.draw(figure.root);
}

// Settled frames until nothing is left to refine, each waiting for the worker first.
int settle(Target& target, Figure& figure)
{
    int frames = 0;
    while (target.compositor().refining() && frames < 50) {
        EXPECT_TRUE(target.compositor().awaitRasters(5s));
        target.draw(figure.root);
        ++frames;
    }
    EXPECT_FALSE(target.compositor().refining());
    return frames;
}

bool samePixels(const Target& a, const Target& b)
{
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return false;
        }
    }
    return true;
}

// How the target strays from the offscreen reference: the worst channel difference, and
// the share of pixels off by more than a stretched texture's blur at an edge gives.
struct Stray {
    int worst { 0 };
    double farOff { 0 };
};
Stray strayFromReference(const Target& target, const render::Image& reference)
{
    Stray out;
    int far = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            Rgba a = target.pixel(x, y), b = over(reference.pixel(x, y), kBackground);
            int d = std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b) });
            out.worst = std::max(out.worst, d);
            far += d > 40;
        }
    }
    out.farOff = double(far) / (kSide * kSide);
    return out;
}

}

TEST(RasterWorker, AZoomSettlesToThePixelsOfRasterisingOnTheAppThread)
{
    for (const auto& c : kRendererSetUps) {
        SCOPED_TRACE(c.what);
        Figure alone, beside;
        Target appThread(kSide, kSide, c.kind, c.modulation), withWorker(kSide, kSide, c.kind, c.modulation);
        if (!appThread.ready()) {
            ASSERT_EQ(c.kind, Target::Kind::Gpu) << SDL_GetError();
            std::printf("no GPU renderer here (%s); that case is skipped\n", SDL_GetError());
            continue;
        }
        auto worker = std::make_shared<render::RasterWorker>(1);
        withWorker.compositor().setRasterWorker(worker);
        auto& compositor = withWorker.compositor();

        // Leaves with nothing to show yet are rasterised in the frame, worker or not.
        withWorker.draw(beside.root);
        EXPECT_EQ(compositor.lastFrame().rasterised, 3);
        EXPECT_EQ(compositor.lastFrame().covered, 1);
        ASSERT_TRUE(compositor.awaitRasters(5s)) << "the covered dot's texture, made ahead";
        withWorker.draw(beside.root);

        // The settled frame while the worker is held: every leaf shown from the texture of
        // the zoom's last step, none rasterised and none missing.
        Gate gate;
        worker->submit(gate.job());
        zoomIn(withWorker, beside);
        EXPECT_EQ(compositor.lastFrame().rasterised, 0);
        EXPECT_EQ(compositor.lastFrame().stretched, 3);
        EXPECT_EQ(compositor.lastFrame().requested, 4) << "the three shown and the covered one";
        EXPECT_TRUE(compositor.refining());
        render::Image reference = render::renderToImage(beside.root, kSide, kSide, {});
        Stray pending = strayFromReference(withWorker, reference);
        EXPECT_LT(pending.farOff, 0.01) << "the stretched textures show every shape";
        EXPECT_GT(pending.worst, 3) << "not yet sharp at the edges";
        // What a hole would look like: the small tinted shape left out.
        beside.container->childAt(1)->setVisible(false);
        withWorker.draw(beside.root);
        EXPECT_GT(strayFromReference(withWorker, reference).farOff, 0.02);
        beside.container->childAt(1)->setVisible(true);

        gate.open();
        EXPECT_GE(settle(withWorker, beside), 1);
        EXPECT_EQ(compositor.lastFrame().rasterised, 0);
        EXPECT_EQ(compositor.lastFrame().stretched, 0);

        zoomIn(appThread, alone);
        settle(appThread, alone);
        EXPECT_TRUE(samePixels(withWorker, appThread));
        EXPECT_LE(strayFromReference(withWorker, reference).worst, 3);
    }
}

TEST(RasterWorker, WhatTheWorkerMakesIsDroppedOnceNoFrameAsksForIt)
{
    struct Case {
        const char* what;
        std::function<void(Target&, Figure&)> then;
    };
    const Case cases[] = {
        { "the zoom moves on",
            [](Target& t, Figure& f) {
                f.container->setScale(2.2);
                t.draw(f.root, render::Compositor::Motion::Animating);
            } },
        { "the figure is taken away",
            [](Target& t, Figure& f) {
                f.container->removeAllChildren();
                t.draw(f.root);
            } },
        { "the compositor goes", [](Target& t, Figure&) { t.dropCompositor(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Figure figure;
        Target target(kSide, kSide);
        auto worker = std::make_shared<render::RasterWorker>(1);
        target.compositor().setRasterWorker(worker);
        target.draw(figure.root);
        ASSERT_TRUE(target.compositor().awaitRasters(5s));
        Gate gate;
        worker->submit(gate.job());
        ASSERT_TRUE(gate.waitEntered());
        zoomIn(target, figure);
        ASSERT_EQ(worker->outstanding(), 5);
        c.then(target, figure);
        EXPECT_EQ(worker->outstanding(), 1) << "only the gate is left";
        gate.open();
        ASSERT_TRUE(gate.waitLeft());
    }
}
