/*
 * Checks the comma-separated text code of a figure: what writeCode puts in each field, what
 * readCode accepts, and that a figure survives the trip there and back. Most cases write a known
 * description, split it with fieldsOf, replace a field or two, put it together with joined and
 * read the result. Reading also needs the frame counts of the layers, since they limit the
 * variants. A code is either read whole or refused with an outcome that tells a text naming no
 * model from a malformed code.
 */
#include "persistence/CharacterCode.h"

#include "catalogue/FigureFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::catalogue;
using namespace orv::persistence;
using L = LayerId;

namespace orv::persistence {
// GoogleTest finds this function by argument-dependent lookup, so it has to stand in the enum's
// own namespace. Failures then show the outcome's name.
void PrintTo(CodeOutcome outcome, std::ostream* out)
{
    // Indexed by the enum's value, so the names must keep the order of the enumerators, and a new
    // outcome needs its name here or the lookup runs past the array.
    constexpr const char* kNames[] = { "Read", "NotACode", "Malformed" };
    *out << kNames[std::size_t(outcome)];
}
}

namespace {

// Keeps empty fields, so n commas give n + 1 fields: "a,,b" splits into "a", "" and "b", and an
// empty text gives one empty field. The tests rely on this to address fields by fixed index.
std::vector<std::string> fieldsOf(std::string_view code)
{
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
        auto comma = code.find(',', start);
        out.emplace_back(code.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

// The inverse of fieldsOf: splitting and joining gives the same text back, so a test changes only
// the field it replaces.
std::string joined(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + fields[i];
    return out;
}

FrameCounts fixtureFrames()
{
    FrameCounts frames;
    // The array is indexed by the layer's enum value, not by its position in the list.
    for (auto& info : layers())
        frames[std::size_t(info.layer)] = test::FigureFixture::framesOf(info.layer);
    return frames;
}

// The male warrior of the example: named "Name", not zoomed, skin variant 3 with fill 1 and
// line 1 coloured and nothing else tinted.
FigureDescription exampleWarrior()
{
    FigureDescription d;
    d.name = "Name";
    d.model = ModelId::GuerreiroM;
    auto& pele = d.layer(L::pele);
    pele.variant = 3;
    // Tints follow the variant in the code, so with this layer's block at field 10 the first tint
    // lands in field 11 and the second in field 12.
    pele.tints[std::size_t(SubLayer::Cor1)] = 15198183;
    pele.tints[std::size_t(SubLayer::Linha1)] = 8487297;
    return d;
}

// Every sub-layer of every layer tinted, so the only empty fields are those of the format.
FigureDescription everythingTinted()
{
    FigureDescription d;
    for (auto& layer : d.layers)
        layer.tints.fill(0x102030);
    return d;
}

}

TEST(CharacterCode, WritesTheExampleWithUntintedSubLayersEmpty)
{
    std::string code = writeCode(exampleWarrior());
    EXPECT_TRUE(code.starts_with("Name,guerreiroM,1,0,,,,,,,3,15198183,8487297,,,,,1,0,0,")) << code.substr(0, 80);
    auto fields = fieldsOf(code);
    ASSERT_EQ(fields.size(), kCodeFieldCount);
    // A main layer takes ten fields: the variant, six tints, scale, x and y. An untouched layer
    // writes variant 1, no tints, scale 1 and position 0, 0.
    std::vector<std::string> rosto(fields.begin() + 20, fields.begin() + 30);
    EXPECT_EQ(rosto, (std::vector<std::string> { "1", "", "", "", "", "", "", "1", "0", "0" }));
    EXPECT_EQ(fields[380], "1") << "the background's variant";
    EXPECT_FALSE(code.ends_with("\n"));
}

TEST(CharacterCode, LeavesTheFormatsEmptyFieldsEmptyAndNoOther)
{
    auto isFormatEmpty = [](std::size_t i) {
        // Fields 4 to 9 fill out the first ten after name, model, stage scale and stage x. Fields
        // 90 to 109 are the length of two whole blocks, and 381 to 389 are the rest of the
        // background's block after its variant.
        return (i >= 4 && i <= 9) || (i >= 90 && i <= 109) || (i >= 381 && i <= 389);
    };
    for (std::string name : { "", "Bob" }) {
        FigureDescription d = everythingTinted();
        d.name = name;
        std::string code = writeCode(d);
        EXPECT_EQ(std::ranges::count(code, ','), 439);
        auto fields = fieldsOf(code);
        ASSERT_EQ(fields.size(), kCodeFieldCount);
        // Starts at 1 because the name in field 0 may itself be empty, as it is in the first
        // round; it is compared on its own below.
        for (std::size_t i = 1; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].empty(), isFormatEmpty(i)) << "field " << i << " '" << fields[i] << "'";
        EXPECT_EQ(fields[0], name);
    }
}

TEST(CharacterCode, EachMainLayerHasItsBlockAndCompanionsAreNotWritten)
{
    FigureDescription d = everythingTinted();
    struct Case {
        LayerId layer;
        std::size_t field;
    };
    // Each number is the field where the layer's block begins, its variant. The last block starts
    // at 430 and ends at 439, the final field of the code.
    constexpr Case kCases[] = { { L::pele, 10 }, { L::cabelo, 80 }, { L::bigode, 110 }, { L::calcaf, 280 },
        { L::itemd, 360 }, { L::cenario, 380 }, { L::testa, 390 }, { L::cotoveloe, 430 } };
    for (auto c : kCases) {
        d.layer(c.layer).variant = 2;
        // The background writes nothing but its variant, so there is no tint or position to look
        // for.
        if (c.layer != L::cenario) {
            d.layer(c.layer).tints[5] = 777;
            d.layer(c.layer).y = -12.5;
        }
    }
    std::string code = writeCode(d);
    auto fields = fieldsOf(code);
    for (auto c : kCases) {
        EXPECT_EQ(fields[c.field], "2") << layer(c.layer).id;
        if (c.layer != L::cenario) {
            // Tint 5 sits at 1 + 5 = 6 fields after the variant, and y closes the block at 9.
            EXPECT_EQ(fields[c.field + 6], "777") << layer(c.layer).id;
            EXPECT_EQ(fields[c.field + 9], "-12.5") << layer(c.layer).id;
        }
    }
    // A companion that strays from its main layer changes nothing: the main layer speaks for it.
    for (LayerId companion : { L::peled, L::calcat, L::itemdf, L::maoef }) {
        FigureDescription strayed = d;
        // The companion gets its own variant, tints, scale, x and y, so a writer that took any of
        // them from it would change the text.
        strayed.layer(companion) = { 3, { 1, 2, 3, 4, 5, 6 }, 7, 8, 9 };
        EXPECT_EQ(writeCode(strayed), code) << layer(companion).id;
    }
}

TEST(CharacterCode, WritesNumbersInTheShortestDecimalText)
{
    struct Case {
        double value;
        std::string_view text;
    };
    // 0.1 + 0.2 needs all 17 digits to read back as the same double. 1e-7 is written out in full
    // because the reader refuses exponents, and -0.0 loses its sign yet still compares equal when
    // read.
    constexpr Case kCases[] = {
        { 1, "1" }, { -30, "-30" }, { 1.1, "1.1" }, { 0.9, "0.9" }, { -0.0, "0" }, { 10000, "10000" },
        { 0.1 + 0.2, "0.30000000000000004" }, { 1e-7, "0.0000001" }, { -1234.5678, "-1234.5678" },
    };
    for (auto c : kCases) {
        FigureDescription d;
        d.stageX = c.value;
        auto fields = fieldsOf(writeCode(d));
        EXPECT_EQ(fields[3], c.text);
        auto read = readCode(joined(fields), fixtureFrames());
        ASSERT_EQ(read.outcome, CodeOutcome::Read) << c.text;
        EXPECT_EQ(read.figure.stageX, c.value) << c.text;
    }
}

TEST(CharacterCode, CommasInTheNameBecomeSpaces)
{
    FigureDescription d = exampleWarrior();
    d.name = "Sir, the,Bold,";
    std::string code = writeCode(d);
    // A comma left in the name would shift every later field by one, so the count must stay at
    // 439.
    EXPECT_EQ(std::ranges::count(code, ','), 439);
    auto read = readCode(code, fixtureFrames());
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    // Each comma turns into one space, so "Sir, the" gets two in a row. The name that comes back
    // is not the one written.
    EXPECT_EQ(read.figure.name, "Sir  the Bold ");
}

TEST(CharacterCode, ReadsBackEveryRandomFigure)
{
    FrameCounts frames = fixtureFrames();
    // The fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(20261225);
    for (int i = 0; i < 300; ++i) {
        FigureDescription d = test::randomDescription(random, frames);
        // The editor keeps each companion dressed like its main layer.
        for (auto& info : layers())
            d.layer(info.layer) = d.layer(blockLayerOf(info.layer));
        CodeReading read = readCode(writeCode(d), frames);
        ASSERT_EQ(read.outcome, CodeOutcome::Read) << writeCode(d);
        ASSERT_EQ(read.figure, d) << writeCode(d);
    }
}

TEST(CharacterCode, CompanionsGetTheirMainLayersWholeBlock)
{
    FigureDescription d = everythingTinted();
    // An absent tint stands next to a tint of 0 here, so a reader that mixed up the two would be
    // caught.
    d.layer(L::calcaf) = { 2, { 1, std::nullopt, 0, 4, 5, 6 }, 1.5, -3, 44 };
    d.layer(L::itemd) = { 3, { std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 9 }, 0.25, 3, 4 };
    CodeReading read = readCode(writeCode(d), fixtureFrames());
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    EXPECT_EQ(read.figure.layer(L::calcat), d.layer(L::calcaf));
    // One main layer can have several companions, and each receives the full block.
    EXPECT_EQ(read.figure.layer(L::itemdt), d.layer(L::itemd));
    EXPECT_EQ(read.figure.layer(L::itemdf), d.layer(L::itemd));
    EXPECT_EQ(blockLayerOf(L::peled), L::pele);
    EXPECT_EQ(blockLayerOf(L::rosto), L::rosto);
}

TEST(CharacterCode, AnEmptyTintFieldIsNoTintAndZeroIsBlack)
{
    auto fields = fieldsOf(writeCode(exampleWarrior()));
    // The block starts at field 10 and its tints at 11, so fields 13 and 14 are tints 2 and 3.
    fields[13] = "0";
    fields[14] = " ";
    CodeReading read = readCode(joined(fields), fixtureFrames());
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    auto& tints = read.figure.layer(L::pele).tints;
    EXPECT_EQ(tints[0], 15198183u);
    EXPECT_EQ(tints[1], 8487297u);
    EXPECT_EQ(tints[2], 0u) << "0 stays black";
    EXPECT_FALSE(tints[3]) << "white space alone holds no number";
    EXPECT_FALSE(tints[4]);
    EXPECT_FALSE(tints[5]);
}

TEST(CharacterCode, TextsThatNameNoModelAreNotCodes)
{
    std::string valid = writeCode(exampleWarrior());
    // Only the model field changes, so a refusal can come from nothing else.
    auto withModel = [&](std::string model) {
        auto fields = fieldsOf(valid);
        fields[1] = model;
        return joined(fields);
    };
    // Model names must match exactly, in case and without surrounding spaces, although spaces
    // around numbers are accepted. In the last text the first four characters, "Name", give way to
    // a name with a comma, which makes field 1 " the Bold".
    for (std::string text : { std::string(), std::string("Name"), std::string(","), withModel("nenhum"), withModel("GuerreiroM"),
             withModel(" guerreiroM"), withModel("guerreiroM "), withModel(""), "Sir, the Bold" + valid.substr(4) }) {
        CodeReading read = readCode(text, fixtureFrames());
        EXPECT_EQ(read.outcome, CodeOutcome::NotACode) << text.substr(0, 40);
        EXPECT_FALSE(modelOfCode(text)) << text.substr(0, 40);
    }
    EXPECT_EQ(modelOfCode(valid), ModelId::GuerreiroM);
    EXPECT_EQ(modelOfCode("Bob,magoF"), ModelId::MagoF) << "a code too short to read still names its model";
}

TEST(CharacterCode, RefusesAMalformedCodeWhole)
{
    FrameCounts frames = fixtureFrames();
    std::string valid = writeCode(everythingTinted());
    // The unchanged code has to be readable first, or the refusals below would prove nothing about
    // the changed field.
    ASSERT_EQ(readCode(valid, frames).outcome, CodeOutcome::Read);

    // Taken from the fixture so that the highest allowed variant and the one above it are both
    // tried, whatever the asset's size.
    const int bocaFrames = frames[std::size_t(L::boca)];
    struct Case {
        int field;
        std::string text;
        CodeOutcome outcome;
    };
    // Fields 60 to 69 are one block: variant, tints 61 to 66, scale, x, y. Limits are tried close
    // to the edge: scale 20 is read and 20.001 refused, position -10000 is read and -10001
    // refused, and 16777216 is one above the largest 24-bit tint. The eleven-digit variant doesn't
    // fit a 32-bit integer and must be refused, not wrapped into range.
    const Case kCases[] = {
        // White space around a number is allowed.
        { 60, " 2\t", CodeOutcome::Read },
        { 67, "\t0.5 ", CodeOutcome::Read },
        { 2, "20", CodeOutcome::Read },
        { 3, "-10000", CodeOutcome::Read },
        { 60, std::to_string(bocaFrames), CodeOutcome::Read },
        // Not decimal numbers, or not finite.
        { 67, "abc", CodeOutcome::Malformed },
        { 67, "1.5.2", CodeOutcome::Malformed },
        { 67, "1 5", CodeOutcome::Malformed },
        { 67, "0x10", CodeOutcome::Malformed },
        { 68, "inf", CodeOutcome::Malformed },
        { 68, "nan", CodeOutcome::Malformed },
        { 68, "-infinity", CodeOutcome::Malformed },
        { 68, "1e999", CodeOutcome::Malformed },
        { 69, "", CodeOutcome::Malformed },
        { 2, "", CodeOutcome::Malformed },
        // Variants within 1 and the frames of the layer's asset, as whole numbers.
        { 60, "0", CodeOutcome::Malformed },
        { 60, "-1", CodeOutcome::Malformed },
        { 60, std::to_string(bocaFrames + 1), CodeOutcome::Malformed },
        { 60, "2.5", CodeOutcome::Malformed },
        { 60, "", CodeOutcome::Malformed },
        { 380, "99999999999", CodeOutcome::Malformed },
        // Tints of 24 bits.
        { 61, "-1", CodeOutcome::Malformed },
        { 61, "16777216", CodeOutcome::Malformed },
        { 61, "1.5", CodeOutcome::Malformed },
        // Scales and positions the renderer can take.
        { 67, "0.049", CodeOutcome::Malformed },
        { 67, "20.001", CodeOutcome::Malformed },
        { 2, "0", CodeOutcome::Malformed },
        { 68, "10000.5", CodeOutcome::Malformed },
        { 69, "-10001", CodeOutcome::Malformed },
        { 3, "1e5", CodeOutcome::Malformed },
    };
    for (auto& c : kCases) {
        auto fields = fieldsOf(valid);
        fields[std::size_t(c.field)] = c.text;
        CodeReading read = readCode(joined(fields), frames);
        EXPECT_EQ(read.outcome, c.outcome) << "field " << c.field << " '" << c.text << "'";
        if (c.outcome == CodeOutcome::Malformed) {
            // The index of the offending field is reported, while the figure stays at its defaults
            // so that a caller can't apply half a code.
            EXPECT_EQ(read.badField, c.field) << "field " << c.field << " '" << c.text << "'";
            EXPECT_EQ(read.figure, FigureDescription {}) << "nothing of a refused code is handed on";
        }
    }

    // Too few or too many fields, however they come about.
    for (std::string text : { valid.substr(0, valid.rfind(',')), valid + ",", valid + ",1", "x,magoF" + valid,
             std::string("Name,magoF"), valid.substr(0, valid.size() / 2) }) {
        CodeReading read = readCode(text, frames);
        EXPECT_EQ(read.outcome, CodeOutcome::Malformed) << text.substr(0, 40);
        // With a wrong number of fields no single one is at fault, hence -1. The text starting
        // with "x,magoF" still names a model, because the valid code has an empty name and so
        // begins with a comma; it has 441 fields and counts as malformed, not as no code.
        EXPECT_EQ(read.badField, -1);
    }
}

TEST(CharacterCode, EveryNumericFieldReadsOneNumberGrammar)
{
    // What the writer writes and plain decimals are read; any other form of the same value is
    // refused whole, whatever the field. 2 fits every kind: a variant, a tint, a scale, a position.
    FrameCounts frames = fixtureFrames();
    std::string valid = writeCode(everythingTinted());
    struct Kind {
        const char* name;
        int field;
    };
    const Kind kKinds[] = { { "variant", 60 }, { "tint", 61 }, { "scale", 67 }, { "x", 68 }, { "stage scale", 2 }, { "stage x", 3 } };
    struct Form {
        const char* text;
        bool read;
    };
    // A fraction of zeros still makes a whole number, so "2.000" is read even as a variant or
    // tint. Leading zeros pass, but a plus sign, an exponent or a point with no digit after it
    // does not.
    const Form kForms[] = {
        { "2", true },
        { "2.0", true },
        { "2.000", true },
        { "02", true },
        { " 2\t", true },
        { "+2", false },
        { "2e0", false },
        { "0.2E1", false },
        { "2.", false },
        { ".2e1", false },
        { "0x2", false },
        { "2.0.0", false },
        { "- 2", false },
        { "2 0", false },
        { "\xef\xbc\x92", false }, // a fullwidth digit two
    };
    for (auto& kind : kKinds) {
        for (auto& form : kForms) {
            auto fields = fieldsOf(valid);
            fields[std::size_t(kind.field)] = form.text;
            CodeReading read = readCode(joined(fields), frames);
            EXPECT_EQ(read.outcome, form.read ? CodeOutcome::Read : CodeOutcome::Malformed) << kind.name << " '" << form.text << "'";
        }
    }

    // Whole numbers where the field counts: a fraction is a scale's or a position's alone.
    for (auto& kind : kKinds) {
        auto fields = fieldsOf(valid);
        fields[std::size_t(kind.field)] = "2.5";
        // Fields 60 and 61 are the variant and the tint. 2.5 lies within the limits of the other
        // four kinds, so only the fraction decides the outcome.
        bool whole = kind.field == 60 || kind.field == 61;
        EXPECT_EQ(readCode(joined(fields), frames).outcome, whole ? CodeOutcome::Malformed : CodeOutcome::Read) << kind.name;
    }
    // Read values are the numbers written.
    auto fields = fieldsOf(valid);
    fields[60] = "3.0";
    // The largest 24-bit tint, written with a fraction of zeros, has to arrive as exactly that
    // integer.
    fields[61] = "16777215.000";
    fields[68] = "-12.25";
    CodeReading read = readCode(joined(fields), frames);
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    EXPECT_EQ(read.figure.layer(L::boca).variant, 3);
    EXPECT_EQ(read.figure.layer(L::boca).tints[0], 16777215u);
    EXPECT_EQ(read.figure.layer(L::boca).x, -12.25);
}

TEST(CharacterCode, AVariantMustFitEveryLayerOfItsBlock)
{
    FrameCounts frames = fixtureFrames();
    // Both layers are dressed from the block at field 280, so the smaller count is the limit:
    // variant 3 fits, while 4 is refused although this layer has 8 frames.
    frames[std::size_t(L::calcaf)] = 8;
    frames[std::size_t(L::calcat)] = 3;
    auto fields = fieldsOf(writeCode(FigureDescription {}));
    fields[280] = "3";
    EXPECT_EQ(readCode(joined(fields), frames).outcome, CodeOutcome::Read);
    fields[280] = "4";
    EXPECT_EQ(readCode(joined(fields), frames).outcome, CodeOutcome::Malformed) << "calcat has three frames";

    // A layer without an asset shows nothing whatever its frame, so it bounds nothing.
    frames[std::size_t(L::calcaf)] = 0;
    // With both counts at zero no limit is left, so 40 is read; taking zero as a limit would
    // refuse every variant.
    frames[std::size_t(L::calcat)] = 0;
    fields[280] = "40";
    CodeReading read = readCode(joined(fields), frames);
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    EXPECT_EQ(read.figure.layer(L::calcat).variant, 40);
}

TEST(CharacterCode, ReadsOnlyTheBackgroundsVariant)
{
    auto fields = fieldsOf(writeCode(everythingTinted()));
    fields[380] = "2";
    fields[381] = "123"; // the fields after it are not its own
    CodeReading read = readCode(joined(fields), fixtureFrames());
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    // The description that was written had tints on the background too. Comparing with a default
    // layer at variant 2 shows that neither those nor the 123 get through.
    EXPECT_EQ(read.figure.layer(L::cenario), LayerDescription { .variant = 2 });
}

TEST(CharacterCode, RoundTripsThroughTheRealLayers)
{
    test::FigureFixture f;
    std::mt19937 random(3);
    FigureDescription d = test::randomDescription(random, frameCounts(f.figure));
    apply(d, f.figure, f.palco);
    std::string code = writeCode(describe(f.figure, f.palco, d.name, d.model));

    // A second, untouched fixture, so whatever it shows after the apply can only have come through
    // the code.
    test::FigureFixture other;
    CodeReading read = readCode(code, frameCounts(other.figure));
    ASSERT_EQ(read.outcome, CodeOutcome::Read);
    apply(read.figure, other.figure, other.palco);
    FigureDescription back = describe(other.figure, other.palco, read.figure.name, read.figure.model);
    // Compared with the main layer's values, since the random companions may differ from their
    // main layer and the code doesn't carry them.
    for (auto& info : layers())
        EXPECT_EQ(back.layer(info.layer), d.layer(blockLayerOf(info.layer))) << info.id;
    EXPECT_EQ(writeCode(back), code);
}
