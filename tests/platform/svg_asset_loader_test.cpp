/*
 * Writes small SVG files into a temporary folder and checks the node trees SvgAssetLoader makes of
 * them. An item file becomes a node with six clips, one per sub-layer, and a thumbnail file
 * becomes a single clip; both take their frames from numbered groups. Loads are asynchronous: load
 * queues a completion, and finishAll runs the queue in start order, handing over a tree or null.
 * The fixture shares one folder, log and loader within a test, so a file has to be written before
 * it is loaded, and log lines stay until taken.
 */
#include "PlatformTestSupport.h"

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "platform/FakeLog.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Offscreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orv;

namespace {

// The order matters: loaded items are expected to hold their sub-layers as children in this
// sequence.
const std::vector<std::string> kSubLayers { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

// Frame k of sub-layer i is a 4 x 4 square at (8(k-1), 8i): every frame of every
// sub-layer paints somewhere else. Frame counts per sub-layer, in file order.
std::string itemSvg(const std::vector<std::pair<std::string, int>>& layers, const std::string& extra = {})
{
    // The extra markup goes in ahead of the sub-layers, as a direct child of the svg element.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 960\" width=\"640\" height=\"960\">\n"
        + extra;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& [id, frames] = layers[i];
        svg += "<g id=\"" + id + "\">\n";
        // Group ids count from 1 while positions count from 0, so mcCor2-3 is drawn at (16, 8).
        for (int k = 1; k <= frames; ++k)
            svg += "  <g id=\"" + id + "-" + std::to_string(k) + "\"><rect x=\"" + std::to_string(8 * (k - 1)) + "\" y=\"" + std::to_string(8 * i)
                + "\" width=\"4\" height=\"4\" fill=\"#ff0000\"/></g>\n";
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

// Gives every listed layer the same number of frames; leaving a name out of the list makes a file
// with a missing sub-layer.
std::string itemSvg(int frames, const std::vector<std::string>& layers = kSubLayers, const std::string& extra = {})
{
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& id : layers)
        counts.emplace_back(id, frames);
    return itemSvg(counts, extra);
}

// Frame k is a circle of radius 4k around (32, 32), so its bounds tell which frame shows: frame 1
// spans 28 to 36 and frame 4 spans 16 to 48 on both axes.
std::string thumbnailSvg(int frames)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    for (int k = 1; k <= frames; ++k)
        svg += "<g id=\"frame-" + std::to_string(k) + "\"><circle cx=\"32\" cy=\"32\" r=\"" + std::to_string(4 * k) + "\" fill=\"#00f\"/></g>";
    return svg + "</svg>";
}

class SvgAssetLoaderTest : public ::testing::Test {
protected:
    // Takes the path without the extension and without the "itens/" prefix that most loads carry:
    // "magoF/pele" here is loaded as "itens/magoF/pele".
    void write(const std::string& relative, const std::string& text)
    {
        std::filesystem::path file = std::filesystem::path(m_folder.path()) / (relative + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The completion writes to locals by reference, so finishAll has to run before this returns.
    // It also drains other loads still queued. The flag tells a delivered null, which is a valid
    // outcome for a bad file, from a completion that never came.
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
    // The reference cast throws std::bad_cast when the child is not a clip, which fails the test
    // at once.
    static engine::Clip& sub(engine::Node& item, const std::string& name) { return dynamic_cast<engine::Clip&>(*item.child(name)); }

    // The loader is built from the folder's path and the log, so it has to be declared after both;
    // it is then also destroyed before them.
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
        ASSERT_EQ(layer.childCount(), 3u);
        // Only frame 1 shows, and its ink bounds are the square's.
        EXPECT_EQ(layer.localBounds(), (engine::Rect { 0, 8.0 * double(i), 4, 4 }));
        // Frame 3 is drawn at x = 8 * (3 - 1) = 16, so the bounds move when the frame changes.
        layer.gotoAndStop(3);
        EXPECT_EQ(layer.localBounds(), (engine::Rect { 16, 8.0 * double(i), 4, 4 }));
    }
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, EveryLoadIsAFreshInstanceSharingOneParse)
{
    write("magoF/pele", itemSvg(2));
    std::vector<std::unique_ptr<engine::Node>> items;
    // Three loads start before any is delivered and a fourth follows afterwards, so one parse has
    // to serve both waiting and later requests.
    for (int i = 0; i < 3; ++i)
        m_loader.load("itens/magoF/pele", [&](std::unique_ptr<engine::Node> n) { items.push_back(std::move(n)); });
    m_loader.finishAll();
    items.push_back(loadNow("itens/magoF/pele"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(m_loader.parsedFiles(), 1);

    auto& a = sub(*items[0], "mcCor2");
    auto& b = sub(*items[3], "mcCor2");
    // The frames' pictures are shared between instances, while the frame number, tint and scale
    // set below belong to one instance alone.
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
    // Frame 2 of mcCor1 covers x 8 to 12 and y 0 to 4, so (10, 2) shows the tint in place of the
    // file's red. mcCor2 lies 8 lower and stays untinted on frame 1, which puts plain red at (2,
    // 10) and nothing at (10, 10).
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
    EXPECT_EQ(clip.localBounds(), (engine::Rect { 28, 28, 8, 8 }));
    clip.gotoAndStop(4);
    EXPECT_EQ(clip.localBounds(), (engine::Rect { 16, 16, 32, 32 }));
}

TEST_F(SvgAssetLoaderTest, CompletionsArriveInStartOrderWhateverFinishesFirst)
{
    // The first file takes far longer to parse than the others.
    std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    for (int k = 1; k <= 400; ++k)
        big += "<g id=\"frame-" + std::to_string(k) + "\"><path d=\"M0 0 L64 " + std::to_string(k % 64) + " L3 60 Z\"/></g>";
    write("big", big + "</svg>");
    write("small", thumbnailSvg(1));
    write("m/item", itemSvg(1));
    std::vector<std::string> order;
    // The path is captured by value because the completions run after the loop variable is gone.
    // One path is missing and one is asked for twice; both still take their own place in the
    // order.
    for (const char* path : { "itens/big", "itens/small", "itens/missing", "itens/m/item", "itens/small" })
        m_loader.load(path, [&, path](std::unique_ptr<engine::Node>) { order.push_back(path); });
    EXPECT_TRUE(m_loader.pending());
    // The count covers completions, not files: the missing asset and the repeated one are
    // included.
    EXPECT_EQ(m_loader.finishAll(), 5);
    EXPECT_EQ(order, (std::vector<std::string> { "itens/big", "itens/small", "itens/missing", "itens/m/item", "itens/small" }));
    EXPECT_FALSE(m_loader.pending());
}

TEST_F(SvgAssetLoaderTest, BadFilesDeliverNullAndLogOneLineEach)
{
    // The closing svg tag is left out, so this is malformed XML although its frame group is
    // complete.
    write("broken", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"frame-1\"><rect width=\"3\" height=\"3\"/></g>");
    write("text", "this is not an svg at all");
    // Well-formed and drawable, but with no numbered group there is nothing to make frames from.
    write("plain", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"3\" height=\"3\"/></svg>");
    // A directory bearing the asset's file name: the path exists but cannot be read as a file.
    std::filesystem::create_directories(m_folder / "folder.svg");
    struct Case {
        const char* path;
        const char* mentions;
    };
    const Case cases[] = {
        { "itens/missing", "missing.svg" },
        { "itens/broken", "broken" },
        { "itens/text", "text" },
        { "itens/plain", "frame groups" },
        { "itens/folder", "folder" },
        { "itens/../outside", "refused" },
        { "/etc/passwd", "refused" },
    };
    // Each failure has to name the path as it was asked for as well as the reason. Taking the
    // lines on every round keeps the count of one per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(loadNow(c.path));
        auto lines = m_log.takeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

TEST_F(SvgAssetLoaderTest, MissingSubLayerIsAnEmptyClipWithTheCommonFrameCountLoggedOncePerFile)
{
    write("m/arm", itemSvg(3, { "mcCor1", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }));
    auto first = loadNow("itens/m/arm");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->childCount(), 6u);
    // The missing sub-layer keeps its place and name, so code that looks it up still finds a clip.
    // It borrows the frame count 3 from the others and can change frames though it has no
    // children.
    auto& missing = sub(*first, "mcCor2");
    EXPECT_EQ(missing.totalFrames(), 3);
    EXPECT_EQ(missing.childCount(), 0u);
    EXPECT_TRUE(missing.localBounds().isEmpty());
    missing.gotoAndStop(2);
    EXPECT_EQ(missing.currentFrame(), 2);
    auto lines = m_log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("mcCor2"), std::string::npos);

    // The log was emptied above, so a second warning for the same file would show here.
    EXPECT_TRUE(loadNow("itens/m/arm"));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, UnequalFrameCountsKeepTheirOwnAndAreLogged)
{
    write("m/leg", itemSvg({ { "mcCor1", 3 }, { "mcCor2", 3 }, { "mcCor3", 3 }, { "mcLinha1", 3 }, { "mcLinha2", 3 }, { "mcLinha3", 2 } }));
    auto item = loadNow("itens/m/leg");
    ASSERT_TRUE(item);
    // The shorter layer is not padded to 3 frames, so callers cannot assume one count for the
    // whole item.
    EXPECT_EQ(sub(*item, "mcLinha3").totalFrames(), 2);
    EXPECT_EQ(sub(*item, "mcCor1").totalFrames(), 3);
    EXPECT_TRUE(m_log.contains("unequal frame counts"));
}

TEST_F(SvgAssetLoaderTest, InkscapeExtrasAreIgnored)
{
    // The group layer1 holds layer1-1, the same id pattern as a frame group, yet it must not
    // become a seventh child because its name is not one of the six sub-layers.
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
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(SvgAssetLoaderTest, CancelledLoadsAreNeverDelivered)
{
    write("a", thumbnailSvg(1));
    write("b", thumbnailSvg(2));
    std::vector<std::string> delivered;
    auto first = m_loader.load("itens/a", [&](std::unique_ptr<engine::Node>) { delivered.push_back("a"); });
    m_loader.load("itens/b", [&](std::unique_ptr<engine::Node>) { delivered.push_back("b"); });
    auto third = m_loader.load("itens/a", [&](std::unique_ptr<engine::Node>) { delivered.push_back("a again"); });
    // The first and third loads ask for the same file; cancelling goes by the value load returned,
    // not by path. The cancelled ones are missing from finishAll's count too.
    m_loader.cancel(first);
    m_loader.cancel(third);
    EXPECT_EQ(m_loader.finishAll(), 1);
    EXPECT_EQ(delivered, (std::vector<std::string> { "b" }));
    EXPECT_FALSE(m_loader.pending());
}

TEST_F(SvgAssetLoaderTest, LoadsStartedByACompletionAreDeliveredByFinishAll)
{
    write("a", thumbnailSvg(1));
    std::vector<int> frames;
    m_loader.load("itens/a", [&](std::unique_ptr<engine::Node> n) {
        frames.push_back(dynamic_cast<engine::Clip&>(*n).totalFrames());
        // This load starts while finishAll is running completions, so finishAll has to pick up
        // work added meanwhile. The path has no "itens/" prefix and still finds the same file; 10
        // records a tree and -1 a null.
        m_loader.load("a", [&](std::unique_ptr<engine::Node> again) { frames.push_back(again ? 10 : -1); });
    });
    m_loader.finishAll();
    EXPECT_EQ(frames, (std::vector<int> { 1, 10 }));
}
