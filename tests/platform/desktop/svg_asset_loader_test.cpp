/*
 * Drives SvgAssetLoader over small SVG files written to temporary folders and checks the clips,
 * log lines and delivery order that result. The generators place every frame at a position
 * computed from its number, so bounds and pixels tell which frame shows. Loads are only started by
 * load(); finishAll() then waits for them and runs their completions, so results are examined
 * after it. Most tests share a fixture with one folder, log and loader, while the timeout tests
 * build a loader with a single worker. Two inotify helpers observe from outside when files are
 * opened or read.
 */
#include "platform/PlatformTestSupport.h"

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "platform/FakeLog.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Offscreen.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace orv;

namespace {

// In the order the loaded item must hold them as children: the tests compare childAt(i) with entry
// i, so reordering this list changes what is expected.
const std::vector<std::string> kSubLayers { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

// Frame k of sub-layer i is a 4 x 4 square at (8(k-1), 8i): every frame of every
// sub-layer paints somewhere else. Frame counts per sub-layer, in file order.
std::string itemSvg(const std::vector<std::pair<std::string, int>>& layers, const std::string& extra = {})
{
    // The extra markup goes in ahead of the layers, directly under the root, so a test can add
    // foreign elements or a hand-written sub-layer there.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 960\" width=\"640\" height=\"960\">\n"
        + extra;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& [id, frames] = layers[i];
        svg += "<g id=\"" + id + "\">\n";
        // Frame numbers start at 1 and are part of the group id, as in mcCor2-3. That frame, with
        // i = 1 and k = 3, has its square at (16, 8).
        for (int k = 1; k <= frames; ++k)
            svg += "  <g id=\"" + id + "-" + std::to_string(k) + "\"><rect x=\"" + std::to_string(8 * (k - 1)) + "\" y=\"" + std::to_string(8 * i)
                + "\" width=\"4\" height=\"4\" fill=\"#ff0000\"/></g>\n";
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

// Gives every listed layer the same number of frames; leaving a name out of the list produces a
// file that lacks that sub-layer.
std::string itemSvg(int frames, const std::vector<std::string>& layers = kSubLayers, const std::string& extra = {})
{
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& id : layers)
        counts.emplace_back(id, frames);
    return itemSvg(counts, extra);
}

// Frame k is a circle of radius 4k about (32, 32), so its bounds are (32 - 4k, 32 - 4k, 8k, 8k):
// frame 1 gives (28, 28, 8, 8) and frame 4 gives (16, 16, 32, 32).
std::string thumbnailSvg(int frames)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    for (int k = 1; k <= frames; ++k)
        svg += "<g id=\"frame-" + std::to_string(k) + "\"><circle cx=\"32\" cy=\"32\" r=\"" + std::to_string(4 * k) + "\" fill=\"#00f\"/></g>";
    return svg + "</svg>";
}

// The members are declared in dependency order: the loader is built from the folder's path and the
// log, so it must come after both, and being last it is destroyed before either goes.
class SvgAssetLoaderTest : public ::testing::Test {
protected:
    // The path is given without the extension and without the itens/ prefix that the loads use:
    // write("m/x") is read back as itens/m/x.
    void write(const std::string& relative, const std::string& text)
    {
        std::filesystem::path file = std::filesystem::path(m_folder.path()) / (relative + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The completion captures locals by reference, so it must run before this returns; finishAll()
    // sees to that. The flag tells a delivered null, which is a valid result, from a completion
    // that never ran. Any other load still pending is finished by the same call.
    std::unique_ptr<engine::Node> loadNow(const std::string& path)
    {
        std::unique_ptr<engine::Node> out;
        bool called = false;
        m_loader.load(path, [&](std::unique_ptr<engine::Node> node) {
            out = std::move(node);
            called = true;
        });
        m_loader.finishAll();
        EXPECT_TRUE(called);
        return out;
    }
    // The child must exist, as the pointer is dereferenced directly; a child of another type makes
    // the reference cast throw std::bad_cast and fails the test.
    static engine::Clip& sub(engine::Node& item, const std::string& name) { return dynamic_cast<engine::Clip&>(*item.child(name)); }

    platform::test::TempFolder m_folder;
    platform::FakeLog m_log;
    platform::SvgAssetLoader m_loader { m_folder.path(), m_log };
};

}

TEST_F(SvgAssetLoaderTest, ItemAssetIsAClipOfSixSubLayersWithOneFramePerFrameGroupOnFrameOne)
{
    write("magoF/pele", itemSvg(3));
    auto item = loadNow("itens/magoF/pele");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "pele");
    ASSERT_EQ(item->childCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        auto& layer = dynamic_cast<engine::Clip&>(*item->childAt(i));
        EXPECT_EQ(layer.name(), kSubLayers[i]);
        EXPECT_EQ(layer.totalFrames(), 3);
        EXPECT_EQ(layer.currentFrame(), 1);
        EXPECT_FALSE(layer.playing());
        // All three frames are children at once, yet the bounds below cover a single square, so
        // hidden frames must not count towards them.
        ASSERT_EQ(layer.childCount(), 3u);
        // Only frame 1 shows, and its ink bounds are the square's.
        EXPECT_EQ(layer.localBounds(), (engine::Rect { 0, 8.0 * double(i), 4, 4 }));
        layer.gotoAndStop(3);
        // Frame 3 lies at x = 8 * (3 - 1) = 16, while y stays at the layer's own row.
        EXPECT_EQ(layer.localBounds(), (engine::Rect { 16, 8.0 * double(i), 4, 4 }));
    }
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, EveryLoadIsAFreshInstanceSharingOneParse)
{
    write("magoF/pele", itemSvg(2));
    std::vector<std::unique_ptr<engine::Node>> items;
    // Three loads are queued before any is finished and a fourth follows once the parse is done,
    // so the count of one parsed file covers both overlapping and later requests.
    for (int i = 0; i < 3; ++i)
        m_loader.load("itens/magoF/pele", [&](std::unique_ptr<engine::Node> n) { items.push_back(std::move(n)); });
    m_loader.finishAll();
    items.push_back(loadNow("itens/magoF/pele"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(m_loader.parsedFiles(), 1);

    auto& a = sub(*items[0], "mcCor2");
    auto& b = sub(*items[3], "mcCor2");
    // The frames of two instances point to the same picture, while frame, tint and scale belong to
    // each instance. The changes below are made to the first item and looked for in the last.
    EXPECT_EQ(dynamic_cast<engine::Shape&>(*a.childAt(0)).picture(), dynamic_cast<engine::Shape&>(*b.childAt(0)).picture());
    a.gotoAndStop(2);
    a.setTint(0x123456);
    items[0]->setScale(3);
    EXPECT_EQ(b.currentFrame(), 1);
    EXPECT_FALSE(b.hasTint());
    EXPECT_EQ(items[3]->scaleX(), 1);
}

TEST_F(SvgAssetLoaderTest, InstancesDrawTheirCurrentFrameOnlyAndTakeTints)
{
    write("m/x", itemSvg(2));
    auto item = loadNow("itens/m/x");
    ASSERT_TRUE(item);
    sub(*item, "mcCor1").gotoAndStop(2);
    sub(*item, "mcCor1").setTint(0x00FF00);
    // The sampled points are the middles of four squares. (2, 2) and (10, 2) are frames 1 and 2 of
    // mcCor1, now on frame 2 and tinted green; (2, 10) and (10, 10) are frames 1 and 2 of mcCor2,
    // still on frame 1 and in the file's red.
    render::Image image = render::renderToImage(*item, 32, 56, {});
    EXPECT_EQ(image.pixel(2, 2).a, 0) << "frame 1 of mcCor1 is hidden";
    EXPECT_EQ(image.pixel(10, 2), (engine::Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(image.pixel(2, 10), (engine::Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(image.pixel(10, 10).a, 0);
}

TEST_F(SvgAssetLoaderTest, ThumbnailAssetIsOneClipWithAFramePerGroup)
{
    write("magoF/pele_T", thumbnailSvg(4));
    auto thumb = loadNow("itens/magoF/pele_T");
    ASSERT_TRUE(thumb);
    auto& clip = dynamic_cast<engine::Clip&>(*thumb);
    EXPECT_EQ(clip.name(), "pele_T");
    EXPECT_EQ(clip.totalFrames(), 4);
    EXPECT_EQ(clip.currentFrame(), 1);
    // A thumbnail is itself the clip, with no sub-layers between it and its frames, so the bounds
    // are read from the loaded node directly.
    EXPECT_EQ(clip.localBounds(), (engine::Rect { 28, 28, 8, 8 }));
    clip.gotoAndStop(4);
    EXPECT_EQ(clip.localBounds(), (engine::Rect { 16, 16, 32, 32 }));
}

// A tile of a list: one frame's picture alone, on a clip that still counts every frame;
// a frame the file lacks draws nothing.
TEST_F(SvgAssetLoaderTest, AThumbnailFrameHoldsThatFramesPictureAlone)
{
    write("magoF/pele_T", thumbnailSvg(4));
    struct Case {
        int frame;
        std::size_t children;
        engine::Rect bounds;
    };
    // Frame 3 has radius 12, hence 32 - 12 = 20 and a side of 24. Frame 9 is past the four in the
    // file: a clip still arrives, but with no children and empty bounds.
    for (const Case& c : { Case { 1, 1, { 28, 28, 8, 8 } }, Case { 3, 1, { 20, 20, 24, 24 } }, Case { 4, 1, { 16, 16, 32, 32 } }, Case { 9, 0, {} } }) {
        SCOPED_TRACE(c.frame);
        std::unique_ptr<engine::Node> out;
        m_loader.loadFrame("itens/magoF/pele_T", c.frame, [&](std::unique_ptr<engine::Node> node) { out = std::move(node); });
        m_loader.finishAll();
        auto* clip = dynamic_cast<engine::Clip*>(out.get());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->totalFrames(), 4);
        // For frame 9 the current frame is held at the last one, 4, so it alone cannot tell a
        // caller that the frame was lacking; the absence of children does.
        EXPECT_EQ(clip->currentFrame(), std::min(c.frame, 4));
        EXPECT_EQ(clip->children().size(), c.children);
        EXPECT_EQ(clip->localBounds(), c.bounds);
    }
}

TEST_F(SvgAssetLoaderTest, CompletionsArriveInStartOrderWhateverFinishesFirst)
{
    // The first file takes far longer to parse than the others.
    std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    // Four hundred frame groups make this file slow next to the one-frame files queued after it,
    // which gives those every chance to be ready first.
    for (int k = 1; k <= 400; ++k)
        big += "<g id=\"frame-" + std::to_string(k) + "\"><path d=\"M0 0 L64 " + std::to_string(k % 64) + " L3 60 Z\"/></g>";
    write("big", big + "</svg>");
    write("small", thumbnailSvg(1));
    write("m/item", itemSvg(1));
    std::vector<std::string> order;
    for (const char* path : { "itens/big", "itens/small", "itens/missing", "itens/m/item", "itens/small" })
        m_loader.load(path, [&, path](std::unique_ptr<engine::Node>) { order.push_back(path); });
    // Nothing is delivered by load() itself, so work is still pending here even if some files are
    // already parsed.
    EXPECT_TRUE(m_loader.pending());
    // The count is of completions run, so the missing file, delivered as null, and the second
    // request for itens/small both count.
    EXPECT_EQ(m_loader.finishAll(), 5);
    EXPECT_EQ(order, (std::vector<std::string> { "itens/big", "itens/small", "itens/missing", "itens/m/item", "itens/small" }));
    EXPECT_FALSE(m_loader.pending());
}

TEST_F(SvgAssetLoaderTest, BadFilesDeliverNullAndLogOneLineEach)
{
    std::ofstream(m_folder / "huge.svg").close();
    // The closing svg tag is left off, so the XML is malformed although its frame group is
    // complete.
    write("broken", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"frame-1\"><rect width=\"3\" height=\"3\"/></g>");
    write("text", "this is not an svg at all");
    // Well-formed and drawable, but without a group named as a frame there is nothing to make a
    // clip from.
    write("plain", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"3\" height=\"3\"/></svg>");
    std::filesystem::create_directories(m_folder / "folder.svg");
    // Opened for reading, a FIFO without a writer or a terminal would block the worker
    // forever; they are refused from what the file is, before any read.
    ASSERT_EQ(::mkfifo((m_folder / "fifo.svg").c_str(), 0644), 0);
    // The link leads to a character device whose data never ends, so the check must look at what
    // the link resolves to.
    std::filesystem::create_symlink("/dev/zero", m_folder / "device.svg");
    // One byte over the limit, 67108865 in all. Growing the empty file sets its length without the
    // test having to write 64 MB.
    std::filesystem::resize_file(m_folder / "huge.svg", (64u << 20) + 1);
    struct Case {
        const char* path;
        const char* mentions;
    };
    const Case cases[] = {
        { "itens/missing", "missing.svg" },
        { "itens/broken", "broken" },
        { "itens/text", "text" },
        { "itens/plain", "frame groups" },
        { "itens/folder", "not a regular file" },
        { "itens/fifo", "not a regular file" },
        { "itens/device", "not a regular file" },
        { "itens/huge", "larger than 64 MB" },
        { "itens/../outside", "refused" },
        { "/etc/passwd", "refused" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Loaded twice, a broken file is still named once.
        EXPECT_FALSE(loadNow(c.path));
        EXPECT_FALSE(loadNow(c.path));
        // Taking the lines empties the log, so each case counts only its own.
        auto lines = m_log.takeLines();
        // A refused path is logged at each request, so two loads give two lines; for the other
        // cases the failure is remembered and the second load is silent.
        bool refusedPath = std::string_view(c.mentions) == "refused";
        ASSERT_EQ(lines.size(), refusedPath ? 2u : 1u);
        EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

TEST_F(SvgAssetLoaderTest, MissingSubLayerIsAnEmptyClipWithTheCommonFrameCountLoggedOncePerFile)
{
    // mcCor2 is left out. The item must still have six children, so that code looking a sub-layer
    // up by name finds a clip in every item.
    write("m/arm", itemSvg(3, { "mcCor1", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }));
    auto first = loadNow("itens/m/arm");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->childCount(), 6u);
    auto& missing = sub(*first, "mcCor2");
    EXPECT_EQ(missing.totalFrames(), 3);
    EXPECT_EQ(missing.childCount(), 0u);
    EXPECT_TRUE(missing.localBounds().isEmpty());
    // The empty clip can still move between its frames, so it follows along when all layers are
    // sent to the same frame.
    missing.gotoAndStop(2);
    EXPECT_EQ(missing.currentFrame(), 2);
    auto lines = m_log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("mcCor2"), std::string::npos);

    // The second load gives an item again but no second warning, as the gap was already logged for
    // this file.
    EXPECT_TRUE(loadNow("itens/m/arm"));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, UnequalFrameCountsKeepTheirOwnAndAreLogged)
{
    // Only mcLinha3 is short, with two frames against three. It is neither padded to three nor
    // does it cut the others down to two.
    write("m/leg", itemSvg({ { "mcCor1", 3 }, { "mcCor2", 3 }, { "mcCor3", 3 }, { "mcLinha1", 3 }, { "mcLinha2", 3 }, { "mcLinha3", 2 } }));
    auto item = loadNow("itens/m/leg");
    ASSERT_TRUE(item);
    EXPECT_EQ(sub(*item, "mcLinha3").totalFrames(), 2);
    EXPECT_EQ(sub(*item, "mcCor1").totalFrames(), 3);
    EXPECT_TRUE(m_log.contains("unequal frame counts"));
}

TEST_F(SvgAssetLoaderTest, InkscapeExtrasAreIgnored)
{
    // What an editor may leave beside the art: settings, metadata, definitions, a comment, a loose
    // shape and a foreign layer. The group layer1 with its child layer1-1 follows the same id
    // pattern as a sub-layer, so only its name keeps it from being taken for one.
    const std::string extra =
        "<sodipodi:namedview xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" id=\"namedview1\" pagecolor=\"#ffffff\"/>\n"
        "<metadata id=\"metadata1\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></metadata>\n"
        "<defs id=\"defs1\"><linearGradient id=\"grad\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient></defs>\n"
        "<!-- a comment --><rect id=\"loose\" width=\"640\" height=\"960\" fill=\"#eee\"/>\n"
        "<g id=\"layer1\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" inkscape:label=\"Background\"><g id=\"layer1-1\"/></g>\n";
    write("m/head", itemSvg(2, kSubLayers, extra));
    auto item = loadNow("itens/m/head");
    ASSERT_TRUE(item);
    ASSERT_EQ(item->childCount(), 6u);
    EXPECT_EQ(item->childAt(0)->name(), "mcCor1");
    EXPECT_EQ(sub(*item, "mcLinha3").totalFrames(), 2);
    // An empty log shows that the extras are passed over silently and not reported as faults of
    // the file.
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, CancelledLoadsAreNeverDelivered)
{
    write("a", thumbnailSvg(1));
    write("b", thumbnailSvg(2));
    std::vector<std::string> delivered;
    auto first = m_loader.load("itens/a", [&](std::unique_ptr<engine::Node>) { delivered.push_back("a"); });
    m_loader.load("itens/b", [&](std::unique_ptr<engine::Node>) { delivered.push_back("b"); });
    // The first and third loads name the same file, so each cancel has to act on one request and
    // not on the path; the two ids must differ.
    auto third = m_loader.load("itens/a", [&](std::unique_ptr<engine::Node>) { delivered.push_back("a again"); });
    m_loader.cancel(first);
    m_loader.cancel(third);
    // Cancelled requests are left out of the count as well, which is why one completion is
    // reported for three loads.
    EXPECT_EQ(m_loader.finishAll(), 1);
    EXPECT_EQ(delivered, (std::vector<std::string> { "b" }));
    EXPECT_FALSE(m_loader.pending());
}

TEST_F(SvgAssetLoaderTest, LoadsStartedByACompletionAreDeliveredByFinishAll)
{
    write("a", thumbnailSvg(1));
    std::vector<int> frames;
    // The inner load starts while finishAll() is already delivering, so that call has to go on
    // until nothing is pending instead of working through a list fixed at its start. The inner
    // path lacks the itens/ prefix and must reach the same file; a null there would record -1.
    m_loader.load("itens/a", [&](std::unique_ptr<engine::Node> n) {
        frames.push_back(dynamic_cast<engine::Clip&>(*n).totalFrames());
        m_loader.load("a", [&](std::unique_ptr<engine::Node> again) { frames.push_back(again ? 10 : -1); });
    });
    m_loader.finishAll();
    EXPECT_EQ(frames, (std::vector<int> { 1, 10 }));
}

TEST_F(SvgAssetLoaderTest, FrameGroupsPastTheLimitAreLeftOutAndAHugeCanvasIsNamed)
{
    // Ids that would otherwise ask for a billion frames (and as many tiles in the browser).
    write("thumbs", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><g id=\"frame-1\"><rect width=\"3\" height=\"3\"/></g>"
                    "<g id=\"frame-2000000000\"><rect width=\"3\" height=\"3\"/></g></svg>");
    // Its single frame is past the limit, so no frame is left and the load delivers null, unlike
    // the file above, which keeps frame 1.
    write("onlyhuge", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><g id=\"frame-50000\"><rect width=\"3\" height=\"3\"/></g></svg>");
    // The hand-written mcLinha1 has frames 1 and 1001. With the limit at 1000 the second is
    // dropped, so the layer ends with one frame and not 1001.
    write("m/item", itemSvg({ { "mcCor1", 2 } }, "<g id=\"mcLinha1\"><g id=\"mcLinha1-1\"/><g id=\"mcLinha1-1001\"/></g>"));

    write("wide", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64000000 64\"><g id=\"frame-1\"><rect width=\"3\" height=\"3\"/></g></svg>");
    // An oversized canvas is reported but does not stop the load, so a node is still delivered.
    EXPECT_TRUE(loadNow("itens/wide"));
    auto wide = m_log.takeLines();
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_NE(wide[0].find("canvas"), std::string::npos) << wide[0];

    auto thumbs = loadNow("itens/thumbs");
    ASSERT_TRUE(thumbs);
    EXPECT_EQ(dynamic_cast<engine::Clip&>(*thumbs).totalFrames(), 1);
    auto lines = m_log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("past frame-1000"), std::string::npos) << lines[0];

    EXPECT_FALSE(loadNow("itens/onlyhuge"));
    // Discards what the file before logged, so that the lines taken after the next load belong to
    // that load alone.
    m_log.takeLines();

    auto item = loadNow("itens/m/item");
    ASSERT_TRUE(item);
    EXPECT_EQ(sub(*item, "mcLinha1").totalFrames(), 1);
    EXPECT_EQ(sub(*item, "mcCor1").totalFrames(), 2);
    lines = m_log.takeLines();
    // The file also lacks four of the sub-layers, so further lines may appear; the test looks for
    // the one about the limit anywhere among them.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("past mcLinha1-1000") != std::string::npos; }));
}

namespace {

// A thumbnail that takes librsvg well over a second to measure: each of its thousands of
// frame groups is measured against the whole document.
void writeSlowThumbnail(const std::string& file)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    for (int k = 1; k <= 6000; ++k)
        svg += "<g id=\"frame-" + std::to_string(k) + "\"><path d=\"M0 0 L64 " + std::to_string(k % 64) + " L3 60 Z\"/></g>";
    std::ofstream(file, std::ios::binary) << svg << "</svg>";
}

// Blocks until a file of the folder is opened (a worker starting on it), or 10 s pass.
class OpenLatch {
public:
    // Create this before starting the load. The kernel queues events from the moment the watch is
    // added, so an open that happens before wait() is called is not lost.
    explicit OpenLatch(const std::string& folder)
        : m_fd(::inotify_init1(IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
    }
    ~OpenLatch() { ::close(m_fd); }
    bool wait()
    {
        // poll() returns 1 once an event is waiting, 0 after 10000 ms and -1 on error, so the last
        // two both give false. The event is not read, so a later wait() would return at once.
        pollfd p { m_fd, POLLIN, 0 };
        return ::poll(&p, 1, 10000) == 1;
    }

private:
    int m_fd;
};

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// span.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}

TEST(SvgAssetLoaderTimeouts, AnOverdueLoadIsGivenUpAndTheFilesBehindItStillLoad)
{
    platform::test::TempFolder folder;
    platform::FakeLog log;
    writeSlowThumbnail(folder / "slow.svg");
    std::ofstream(folder / "small.svg") << thumbnailSvg(2);
    // One worker: what is queued behind the stuck file needs the worker put in its place.
    platform::SvgAssetLoader loader(folder.path(), log, 1, std::chrono::milliseconds(30));
    // An empty optional stands for a null delivery, so one comparison checks the results and their
    // order together.
    std::vector<std::optional<int>> delivered;
    for (const char* path : { "itens/slow", "itens/small" })
        loader.load(path, [&](std::unique_ptr<engine::Node> n) {
            auto* clip = dynamic_cast<engine::Clip*>(n.get());
            delivered.push_back(clip ? std::optional(clip->totalFrames()) : std::nullopt);
        });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loader.finishAll(), 2);
    // The slow file alone needs well over a second, so finishing below this bound shows that its
    // 30 ms limit ended the wait.
    EXPECT_LT(secondsSince(start), 1.0);
    // The abandoned load still runs its completion, with null and in its turn ahead of the small
    // file.
    EXPECT_EQ(delivered, (std::vector<std::optional<int>> { std::nullopt, 2 }));
    auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("slow.svg"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("gave up"), std::string::npos) << lines[0];
}

TEST(SvgAssetLoaderTimeouts, QuittingNeverWaitsForABusyWorker)
{
    platform::test::TempFolder folder;
    platform::FakeLog log;
    writeSlowThumbnail(folder / "slow.svg");
    // Held in an optional so that reset() can destroy the loader at a chosen moment and the
    // destructor alone is timed.
    std::optional<platform::SvgAssetLoader> loader(std::in_place, folder.path(), log, 1);
    // Set up after the slow file is written and before the load starts: any earlier and the test's
    // own open would release the latch, any later and the worker's open could be missed.
    OpenLatch opened(folder.path());
    loader->load("itens/slow", {});
    // Once the worker has opened the file, quit while it is still at it: the file takes
    // well over a second to parse, so a quit that waited for it would take as long.
    ASSERT_TRUE(opened.wait()) << "the worker never opened the file";
    // Had the parse already ended, destroying the loader would be quick in any case and the timing
    // below would prove nothing.
    ASSERT_EQ(loader->parsedFiles(), 0) << "the file must still be being parsed when the loader goes";
    auto start = std::chrono::steady_clock::now();
    loader.reset();
    EXPECT_LT(secondsSince(start), 0.5);
}

namespace {

// Counts every open and read of the files in a folder while it lives.
class FolderWatch {
public:
    // Non-blocking, so that events() can return zero when nothing happened instead of waiting for
    // a first event.
    explicit FolderWatch(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~FolderWatch() { ::close(m_fd); }
    // Reading removes events from the queue, so each call returns the number since the call
    // before. With the queue empty, read() gives -1 and the loop ends.
    int events() const
    {
        alignas(inotify_event) char buffer[4096];
        int count = 0;
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            // Records vary in size: a fixed header followed by len bytes of file name. Stepping by
            // the header alone would land inside a name and spoil the count.
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++count;
        }
        return count;
    }

private:
    int m_fd;
};

}

TEST_F(SvgAssetLoaderTest, AFileThatPointsOutsideTheArtFolderReadsNothingThere)
{
    platform::test::TempFolder outside;
    std::ofstream(outside / "secret.txt") << "secret";
    std::ofstream(outside / "other.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\"><rect id=\"x\" width=\"64\" height=\"64\" fill=\"red\"/>"
                                             "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient></svg>";
    std::filesystem::copy_file(outside / "other.svg", outside / "picture.svg");
    // Every way an SVG can name another file: absolute, as a file address, and relative to
    // where the asset lies (the two folders are siblings).
    const std::string abs = outside.path() + "/", url = "file://" + outside.path() + "/",
                      rel = "../" + std::filesystem::path(outside.path()).filename().string() + "/";
    const std::string references[] = {
        "<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + url + "secret.txt\">]>",
        "<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + rel + "secret.txt\">]>",
        "<g id=\"frame-1\"><xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + abs + "secret.txt\" parse=\"text\"/></g>",
        "<g id=\"frame-1\"><xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + rel + "other.svg\"/></g>",
        "<g id=\"frame-1\"><image href=\"" + abs + "picture.svg\" width=\"64\" height=\"64\"/></g>",
        "<g id=\"frame-1\"><image xlink:href=\"" + url + "picture.svg\" width=\"64\" height=\"64\"/></g>",
        "<g id=\"frame-1\"><use href=\"" + rel + "other.svg#x\"/></g>",
        "<g id=\"frame-1\"><rect width=\"64\" height=\"64\" fill=\"url(" + abs + "other.svg#g)\"/></g>",
        "<style>@import url(" + url + "other.css);</style><g id=\"frame-1\"><rect width=\"9\" height=\"9\"/></g>",
        "<g id=\"frame-1\"><filter id=\"f\"><feImage href=\"" + rel + "picture.svg\"/></filter><rect width=\"64\" height=\"64\" filter=\"url(#f)\"/></g>",
    };
    // Starts only after the files outside are written and copied, so the test's own access to them
    // is not counted.
    FolderWatch watch(outside.path());
    int n = 0;
    for (const auto& reference : references) {
        SCOPED_TRACE(reference);
        // An entity is declared ahead of the root element and has effect only where it is used, so
        // those two cases get a body containing &ext;. The others are placed inside the root as
        // they stand.
        bool prologue = reference.starts_with("<!DOCTYPE");
        std::string svg = std::string(prologue ? reference : "") + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            + "viewBox=\"0 0 64 64\">" + (prologue ? "<g id=\"frame-1\"><text y=\"20\">&ext;</text></g>" : reference) + "</svg>";
        // The assets lie directly in the root folder, so a single ../ in the relative references
        // reaches the sibling folder.
        std::string name = "ref" + std::to_string(n++);
        write(name, svg);
        // Whether the file loads or is turned down does not matter here. A delivered node is also
        // drawn, because a reference left alone while parsing could still be followed on
        // rendering.
        if (auto thumb = loadNow("itens/" + name))
            render::renderToImage(*thumb, 64, 64, {});
        m_log.takeLines();
        // Checked inside the loop, so the trace names the very reference that caused a read.
        EXPECT_EQ(watch.events(), 0);
    }
    // The watch does see a read when one happens.
    std::ifstream(outside / "secret.txt").get();
    EXPECT_GT(watch.events(), 0);
}

TEST_F(SvgAssetLoaderTest, LaidOverFolderReplacesTheFilesItHoldsAndLeavesTheRest)
{
    write("magoF/pele", itemSvg(2));
    write("magoF/cabelo", itemSvg(2));
    write("magoF/cabelo_T", thumbnailSvg(2));
    platform::test::TempFolder art;
    // Does for the second folder what the fixture's write() does for the first, with the same
    // relative names, so that files in both can share a path.
    auto put = [&](const std::string& relative, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(art.path()) / (relative + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    put("magoF/pele", itemSvg(5));
    put("magoF/cabelo_T", "not an svg");
    // A loader of its own, given its second folder before the first load; it shares the fixture's
    // log, where the failure is looked for below.
    platform::SvgAssetLoader loader { m_folder.path(), m_log };
    loader.layerOver(art.path());
    auto load = [&](const std::string& path) {
        std::unique_ptr<engine::Node> out;
        loader.load(path, [&](std::unique_ptr<engine::Node> node) { out = std::move(node); });
        loader.finishAll();
        return out;
    };
    auto replaced = load("itens/magoF/pele");
    ASSERT_TRUE(replaced);
    // The two versions differ in frame count, five against two, so the number shows which folder
    // the file came from.
    EXPECT_EQ(sub(*replaced, "mcCor1").totalFrames(), 5);
    // The second folder has no such file, so the lookup falls back to the root folder and its two
    // frames.
    auto kept = load("itens/magoF/cabelo");
    ASSERT_TRUE(kept);
    EXPECT_EQ(sub(*kept, "mcCor1").totalFrames(), 2);
    // A broken replacement is reported as such, naming its own file, and not passed over
    // for the built-in one.
    EXPECT_FALSE(load("itens/magoF/cabelo_T"));
    auto lines = m_log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(art.path()), std::string::npos) << lines[0];
    // Climbing out is refused in the laid-over folder as in the root.
    EXPECT_FALSE(load("itens/../magoF/pele"));
}
