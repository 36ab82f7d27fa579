/*
 * Follows the item browser from a group's button to the variant on the figure. Opening a group
 * sets the zoom, empties the grid and requests thumbnails one at a time, each arrival adding a
 * tile and starting the next load. A tapped tile sets its variant on the layers the open group
 * drives, and the badge marks the variant worn. Many tests switch the fake loader to manual
 * delivery once the editor is open, so that they decide what happens between two arrivals. The
 * last test renders the stage and measures the contrast of the panel's title.
 */
#include "../app/AppHarness.h"

#include <functional>

#include "render/Offscreen.h"
#include "ui/TileList.h"

#include <cmath>
#include <map>

using namespace orv;
using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

ui::TileList& grid(test::AppHarness& h) { return h.grid(); }

// The frame each tile stands on; every tile holds that frame's picture alone.
std::vector<int> tileFrames(test::AppHarness& h)
{
    // The frames count from 1, so a complete list gives 1, 2, 3 and so on in tile order. The check
    // on the children is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::vector<int> out;
    for (int i = 0; i < grid(h).itemCount(); ++i) {
        auto* tile = dynamic_cast<engine::Clip*>(grid(h).itemAt(i));
        EXPECT_EQ(tile->children().size(), 1u) << "tile " << i;
        out.push_back(tile->currentFrame());
    }
    return out;
}

std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

// Every group of the menu: its button, the group it opens, its zoom, the thumbnails it
// lists for the male wizard and the layers whose variant it sets.
struct GroupRow {
    const char* button;
    const char* group;
    catalogue::Zoom zoom;
    // The asset id expected in the loader's list of requests, not a file name.
    const char* thumbnails;
    // Layer ids as the catalogue spells them; a layer missing here is expected to keep its
    // variant.
    std::vector<std::string> drives;
};

const std::vector<GroupRow>& groupRows()
{
    using catalogue::Zoom;
    // A group for a pair lists the thumbnails of one side but drives both: btnOmbros shows
    // ombrod_T and sets ombrod, ombrodt, ombroe and ombroet. The background's thumbnails are the
    // only ones outside the model's folder. Built once, on the first call.
    static const std::vector<GroupRow> rows {
        { "btnPele", "Pele", Zoom::Out, "itens/magoM/pele_T", { "pele", "peled", "pelee" } },
        { "btnRosto", "Rosto", Zoom::In, "itens/magoM/rosto_T", { "rosto" } },
        { "btnSobrancelhas", "Sobrancelhas", Zoom::In, "itens/magoM/sobrancelhas_T", { "sobrancelhas" } },
        { "btnOlhos", "Olhos", Zoom::In, "itens/magoM/olhos_T", { "olhos" } },
        { "btnNariz", "Nariz", Zoom::In, "itens/magoM/nariz_T", { "nariz" } },
        { "btnBoca", "Boca", Zoom::In, "itens/magoM/boca_T", { "boca" } },
        { "btnOrelhas", "Orelhas", Zoom::In, "itens/magoM/orelhas_T", { "orelhas" } },
        { "btnTesta", "Testa", Zoom::In, "itens/magoM/testa_T", { "testa" } },
        { "btnCabelo", "Cabelo", Zoom::In, "itens/magoM/cabelo_T", { "cabelo", "cabelof", "cabelot" } },
        { "btnBigode", "Bigode", Zoom::In, "itens/magoM/bigode_T", { "bigode" } },
        { "btnBarba", "Barba", Zoom::In, "itens/magoM/barba_T", { "barba" } },
        { "btnMascara", "Mascara", Zoom::In, "itens/magoM/mascara_T", { "mascara" } },
        { "btnElmo", "Elmo", Zoom::In, "itens/magoM/elmo_T", { "elmo", "elmot" } },
        { "btnPescoco", "Pescoco", Zoom::Out, "itens/magoM/pescoco_T", { "pescoco" } },
        { "btnOmbrod", "Ombrod", Zoom::Out, "itens/magoM/ombrod_T", { "ombrod", "ombrodt" } },
        { "btnOmbroe", "Ombroe", Zoom::Out, "itens/magoM/ombroe_T", { "ombroe", "ombroet" } },
        { "btnOmbros", "Ombros", Zoom::Out, "itens/magoM/ombrod_T", { "ombrod", "ombrodt", "ombroe", "ombroet" } },
        { "btnCamisa", "Camisa", Zoom::Out, "itens/magoM/camisa_T", { "camisa" } },
        { "btnBracod", "Bracod", Zoom::Out, "itens/magoM/bracod_T", { "bracod" } },
        { "btnBracoe", "Bracoe", Zoom::Out, "itens/magoM/bracoe_T", { "bracoe" } },
        { "btnBracos", "Bracos", Zoom::Out, "itens/magoM/bracod_T", { "bracod", "bracoe" } },
        { "btnPeitoral", "Peitoral", Zoom::Out, "itens/magoM/peitoral_T", { "peitoral" } },
        { "btnAnted", "Anted", Zoom::Out, "itens/magoM/anted_T", { "anted" } },
        { "btnAntee", "Antee", Zoom::Out, "itens/magoM/antee_T", { "antee" } },
        { "btnAntes", "Antes", Zoom::Out, "itens/magoM/anted_T", { "anted", "antee" } },
        { "btnCotovelod", "Cotovelod", Zoom::Out, "itens/magoM/cotovelod_T", { "cotovelod" } },
        { "btnCotoveloe", "Cotoveloe", Zoom::Out, "itens/magoM/cotoveloe_T", { "cotoveloe" } },
        { "btnCotovelos", "Cotovelos", Zoom::Out, "itens/magoM/cotovelod_T", { "cotovelod", "cotoveloe" } },
        { "btnMaod", "Maod", Zoom::Out, "itens/magoM/maod_T", { "maod", "maodf" } },
        { "btnMaoe", "Maoe", Zoom::Out, "itens/magoM/maoe_T", { "maoe", "maoef" } },
        { "btnMaos", "Maos", Zoom::Out, "itens/magoM/maod_T", { "maod", "maodf", "maoe", "maoef" } },
        { "btnCintura", "Cintura", Zoom::Out, "itens/magoM/cintura_T", { "cintura" } },
        { "btnCalca", "Calca", Zoom::Out, "itens/magoM/calca_T", { "calca" } },
        { "btnCalcaf", "Calcaf", Zoom::Out, "itens/magoM/calcaf_T", { "calcaf", "calcat" } },
        { "btnJoelhod", "Joelhod", Zoom::Out, "itens/magoM/joelhod_T", { "joelhod" } },
        { "btnJoelhoe", "Joelhoe", Zoom::Out, "itens/magoM/joelhoe_T", { "joelhoe" } },
        { "btnJoelhos", "Joelhos", Zoom::Out, "itens/magoM/joelhod_T", { "joelhod", "joelhoe" } },
        { "btnPed", "Ped", Zoom::Out, "itens/magoM/ped_T", { "ped" } },
        { "btnPee", "Pee", Zoom::Out, "itens/magoM/pee_T", { "pee" } },
        { "btnPes", "Pes", Zoom::Out, "itens/magoM/ped_T", { "ped", "pee" } },
        { "btnPedf", "Pedf", Zoom::Out, "itens/magoM/pedf_T", { "pedf" } },
        { "btnPeef", "Peef", Zoom::Out, "itens/magoM/peef_T", { "peef" } },
        { "btnPesf", "Pesf", Zoom::Out, "itens/magoM/pedf_T", { "pedf", "peef" } },
        { "btnCostas", "Costas", Zoom::Out, "itens/magoM/costas_T", { "costas" } },
        { "btnAsas", "Asas", Zoom::Out, "itens/magoM/asas_T", { "asas" } },
        { "btnApendice", "Apendice", Zoom::Out, "itens/magoM/apendice_T", { "apendice" } },
        { "btnItemd", "Itemd", Zoom::Out, "itens/magoM/itemd_T", { "itemd", "itemdt", "itemdf" } },
        { "btnIteme", "Iteme", Zoom::Out, "itens/magoM/iteme_T", { "iteme", "itemef" } },
        { "btnCenario", "Cenario", Zoom::Out, "itens/cenario_T", { "cenario" } },
    };
    return rows;
}

}

TEST(Browser, EveryGroupOpensWithItsZoomAndListsItsOwnThumbnails)
{
    test::AppHarness h;
    h.enterEditor(ModelId::MagoM);
    // A group added to the catalogue without a row here stops the test, instead of going
    // unchecked.
    ASSERT_EQ(groupRows().size(), catalogue::kGroupCount);
    for (const auto& g : groupRows()) {
        SCOPED_TRACE(g.button);
        std::size_t before = h.assets.requested().size();
        h.openGroup(g.button);
        EXPECT_EQ(h.app->openGroupName(), g.group);
        EXPECT_EQ(h.app->state().menuLocal, 1);
        EXPECT_EQ(h.app->state().tamanhoPalco, g.zoom == catalogue::Zoom::In ? catalogue::ZoomState::Cabeca : catalogue::ZoomState::Corpo);
        EXPECT_EQ(h.clip("btnItens").currentLabel(), "algum");
        // Exactly one request, although the group has several thumbnails: the others are asked for
        // only as tiles arrive. It is checked before settle(), which lets the rest of the list
        // load.
        ASSERT_EQ(h.assets.requested().size(), before + 1);
        EXPECT_EQ(h.assets.requested().back(), g.thumbnails);
        h.settle();
        EXPECT_EQ(tileFrames(h), oneTo(test::AppHarness::kVariants));
        // The counter is back at 1 once the list has ended, ready for the next group.
        EXPECT_EQ(h.app->state().contadorList, 1);
        EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    }
}

TEST(Browser, ThumbnailsArriveOneLoadAfterTheOther)
{
    test::AppHarness h;
    h.enterEditor();
    // Set after enterEditor(), so the figure's own assets have already been delivered and only
    // thumbnails wait here.
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.openGroup("btnCabelo");
    EXPECT_TRUE(grid(h).itemCount() == 0);
    EXPECT_EQ(grid(h).selectedIndex(), -1);
    ASSERT_TRUE(h.assets.completeNext());
    EXPECT_EQ(tileFrames(h), (std::vector<int> { 1 }));
    EXPECT_TRUE(h.node("menuInserir.popCarregando").visible());
    // The counter holds the frame being loaded, not the number of tiles: with tile 1 in place it
    // stands at 2.
    EXPECT_EQ(h.app->state().contadorList, 2);
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(5));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
}

TEST(Browser, AnInterruptedListNeverMixesGroupsOrVariants)
{
    test::AppHarness h;
    h.enterEditor();
    // Three variants where the hair has five, so a tile left over from the hair list would change
    // the result.
    h.assets.provide("itens/magoF/olhos_T", [] { return test::makeThumbnail(3); });
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.openGroup("btnCabelo");
    h.assets.completeNext();
    h.assets.completeNext();
    // A tap on the figure opens another group while the hair list still arrives.
    h.stage().tapNode(*h.layer(LayerId::olhos).content());
    // The two hair tiles go as soon as the other group opens, before any of its own thumbnails
    // arrive.
    EXPECT_EQ(grid(h).itemCount(), 0);
    // This also delivers the hair load that was still under way; its late arrival must not add a
    // tile to the eyes' list.
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(3));
    // Back in the middle of a list: the grid keeps what came, and the indicator goes.
    h.openGroup("btnBoca");
    h.assets.completeNext();
    h.tap("btnItens");
    // The second tile's load was already requested when the group closed. It arrives now and is
    // dropped, so one tile remains.
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), (std::vector<int> { 1 }));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    EXPECT_EQ(h.app->state().contadorList, 1);
    // A failed load ends the list at the tiles that arrived.
    h.openGroup("btnNariz");
    h.assets.failNext(); // the load that the first tile's arrival starts
    // Delivers the first tile, whose arrival requests the second; that request is the one that
    // fails.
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
    // Enters the clean view with one tile in place; the next thumbnail arrives while it is shown,
    // and the tap on protecao leaves it.
    h.tap("controles.btnPrint");
    h.assets.completeNext();
    h.tap("protecao");
    h.assets.completeAll();
    EXPECT_EQ(tileFrames(h), oneTo(test::AppHarness::kVariants));
    EXPECT_FALSE(h.node("menuInserir.popCarregando").visible());
    // A counter left in the middle would make the next list start at the wrong frame, which the
    // list opened below would show.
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
    // Four layers of different groups. With the step taken modulo 3 for going back, modulo 4 for
    // the layer and modulo 2 for a delivery, the pattern repeats only every 12 steps: 0 taps
    // olhos, 1 taps pele and delivers, 2 goes back, 3 taps itemdf and delivers.
    const LayerId taps[] = { LayerId::olhos, LayerId::pele, LayerId::cabelot, LayerId::itemdf };
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 2)
            h.tap("btnItens");
        else
            h.stage().tapNode(*h.layer(taps[i % 4]).content());
        if (i % 2)
            h.assets.completeNext();
        // The whole loop covers only three seconds, so taps come in quick succession, with loads
        // from earlier groups still waiting.
        h.advance(0.01);
    }
    h.stage().tapNode(*h.layer(LayerId::pele).content());
    // Delivers everything still waiting, old groups included; only the tiles of the group opened
    // last may remain.
    h.assets.completeAll();
    EXPECT_EQ(h.app->openGroupName(), "Pele");
    EXPECT_EQ(tileFrames(h), oneTo(5));
}

TEST(Browser, BackClosesTheGroupAndDoesNothingFromTheGroupMenu)
{
    test::AppHarness h;
    h.enterEditor();
    // With no group open the back button draws nothing to tap; its handler does nothing.
    EXPECT_EQ(h.stage().nodeAt(engine::Point { 575, 50 }), nullptr);
    h.stage().tapNode(h.node("btnItens"));
    EXPECT_EQ(h.app->state().menuLocal, 0);
    // An idle timeline shows that no zoom or panel movement was started.
    EXPECT_FALSE(h.stage().timeline().busy());
    h.openGroup("btnRosto");
    h.settle();
    h.tap("btnItens");
    EXPECT_EQ(h.app->openGroupName(), "Nenhum");
    EXPECT_EQ(h.app->state().menuLocal, 0);
    EXPECT_EQ(h.clip("btnItens").currentLabel(), "nenhum");
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Corpo);
    EXPECT_EQ(grid(h).itemCount(), 5) << "the grid stays until the next group";
    // The title keeps the name of the closed group, as the grid keeps its tiles.
    EXPECT_EQ(dynamic_cast<engine::TextField&>(h.node("label_itens")).text(), "Face");
}

TEST(Variants, ATileSetsItsVariantOnEveryLayerTheGroupDrives)
{
    test::AppHarness h;
    h.enterEditor();
    for (const auto& g : groupRows()) {
        SCOPED_TRACE(g.button);
        h.openGroup(g.button);
        h.settle();
        // Every layer back on 1, so the test sees exactly what one choice changes.
        for (auto& l : catalogue::layers())
            h.layer(l.layer).setVariant(1);
        // Indices count from 0 and variants from 1, so index 3 chooses variant 4. Setting the
        // index changes nothing on the figure; the tap on the grid applies it.
        grid(h).setSelectedIndex(3);
        h.stage().tapNode(grid(h));
        for (auto& l : catalogue::layers()) {
            // Layers outside the group are checked as well, so a group that sets too much fails
            // just like one that sets too little.
            bool driven = std::find(g.drives.begin(), g.drives.end(), l.id) != g.drives.end();
            auto& d = h.layer(l.layer);
            if (l.layer == LayerId::cenario) {
                EXPECT_EQ(d.subLayer(catalogue::SubLayer::Linha1)->currentFrame(), driven ? 4 : 1);
                EXPECT_EQ(d.subLayer(catalogue::SubLayer::Cor1)->currentFrame(), 1) << "only mcLinha1 of the background";
                continue;
            }
            // Each sub-layer has to move to the same frame, or lines and colours of different
            // variants would be drawn together.
            for (auto s : catalogue::kSubLayers)
                EXPECT_EQ(d.subLayer(s)->currentFrame(), driven ? 4 : 1) << l.id;
        }
    }
}

TEST(Variants, NoOpenGroupOrNoSelectionChangesNothingAndTintsStay)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnOmbros");
    h.settle();
    // -1 means no selection: the tap must not turn it into variant 0.
    grid(h).setSelectedIndex(-1);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::ombrod).variant(), 1);
    h.layer(LayerId::ombroe).setTint(catalogue::SubLayer::Cor2, 0xABCDEF);
    grid(h).setSelectedIndex(2);
    h.stage().tapNode(grid(h));
    // The open group drives both shoulders, so index 2 puts variant 3 on ombroet too.
    EXPECT_EQ(h.layer(LayerId::ombroet).variant(), 3);
    EXPECT_EQ(h.layer(LayerId::ombroe).tint(catalogue::SubLayer::Cor2), 0xABCDEFu);
    // The tint is looked up twice: as the layer records it and on the sub-layer that is drawn,
    // which has just changed frame.
    EXPECT_EQ(h.layer(LayerId::ombroe).subLayer(catalogue::SubLayer::Cor2)->tint(), 0xABCDEFu);
    h.tap("btnItens");
    // The tiles are still there after the group closed, so one can be selected and tapped, but no
    // group is open to receive it and variant 3 stays.
    grid(h).setSelectedIndex(4);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::ombrod).variant(), 3);
}

TEST(Variants, AChoiceBeforeTheAssetArrivesIsKeptForIt)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnBarba");
    h.settle();
    // Choose the model again: every layer reloads; the barba choice comes before its asset.
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.chooseModel(ModelId::MagoF);
    // Makes Barba the open group by hand, without the thumbnail requests that opening it would
    // bring; the grid still holds the tiles of the earlier list. The pointer refers to a key owned
    // by the figure.
    h.app->state().desenhoAtual = &h.app->figure().key(GroupId::Barba);
    grid(h).setSelectedIndex(1);
    h.stage().tapNode(grid(h));
    // Proves that the choice really came first: the layer has no content yet to show a variant on.
    EXPECT_EQ(h.layer(LayerId::barba).content(), nullptr);
    h.assets.completeAll();
    EXPECT_EQ(h.layer(LayerId::barba).variant(), 2);
    // The stored variant also has to reach the sub-layers of the content that arrived later, not
    // just the number the layer reports.
    EXPECT_EQ(h.layer(LayerId::barba).subLayer(catalogue::SubLayer::Cor3)->currentFrame(), 2);
}

TEST(Variants, TheWornVariantCarriesTheBadgeWhenAGroupOpensAndAfterAChoice)
{
    test::AppHarness h;
    h.enterEditor();
    h.layer(LayerId::cabelo).setVariant(4);
    h.openGroup("btnCabelo");
    // Worn variant 4 is tile index 3. The badge is set by number, so it does not need the tile to
    // exist yet.
    EXPECT_EQ(grid(h).badgedIndex(), 3) << "set as the list begins, shown once tile 4 arrives";
    h.settle();
    EXPECT_TRUE(grid(h).find("badge")->visible());
    EXPECT_EQ(grid(h).selectedIndex(), -1) << "the badge is not a selection";
    h.openGroup("btnBoca");
    h.settle();
    // The mouth is still on variant 1, so the badge moves to index 0 and does not stay where the
    // hair had it.
    EXPECT_EQ(grid(h).badgedIndex(), 0);
    h.tap("menuInserir.tileItens.tiles.tile");
    grid(h).setSelectedIndex(2);
    h.stage().tapNode(grid(h));
    EXPECT_EQ(h.layer(LayerId::boca).variant(), 3);
    EXPECT_EQ(grid(h).badgedIndex(), 2) << "the badge follows the choice";
    h.openGroup("btnCabelo");
    h.settle();
    // On returning, the badge is taken from the hair the figure wears, which the choice of a mouth
    // did not touch.
    EXPECT_EQ(grid(h).badgedIndex(), 3);
}

TEST(Variants, TheBadgeAndTheSelectionFollowTheVariantWhateverChangedIt)
{
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnBoca");
    h.settle();
    grid(h).setSelectedIndex(2);
    h.stage().tapNode(grid(h));
    // Taken while the mouth is on variant 3, so that loading it at the end brings that variant
    // back.
    const std::string own = h.app->codes().code();
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The order matters, as each step starts from the result of the one before: undo leaves
    // variant 3, redo returns to it, the dice leave it again and the code restores it.
    const std::vector<Step> steps {
        { "undo", [&] { h.tap("controles.btnDesfazer"); } },
        { "redo", [&] { h.tap("controles.btnRefazer"); } },
        { "the dice", [&] {
             // A roll may land on variant 3 again, so it is repeated, ten times at most, until the
             // mouth has changed.
             for (int i = 0; i < 10 && h.layer(LayerId::boca).variant() == 3; ++i)
                 h.tap("controles.btnDado");
         } },
        { "a code", [&] {
             dynamic_cast<engine::TextField&>(h.node("textLoadCode")).setText(own);
             h.app->codes().loadData();
         } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        int before = h.layer(LayerId::boca).variant();
        step.act();
        // The grid is given a moment of app time to catch up; it need not change within the call
        // that changed the variant.
        h.advance(0.05);
        int worn = h.layer(LayerId::boca).variant();
        // Without a real change the two checks below could pass on a badge and a selection that
        // never moved.
        EXPECT_NE(worn, before);
        EXPECT_EQ(grid(h).badgedIndex(), worn - 1);
        EXPECT_EQ(grid(h).selectedIndex(), worn - 1);
    }
}

TEST(Browser, TheSidePanelsTitleReadsOnAnyBackground)
{
    // Relative luminance and contrast ratio as the accessibility guidelines define them.
    auto luminance = [](engine::Rgba c) {
        // Turns an 8-bit sRGB channel into linear light from 0 to 1, with the straight segment for
        // the darkest values.
        auto lin = [](double v) {
            v /= 255;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    auto contrast = [&](engine::Rgba a, engine::Rgba b) {
        // The lighter colour goes on top whichever argument it is, so the ratio runs from 1 for
        // equal colours to 21 for black on white.
        double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    test::AppHarness h;
    h.enterEditor();
    h.openGroup("btnCabelo");
    // Lets the opening movement pass, so that the title is measured where it comes to rest.
    h.advance(1);
    auto& palco = h.node("palco");
    auto& title = h.node("label_itens");
    // The title's bounds in stage coordinates. They are used as pixel positions below, which
    // relies on the image being rendered at one pixel per stage unit.
    engine::Rect box = title.worldTransform().mapRect(title.localBounds());
    // Backgrounds from white to black, and one of the title's own gold.
    for (engine::Rgba behind : { engine::Rgba { 255, 255, 255, 255 }, engine::Rgba { 0, 0, 0, 255 }, engine::Rgba { 214, 164, 58, 255 },
             engine::Rgba { 128, 128, 128, 255 } }) {
        // Far larger than the view, so it fills the area behind the title even though the stage is
        // zoomed and shifted for the hair group.
        auto& scene = palco.add<engine::Shape>(engine::PictureBuilder().fillRect(-2000, -2000, 5000, 5000, behind).build(), "scene");
        render::Image image = render::renderToImage(h.stage(), 640, 960, {});
        // Removed before the next round, so that each background is measured alone.
        static_cast<void>(palco.removeChild(scene));
        // The commonest colour in the title's box is what the letters stand on; the pixel
        // that differs from it most is the core of a letter.
        std::map<std::uint32_t, int> counts;
        std::vector<engine::Rgba> pixels;
        for (int y = int(box.y); y < int(box.bottom()); ++y)
            for (int x = int(box.x); x < int(box.right()); ++x) {
                engine::Rgba p = image.pixel(x, y);
                pixels.push_back(p);
                // Packs the colour into one number as the map's key: 214, 164, 58 becomes
                // 0xD6A43A. Alpha is left out, and the shifts below take the number apart again.
                ++counts[std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b];
            }
        auto ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        engine::Rgba under { std::uint8_t(ground >> 16), std::uint8_t(ground >> 8), std::uint8_t(ground), 255 };
        double best = 0;
        // Takes the strongest contrast in the box because the edges of letters are blended with
        // the ground and would read lower than the letter's own colour.
        for (auto p : pixels)
            best = std::max(best, contrast(p, under));
        // 4.5 to 1 is the guidelines' minimum for text of normal size.
        EXPECT_GE(best, 4.5) << "behind " << int(behind.r) << "," << int(behind.g) << "," << int(behind.b);
    }
}
