/*
 * Tests the two directions between a live figure on its stage and a FigureDescription: describe()
 * reads the figure into a value, apply() writes a value back. The first two tests take one
 * direction each with hand-picked values, and the last sends random descriptions through both.
 * Each test builds its own FigureFixture, so nothing carries over between them.
 */
#include "catalogue/FigureDescription.h"

#include "catalogue/FigureFixture.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::catalogue;
using L = LayerId;
using S = SubLayer;

TEST(FigureDescription, DescribeReadsTheLayersAndTheStage)
{
    test::FigureFixture f;
    // Horizontal and vertical values differ, so reading the wrong axis would show in the
    // expectations below.
    f.palco.setScaleX(3);
    f.palco.setScaleY(1.5);
    f.palco.setX(-100);
    f.palco.setY(40);
    auto& calca = f.layer(L::calca);
    calca.setVariant(4);
    calca.setTint(S::Cor1, 0x123456);
    calca.setTint(S::Linha3, 0); // black, which is not the same as no tint
    calca.setScaleX(1.25);
    calca.setScaleY(9); // only the horizontal scale is recorded
    calca.setPosition(-7.5, 12);
    f.layer(L::cenario).setVariant(2);

    // Name and model are taken from the arguments and not from the figure: the fixture assembled
    // GuerreiroM, yet MagoF is what gets recorded.
    FigureDescription d = describe(f.figure, f.palco, "Bob", ModelId::MagoF);

    EXPECT_EQ(d.name, "Bob");
    EXPECT_EQ(d.model, ModelId::MagoF);
    EXPECT_EQ(d.stageScaleX, 3);
    EXPECT_EQ(d.stageX, -100);
    // Tints alternate colour and line: Cor1, Linha1, Cor2, Linha2, Cor3, Linha3. Cor1 is therefore
    // the first entry and the black of Linha3 the last, while {} means no tint.
    LayerDescription expected { 4, { 0x123456, {}, {}, {}, {}, 0 }, 1.25, -7.5, 12 };
    EXPECT_EQ(d.layer(L::calca), expected);
    EXPECT_EQ(d.layer(L::pele), LayerDescription {}) << "an untouched layer: variant 1, no tints, scale 1 at 0, 0";
    EXPECT_EQ(d.layer(L::cenario), LayerDescription { .variant = 2 });
}

TEST(FigureDescription, ApplyDressesTheSubLayersAndLeavesTheRestAlone)
{
    test::FigureFixture f;
    f.palco.setScaleY(2);
    f.palco.setY(-50);
    auto& olhos = f.layer(L::olhos);
    // Set beforehand so that the empty Cor2 entry applied below has something to remove; skipping
    // empty entries would leave this red behind.
    olhos.setTint(S::Cor2, 0xFF0000);
    auto& cenario = f.layer(L::cenario);
    // Scale and tint of the background are set first because apply() must leave them as they are.
    cenario.setScale(2);
    cenario.setTint(S::Cor1, 0x00FF00);

    FigureDescription d = describe(f.figure, f.palco, "", ModelId::GuerreiroM);
    d.stageScaleX = 2.5;
    d.stageX = 33;
    int olhosFrames = test::FigureFixture::framesOf(L::olhos);
    // The variant is the asset's last frame, the upper end of what it can show. In the tint list 0
    // lands on Linha1 and 0xFFFFFF on Linha2.
    d.layer(L::olhos) = { olhosFrames, { 0x010203, 0, {}, 0xFFFFFF, {}, {} }, 0.5, 100, -200 };
    d.layer(L::cenario).variant = test::FigureFixture::framesOf(L::cenario);
    apply(d, f.figure, f.palco);

    EXPECT_EQ(f.palco.scaleX(), 2.5);
    EXPECT_EQ(f.palco.x(), 33);
    EXPECT_EQ(f.palco.scaleY(), 2) << "the vertical zoom is not part of the figure";
    EXPECT_EQ(f.palco.y(), -50);

    for (auto s : kSubLayers)
        EXPECT_EQ(f.sub(L::olhos, s).currentFrame(), olhosFrames) << subLayerName(s);
    EXPECT_EQ(f.sub(L::olhos, S::Cor1).tint(), 0x010203u);
    EXPECT_TRUE(f.sub(L::olhos, S::Linha1).hasTint());
    EXPECT_EQ(f.sub(L::olhos, S::Linha1).tint(), 0u);
    EXPECT_FALSE(f.sub(L::olhos, S::Cor2).hasTint()) << "no tint gives back the asset's own colours";
    EXPECT_FALSE(olhos.hasTint(S::Cor2));
    EXPECT_EQ(f.sub(L::olhos, S::Linha2).tint(), 0xFFFFFFu);
    EXPECT_EQ(olhos.scaleX(), 0.5);
    // The one recorded scale is written to both axes, although describe() reads only the
    // horizontal one.
    EXPECT_EQ(olhos.scaleY(), 0.5);
    EXPECT_EQ(olhos.x(), 100);
    EXPECT_EQ(olhos.y(), -200);

    // Of the background only the frame of mcLinha1 follows a description.
    EXPECT_EQ(f.sub(L::cenario, S::Linha1).currentFrame(), test::FigureFixture::framesOf(L::cenario));
    for (auto s : { S::Cor1, S::Cor2, S::Cor3, S::Linha2, S::Linha3 })
        EXPECT_EQ(f.sub(L::cenario, s).currentFrame(), 1) << subLayerName(s);
    EXPECT_EQ(cenario.scaleX(), 2);
    EXPECT_EQ(f.sub(L::cenario, S::Cor1).tint(), 0x00FF00u);
}

TEST(FigureDescription, DescribeGivesBackWhatApplyPut)
{
    test::FigureFixture f;
    FrameCounts frames = frameCounts(f.figure);
    for (auto& info : layers())
        EXPECT_EQ(frames[std::size_t(info.layer)], test::FigureFixture::framesOf(info.layer)) << info.id;

    // The fixed seed makes a failing round repeatable. All rounds dress the same figure without a
    // reset, so a tint or position left over from the round before would show up as a difference.
    std::mt19937 random(11);
    for (int i = 0; i < 20; ++i) {
        FigureDescription d = test::randomDescription(random, frames);
        apply(d, f.figure, f.palco);
        // Scales and positions are compared exactly, so neither direction may round them. Name and
        // model merely pass through as arguments; the rest has to come back from the figure.
        EXPECT_EQ(describe(f.figure, f.palco, d.name, d.model), d) << "round " << i;
    }
}
