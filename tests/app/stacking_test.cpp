#include "AppHarness.h"

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

// The layer objects on the stage, bottom first.
std::vector<LayerId> stackOf(test::AppHarness& h)
{
    std::vector<LayerId> out;
    for (auto& child : h.node("palco").children()) {
        if (auto* d = dynamic_cast<catalogue::Desenho*>(child.get()))
            out.push_back(d->layerId());
    }
    return out;
}

}

TEST(Stacking, EveryModelStacksItsOwnOrderWhateverCameBefore)
{
    test::AppHarness h;
    h.tap("telaIniciar");
    h.advance(1);
    // Each model chosen after each other one, so every order is built from every other.
    for (auto& before : catalogue::models()) {
        for (auto& m : catalogue::models()) {
            h.chooseModel(before.model);
            h.chooseModel(m.model);
            auto stack = stackOf(h);
            ASSERT_EQ(stack.size(), 54u);
            for (std::size_t depth = 0; depth < 54; ++depth)
                EXPECT_EQ(stack[depth], m.stacking[depth]) << m.id << " after " << before.id << " at depth " << depth + 1;
        }
    }
    // The stage's own area stays beneath the figure.
    EXPECT_EQ(h.node("palco").childAt(0)->name(), "area");
}

TEST(Stacking, RightHandLayersMoveBetweenModels)
{
    test::AppHarness h;
    h.tap("telaIniciar");
    h.advance(1);
    h.chooseModel(ModelId::GuerreiroM);
    h.chooseModel(ModelId::MagoF);
    auto stack = stackOf(h);
    std::vector<LayerId> top(stack.end() - 4, stack.end());
    EXPECT_EQ(top, (std::vector<LayerId> { LayerId::itemd, LayerId::peled, LayerId::maodf, LayerId::itemdf }));
    h.chooseModel(ModelId::GuerreiroM);
    stack = stackOf(h);
    EXPECT_EQ(stack[12], LayerId::itemd);
    EXPECT_EQ(stack[13], LayerId::peled);
    EXPECT_EQ(stack[16], LayerId::maodf);
    EXPECT_EQ(stack[31], LayerId::itemdf);
    h.chooseModel(ModelId::LadinoF);
    stack = stackOf(h);
    EXPECT_EQ(stack[0], LayerId::cenario);
    EXPECT_EQ(stack[1], LayerId::iteme);
}

TEST(FigureTaps, EachLayerOpensItsGroupAndNoTapOpensABothSidesGroup)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    for (auto& l : catalogue::layers()) {
        auto& content = *h.layer(l.layer).content();
        h.stage().tapNode(*content.childAt(0)->childAt(0));
        EXPECT_EQ(h.app->openGroupName(), catalogue::group(l.tappedGroup).id) << l.id;
        EXPECT_FALSE(catalogue::group(l.tappedGroup).bothSides);
    }
    struct Case {
        LayerId layer;
        std::string_view group;
    };
    for (auto c : { Case { LayerId::peled, "Pele" }, Case { LayerId::pelee, "Pele" }, Case { LayerId::cabelot, "Cabelo" },
             Case { LayerId::itemdt, "Itemd" }, Case { LayerId::itemdf, "Itemd" }, Case { LayerId::calcat, "Calcaf" } }) {
        h.stage().tapNode(*h.layer(c.layer).content());
        EXPECT_EQ(h.app->openGroupName(), c.group);
    }
}

TEST(FigureTaps, AnOverlapOpensTheUpperLayersGroupInTheCurrentOrder)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    // Put two layers' drawings on one spot: maodf is above itemd in every model, and iteme
    // is below everything but the background in ladinoF only.
    auto spot = h.layer(LayerId::maodf).content()->bounds();
    engine::Point centre { spot.x + spot.width / 2, spot.y + spot.height / 2 };
    auto offset = [&](LayerId id) {
        auto b = h.layer(id).content()->bounds();
        h.layer(id).setPosition(centre.x - (b.x + b.width / 2), centre.y - (b.y + b.height / 2));
    };
    offset(LayerId::itemd);
    h.stage().tap(centre);
    EXPECT_EQ(h.app->openGroupName(), "Maod");
    h.layer(LayerId::itemd).setPosition(0, 0);
    // The left item over the shirt: in front of it in guerreiroM, behind everything in ladinoF.
    auto shirt = h.layer(LayerId::camisa).content()->bounds();
    centre = { shirt.x + shirt.width / 2, shirt.y + shirt.height / 2 };
    offset(LayerId::iteme);
    h.stage().tap(centre);
    EXPECT_EQ(h.app->openGroupName(), "Iteme");
    // In ladinoF the left item lies behind everything, so the same spot opens the shirt.
    h.chooseModel(ModelId::LadinoF);
    h.settle();
    h.tap("telaCarregar.btnNovo");
    h.settle();
    h.tap("telaPropaganda.btnPropagandaSair");
    h.settle();
    h.stage().tap(centre);
    EXPECT_EQ(h.app->openGroupName(), "Camisa");
}
