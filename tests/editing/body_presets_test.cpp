/*
 * Taps the body preset buttons in a running editor and compares the layers with the catalogue's
 * preset values. Body layers take scale and position, head layers only a position that also
 * depends on the model, and the background takes neither. Variants, tints and the stage's zoom
 * must come through a preset unchanged.
 */
#include "../app/AppHarness.h"

#include "catalogue/Presets.h"

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;

TEST(BodyPresets, EveryModelAndPresetPlacesBodyAndHead)
{
    for (auto& m : catalogue::models()) {
        test::AppHarness h;
        h.enterEditor(m.model);
        // Values away from the defaults, so that a preset that touched them would show in the
        // checks below.
        h.layer(LayerId::cenario).setPosition(3, 4);
        h.layer(LayerId::olhos).setVariant(2);
        h.layer(LayerId::olhos).setTint(catalogue::SubLayer::Cor1, 0x112233);
        // Out of order and with 4 twice running: a preset sets absolute values, and one that added
        // to the last would drift.
        for (int n : { 2, 4, 3, 1, 4, 4 }) {
            h.tap("controles.btnFisico" + std::to_string(n));
            EXPECT_EQ(h.app->state().fisico, "fisico" + std::to_string(n));
            EXPECT_EQ(h.clip("controles.medida").currentLabel(), "fisico" + std::to_string(n));
            auto body = catalogue::bodyPreset(n);
            auto head = catalogue::headPreset(m.model, n);
            for (auto id : catalogue::bodyFollowers()) {
                auto& d = h.layer(id);
                EXPECT_EQ(d.scaleX(), body.scale);
                EXPECT_EQ(d.scaleY(), body.scale);
                EXPECT_EQ(d.x(), body.x);
                EXPECT_EQ(d.y(), body.y);
            }
            for (auto id : catalogue::headFollowers()) {
                auto& d = h.layer(id);
                EXPECT_EQ(d.scaleX(), 1);
                EXPECT_EQ(d.x(), head.x) << m.id << " preset " << n;
                EXPECT_EQ(d.y(), head.y) << m.id << " preset " << n;
            }
            // pele and rosto are in neither follower list, so they are checked on their own.
            EXPECT_EQ(h.layer(LayerId::pele).x(), body.x);
            EXPECT_EQ(h.layer(LayerId::rosto).y(), head.y);
            EXPECT_EQ(h.layer(LayerId::cenario).x(), 3);
            EXPECT_EQ(h.layer(LayerId::cenario).scaleX(), 1);
            EXPECT_EQ(h.layer(LayerId::olhos).variant(), 2);
            EXPECT_EQ(h.layer(LayerId::olhos).tint(catalogue::SubLayer::Cor1), 0x112233u);
        }
    }
}

TEST(BodyPresets, EdgeCases)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoF);
    h.tap("controles.btnFisico4");
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 0.8);
    EXPECT_EQ(h.layer(LayerId::itemef).x(), 60);
    EXPECT_EQ(h.layer(LayerId::itemef).y(), 160);
    EXPECT_EQ(h.layer(LayerId::elmot).x(), -10);
    EXPECT_EQ(h.layer(LayerId::elmot).y(), 80);
    // Zoomed in, a preset changes the layers but not the stage.
    h.openGroup("btnRosto");
    // Gives the zoom time to reach its scale of 3 before the preset is tapped.
    h.advance(1);
    h.tap("controles.btnFisico2");
    EXPECT_EQ(h.node("palco").scaleX(), 3);
    EXPECT_EQ(h.app->state().tamanhoPalco, catalogue::ZoomState::Cabeca);
    // A model id that is not one of the six leaves the head where it was.
    h.app->state().modeloTipo = "nenhum";
    h.layer(LayerId::rosto).setPosition(7, 8);
    h.tap("controles.btnFisico3");
    EXPECT_EQ(h.layer(LayerId::rosto).x(), 7);
    EXPECT_EQ(h.layer(LayerId::rosto).y(), 8);
    // The hair had preset 2's place and now stands at 7: head followers copy the position of
    // rosto, even when no preset has moved it.
    EXPECT_EQ(h.layer(LayerId::cabelo).x(), 7);
    // The body does not depend on the model, so preset 3 still scales it to 0.9.
    EXPECT_EQ(h.layer(LayerId::pele).scaleX(), 0.9);
}
