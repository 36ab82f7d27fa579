#include "../app/AppHarness.h"

#include "catalogue/Desenho.h"
#include "platform/desktop/SvgAssetLoader.h"

#include <algorithm>
#include <cstdlib>

using namespace orv;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;

namespace {

constexpr ModelId kModel = ModelId::MagoF;

// The app on fake services, with the generated art of a few groups of one model in place
// of the synthetic one: their item assets and thumbnails.
struct RealArt {
    RealArt(std::initializer_list<GroupId> groups)
    {
        for (GroupId g : groups) {
            for (LayerId l : catalogue::group(g).drives)
                serve(catalogue::assetPath(kModel, l));
            serve(catalogue::thumbnailPath(kModel, g));
        }
        h.enterEditor(kModel);
    }
    void serve(const std::string& path)
    {
        h.assets.provide(path, [this, path] { return loadNow(path); });
    }
    std::unique_ptr<engine::Node> loadNow(const std::string& path)
    {
        std::unique_ptr<engine::Node> out;
        loader.load(path, [&](std::unique_ptr<engine::Node> n) { out = std::move(n); });
        loader.finishAll();
        return out;
    }

    platform::FakeLog log;
    platform::SvgAssetLoader loader { ORVANDEL_ASSETS_DIR, log };
    test::AppHarness h;
};

engine::Clip& tile(test::AppHarness& h, int i) { return dynamic_cast<engine::Clip&>(*h.grid().itemAt(i)); }
bool showsDesignedThumbnail(engine::Clip& t) { return t.child("tinta") == nullptr && t.childCount() == 1 && t.childAt(0)->visible(); }

// Variant k of the open group as the figure would wear it, drawn apart from the browser:
// fresh instances of its item assets in figure layers of their own, stacked as the model
// stacks them, placed as the figure's are, and wearing the figure's tints, fitted by their
// ink into the thumbnail's box with its margin.
render::Image wornVariant(RealArt& art, GroupId group, int variant)
{
    engine::Node root;
    auto drives = catalogue::group(group).drives;
    for (LayerId id : catalogue::model(kModel).stacking) {
        if (std::find(drives.begin(), drives.end(), id) == drives.end())
            continue;
        auto& worn = art.h.layer(id);
        auto& layer = root.add<catalogue::Desenho>(id);
        layer.setContent(art.loadNow(catalogue::assetPath(kModel, id)));
        layer.setVariant(variant);
        layer.setPosition(worn.x(), worn.y());
        layer.setScaleX(worn.scaleX());
        layer.setScaleY(worn.scaleY());
        for (auto s : catalogue::kSubLayers) {
            if (worn.hasTint(s))
                layer.setTint(s, worn.tint(s));
        }
    }
    engine::Rect ink = root.localBounds();
    double s = 58 / std::max(ink.width, ink.height);
    return render::renderToImage(root, 64, 64, engine::Affine { s, 0, 0, s, 32 - s * (ink.x + ink.width / 2), 32 - s * (ink.y + ink.height / 2) });
}

// The largest difference of one channel between two images, premultiplied by alpha.
int difference(const render::Image& a, const render::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            engine::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({ worst, std::abs(p.a - q.a), std::abs(p.r * p.a - q.r * q.a) / 255, std::abs(p.g * p.a - q.g * q.a) / 255,
                                          std::abs(p.b * p.a - q.b * q.a) / 255 });
        }
    return worst;
}

bool contains(const render::Image& image, engine::Rgb colour)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            engine::Rgba p = image.pixel(x, y);
            if (p.a == 255 && (engine::Rgb(p.r) << 16 | engine::Rgb(p.g) << 8 | p.b) == colour)
                return true;
        }
    return false;
}

// Every tile of the open group's grid equals the worn render of its variant.
void expectTilesAreWornVariants(RealArt& art, GroupId group)
{
    auto& h = art.h;
    ASSERT_GT(h.grid().itemCount(), 1);
    for (int i = 0; i < h.grid().itemCount(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        auto& t = tile(h, i);
        ASSERT_NE(t.child("tinta"), nullptr);
        EXPECT_EQ(difference(render::renderToImage(t, 64, 64, {}), wornVariant(art, group, i + 1)), 0);
    }
}

}

TEST(TintedTiles, EachTileIsItsVariantInTheTintsTheGroupWearsAndFollowsEveryChange)
{
    RealArt art { GroupId::Cabelo };
    auto& h = art.h;
    h.openGroup("btnCabelo");
    h.settle();
    for (int i = 0; i < h.grid().itemCount(); ++i)
        EXPECT_TRUE(showsDesignedThumbnail(tile(h, i))) << "an untinted group shows the designed thumbnails";

    h.pick(1, 0x2E6FD0);
    h.advance(0.05);
    h.settle();
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    EXPECT_TRUE(contains(render::renderToImage(tile(h, 0), 64, 64, {}), 0x2E6FD0));

    // A second slot, then undo and redo: the tiles follow whatever changed the tints.
    h.pick(2, 0xF0E0A0);
    h.advance(0.05);
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    h.tap("controles.btnDesfazer");
    h.advance(0.05);
    EXPECT_FALSE(h.layer(LayerId::cabelo).hasTint(SubLayer::Cor2));
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    h.tap("controles.btnRefazer");
    h.advance(0.05);
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    const std::string twoSlots = h.app->codes().code();
    // The dice tints anew, and a code puts the two slots back.
    for (int i = 0; i < 10 && h.layer(LayerId::cabelo).tint(SubLayer::Cor1) == 0x2E6FD0; ++i)
        h.tap("controles.btnDado");
    h.settle();
    h.advance(0.05);
    ASSERT_NE(h.layer(LayerId::cabelo).tint(SubLayer::Cor1), 0x2E6FD0u);
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    dynamic_cast<engine::TextField&>(h.node("textLoadCode")).setText(twoSlots);
    h.app->codes().loadData();
    h.settle();
    h.advance(0.05);
    EXPECT_EQ(h.layer(LayerId::cabelo).tint(SubLayer::Cor1), 0x2E6FD0u);
    expectTilesAreWornVariants(art, GroupId::Cabelo);
    while (h.layer(LayerId::cabelo).hasTint(SubLayer::Cor1) && h.app->history().canUndo())
        h.tap("controles.btnDesfazer");

    // Back to no tint at all: the designed thumbnails again.
    h.advance(0.05);
    ASSERT_FALSE(h.layer(LayerId::cabelo).hasTint(SubLayer::Cor1));
    for (int i = 0; i < h.grid().itemCount(); ++i)
        EXPECT_TRUE(showsDesignedThumbnail(tile(h, i))) << "tile " << i;
}

TEST(TintedTiles, AnEmptyVariantKeepsItsDesignedPictureAndATintedGroupOpensTinted)
{
    RealArt art { GroupId::Barba, GroupId::Cabelo };
    auto& h = art.h;
    h.openGroup("btnBarba");
    h.settle();
    h.pick(1, 0x8A3B12);
    h.advance(0.05);
    h.openGroup("btnCabelo");
    h.settle();
    h.openGroup("btnBarba");
    h.settle();
    int empty = 0;
    for (int i = 0; i < h.grid().itemCount(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        auto& t = tile(h, i);
        if (!t.child("tinta")) {
            // Nothing of the beard is drawn in it: the ring with a slash stays.
            ++empty;
            EXPECT_TRUE(showsDesignedThumbnail(t));
            continue;
        }
        EXPECT_EQ(difference(render::renderToImage(t, 64, 64, {}), wornVariant(art, GroupId::Barba, i + 1)), 0);
    }
    EXPECT_EQ(empty, 1);
}
