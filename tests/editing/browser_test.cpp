#include "../app/AppHarness.h"

#include "ui/TileList.h"

using namespace orv;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

ui::TileList& grid(test::AppHarness& h) { return h.grid(); }

std::vector<int> tileFrames(test::AppHarness& h)
{
    std::vector<int> out;
    for (int i = 0; i < grid(h).itemCount(); ++i)
        out.push_back(dynamic_cast<engine::Clip*>(grid(h).itemAt(i))->currentFrame());
    return out;
}

std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

}

TEST(Browser, EveryGroupOpensWithItsZoomAndListsItsOwnThumbnails)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    for (auto& g : catalogue::groups()) {
        std::size_t before = h.assets.requested().size();
        h.tap("menuGrupos.grupos." + std::string(g.button));
        EXPECT_EQ(h.app->openGroupName(), g.id);
        EXPECT_EQ(h.app->state().menuLocal, 1);
        EXPECT_EQ(h.app->state().tamanhoPalco, g.zoom == catalogue::Zoom::In ? "cabeca" : "corpo") << g.id;
        EXPECT_EQ(h.clip("btnItens").currentLabel(), "algum");
        ASSERT_EQ(h.assets.requested().size(), before + 1);
        std::string expected = g.group == GroupId::Cenario ? "itens/cenario_T"
                                                           : "itens/magoM/" + std::string(catalogue::layer(g.thumbnailLayer).id) + "_T";
        EXPECT_EQ(h.assets.requested().back(), expected) << g.id;
        h.settle();
        EXPECT_EQ(tileFrames(h), oneTo(test::AppHarness::kVariants)) << g.id;
        EXPECT_EQ(h.app->state().contadorList, 1);
        EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    }
}

TEST(Browser, ThumbnailsArriveOneLoadAfterTheOther)
{
    test::AppHarness h;
    h.enterEditor();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.tap("menuGrupos.grupos.btnCabelo");
    EXPECT_TRUE(grid(h).itemCount() == 0);
    EXPECT_EQ(grid(h).selectedIndex(), -1);
    ASSERT_TRUE(h.assets.completeNext());
    EXPECT_EQ(tileFrames(h), (std::vector<int> { 1 }));
    EXPECT_TRUE(h.node("menuInserir.popCarregando").visible());
    EXPECT_EQ(h.app->state().contadorList, 2);
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(5));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
}

TEST(Browser, AnInterruptedListNeverMixesGroupsOrVariants)
{
    test::AppHarness h;
    h.enterEditor();
    h.assets.provide("itens/magoF/olhos_T", [] { return test::makeThumbnail(3); });
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.tap("menuGrupos.grupos.btnCabelo");
    h.assets.completeNext();
    h.assets.completeNext();
    // A tap on the figure opens another group while the hair list still arrives.
    h.stage().tapNode(*h.layer(LayerId::olhos).content());
    EXPECT_EQ(grid(h).itemCount(), 0);
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(3));
    // Back in the middle of a list: the grid keeps what came, and the indicator goes.
    h.tap("menuGrupos.grupos.btnBoca");
    h.assets.completeNext();
    h.tap("btnItens");
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), (std::vector<int> { 1 }));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    EXPECT_EQ(h.app->state().contadorList, 1);
    // A failed load ends the list at the tiles that arrived.
    h.tap("menuGrupos.grupos.btnNariz");
    h.assets.failNext(); // the load that the first tile's arrival starts
    h.assets.completeNext();
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), (std::vector<int> { 1 }));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
}

TEST(Browser, LeavingTheCleanViewWhileThumbnailsArriveLetsTheListFinish)
{
    test::AppHarness h;
    h.enterEditor();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.tap("menuGrupos.grupos.btnCabelo");
    h.assets.completeNext();
    h.tap("controles.btnPrint");
    h.assets.completeNext();
    h.tap("protecao");
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(test::AppHarness::kVariants));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    EXPECT_EQ(h.app->state().contadorList, 1);
    // And the next list loads as any other.
    h.tap("menuGrupos.grupos.btnBoca");
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(test::AppHarness::kVariants));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
}

TEST(Browser, ManyAlternatingTapsLeaveTheGridConsistentWithTheOpenGroup)
{
    test::AppHarness h;
    h.enterEditor();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    const LayerId taps[] = { LayerId::olhos, LayerId::pele, LayerId::cabelot, LayerId::itemdf };
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 2)
            h.tap("btnItens");
        else
            h.stage().tapNode(*h.layer(taps[i % 4]).content());
        if (i % 2)
            h.assets.completeNext();
        h.advance(0.01);
    }
    h.stage().tapNode(*h.layer(LayerId::pele).content());
    h.assets.completeAll();
    EXPECT_EQ(h.app->openGroupName(), "Pele");
    EXPECT_EQ(tileFrames(h), oneTo(5));
}

TEST(Browser, BackClosesTheGroupAndDoesNothingFromTheGroupMenu)
{
    test::AppHarness h;
    h.enterEditor();
    h.tap("btnItens");
    EXPECT_EQ(h.app->state().menuLocal, 0);
    EXPECT_FALSE(h.stage().timeline().busy());
    h.tap("menuGrupos.grupos.btnRosto");
    h.settle();
    h.tap("btnItens");
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
    EXPECT_EQ(h.app->state().menuLocal, 0);
    EXPECT_EQ(h.clip("btnItens").currentLabel(), "nenhum");
    EXPECT_EQ(h.app->state().tamanhoPalco, "corpo");
    EXPECT_EQ(grid(h).itemCount(), 5) << "the grid stays until the next group";
    EXPECT_EQ(dynamic_cast<engine::TextField&>(h.node("label_itens")).text(), "Face");
}

TEST(Variants, ATileSetsItsVariantOnEveryLayerTheGroupDrives)
{
    test::AppHarness h;
    h.enterEditor();
    for (auto& g : catalogue::groups()) {
        h.tap("menuGrupos.grupos." + std::string(g.button));
        h.settle();
        // Every layer back on 1, so the test sees exactly what one choice changes.
        for (auto& l : catalogue::layers())
            h.layer(l.layer).setVariant(1);
        grid(h).setSelectedIndex(3);
        h.stage().tapNode(grid(h));
        for (auto& l : catalogue::layers()) {
            bool driven = std::find(g.drives.begin(), g.drives.end(), l.layer) != g.drives.end();
            auto& d = h.layer(l.layer);
            if (l.layer == LayerId::cenario) {
                EXPECT_EQ(d.subLayer(catalogue::SubLayer::Linha1)->currentFrame(), driven ? 4 : 1) << g.id;
                EXPECT_EQ(d.subLayer(catalogue::SubLayer::Cor1)->currentFrame(), 1) << "only mcLinha1 of the background";
                continue;
            }
            for (auto s : catalogue::kSubLayers)
                EXPECT_EQ(d.subLayer(s)->currentFrame(), driven ? 4 : 1) << g.id << " " << l.id;
        }
    }
}

TEST(Variants, NoOpenGroupOrNoSelectionChangesNothingAndTintsStay)
{
    test::AppHarness h;
    h.enterEditor();
    h.tap("menuGrupos.grupos.btnOmbros");
    h.settle();
    grid(h).setSelectedIndex(-1);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::ombrod).variant(), 1);
    h.layer(LayerId::ombroe).setTint(catalogue::SubLayer::Cor2, 0xABCDEF);
    grid(h).setSelectedIndex(2);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::ombroet).variant(), 3);
    EXPECT_EQ(h.layer(LayerId::ombroe).tint(catalogue::SubLayer::Cor2), 0xABCDEFu);
    EXPECT_EQ(h.layer(LayerId::ombroe).subLayer(catalogue::SubLayer::Cor2)->tint(), 0xABCDEFu);
    h.tap("btnItens");
    grid(h).setSelectedIndex(4);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::ombrod).variant(), 3);
}

TEST(Variants, AChoiceBeforeTheAssetArrivesIsKeptForIt)
{
    test::AppHarness h;
    h.enterEditor();
    h.tap("menuGrupos.grupos.btnBarba");
    h.settle();
    // Choose the model again: every layer reloads; the barba choice comes before its asset.
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.tap("telaModelos.btnModeloMagoF");
    h.app->state().desenhoAtual = &h.app->figure().key(GroupId::Barba);
    grid(h).setSelectedIndex(1);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::barba).content(), nullptr);
    h.assets.completeAll();
    EXPECT_EQ(h.layer(LayerId::barba).variant(), 2);
    EXPECT_EQ(h.layer(LayerId::barba).subLayer(catalogue::SubLayer::Cor3)->currentFrame(), 2);
}
