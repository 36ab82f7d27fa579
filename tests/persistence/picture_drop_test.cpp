// Pictures dropped onto the window: an exported picture brings its character back as its
// code used on the code screen would, and everything else is refused with a message and
// changes nothing. The whole app on fake platform services; the pictures are made by the
// real renderer and encoder and read by the real chunk reader.
#include "app/AppHarness.h"

#include "persistence/ImageExport.h"
#include "ui/Notice.h"
#include "ui/TextArea.h"

#include <string>
#include <vector>

using namespace orv;
using catalogue::LayerId;
using catalogue::ModelId;
using catalogue::SubLayer;
using test::AppHarness;

namespace {

const std::string kDropped = "/home/user/Pictures/hero.png";

// What a drop must give back or leave alone: the figure with its name and model and the
// stage's place, the body preset, and the history.
struct Look {
    catalogue::FigureDescription figure;
    std::string fisico;
    std::size_t steps;
    friend bool operator==(const Look&, const Look&) = default;
};

Look lookOf(AppHarness& h) { return { h.app->codes().describeFigure(), h.app->state().fisico, h.app->history().undoSteps() }; }

const ui::Notice& notice(AppHarness& h) { return dynamic_cast<const ui::Notice&>(h.node("mensagem")); }

void chooseVariant(AppHarness& h, const std::string& group, int index)
{
    h.openGroup(group);
    h.settle();
    h.grid().setSelectedIndex(index);
    h.stage().tapNode(h.grid());
}

// A small picture carrying the text under the export's keyword, as another copy of the
// app or a PNG tool would leave it.
std::vector<std::uint8_t> pictureCarrying(const std::string& text)
{
    render::Image image { 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 120) };
    return render::encodePng(image, {}, { { std::string(persistence::kPictureCodeKeyword), text } });
}

// The drop and a few frames: the file is read and what it says is shown (settling would
// wait for the notice to fade).
void drop(AppHarness& h, std::vector<std::string> paths)
{
    h.drops.drop(std::move(paths));
    h.advance(0.2);
}

// A guerreiroM dressed its own way, and its code.
std::string codeOfAGuerreiro()
{
    AppHarness source;
    source.enterEditor(ModelId::GuerreiroM);
    chooseVariant(source, "btnCamisa", 3);
    source.pick(2, 0x1F6E8C);
    source.type("textName", "Torvald");
    return source.app->codes().code();
}

}

TEST(PictureDrop, AnExportedPictureBringsItsCharacterBackExactlyAsOneStep)
{
    AppHarness h;
    h.enterEditor(ModelId::MagoF);
    h.type("textName", "Zoë \xF0\x9F\xA7\x99");
    chooseVariant(h, "btnCabelo", 3);
    h.pick(1, 0xB0412E);
    h.settle();
    ASSERT_FALSE(h.layer(LayerId::camisa).hasTint(SubLayer::Cor1));

    h.menuEntry("btnExportar");
    h.settle();
    ASSERT_EQ(h.pictures.drawings().size(), 1u);
    ASSERT_FALSE(h.documents.writes().empty());
    auto file = h.documents.file(h.documents.writes()[0].path);
    ASSERT_TRUE(file);
    std::vector<std::uint8_t> png(file->begin(), file->end());

    // The picture carries the very text the code screen shows (the menu, where both are
    // reached, has zoomed the figure out).
    auto carried = render::readPngText(png, persistence::kPictureCodeKeyword);
    ASSERT_EQ(carried.outcome, render::PngTextReading::Outcome::Found);
    const std::string code = carried.text;
    EXPECT_EQ(h.pictures.drawings()[0].texts[0].text, code);
    h.tap("telaExportar.btnVoltar");
    h.advance(1);
    h.menuEntry("btnCodigo");
    EXPECT_EQ(h.text("telaCodigo.imputCodigo"), carried.text);
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);

    // Another model, dressed otherwise: the shirt the picture leaves untinted is tinted.
    h.newCharacterOn(ModelId::LadinoM);
    chooseVariant(h, "btnCamisa", 2);
    h.pick(1, 0x22AA22);
    ASSERT_TRUE(h.layer(LayerId::camisa).hasTint(SubLayer::Cor1));
    const Look before = lookOf(h);

    h.droppable[kDropped] = png;
    drop(h, { kDropped });
    h.settle();
    EXPECT_EQ(h.drops.reads(), std::vector<std::string> { kDropped });
    EXPECT_EQ(h.app->figure().model(), ModelId::MagoF);
    EXPECT_EQ(h.app->state().modeloTipo, "magoF");
    EXPECT_EQ(h.app->codes().code(), code);
    EXPECT_EQ(h.text("textName"), "Zoë \xF0\x9F\xA7\x99");
    EXPECT_FALSE(h.layer(LayerId::camisa).hasTint(SubLayer::Cor1)) << "untinted, as the picture has it";
    EXPECT_TRUE(h.layer(LayerId::cabelo).hasTint(SubLayer::Cor1));
    EXPECT_EQ(h.app->history().undoSteps(), before.steps + 1);

    // One undo gives back the figure the drop replaced, its model's own assets included.
    ASSERT_TRUE(h.app->history().undo());
    h.settle();
    Look undone = lookOf(h);
    EXPECT_EQ(undone.figure, before.figure);
    EXPECT_EQ(h.app->figure().model(), ModelId::LadinoM);
    EXPECT_TRUE(h.layer(LayerId::camisa).hasTint(SubLayer::Cor1));
}

TEST(PictureDrop, WhatIsNoPictureOfACharacterIsRefusedWithAMessageAndChangesNothing)
{
    using Outcome = platform::FileDrops::TextOutcome;
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        // The file's bytes under kDropped, or what the platform answers for it.
        std::optional<std::vector<std::uint8_t>> bytes;
        std::optional<Outcome> platformSays;
        std::string said;
        std::string saidInPortuguese;
    };
    std::vector<std::uint8_t> good = pictureCarrying(codeOfAGuerreiro());
    std::vector<std::uint8_t> plain = render::encodePng({ 8, 8, std::vector<std::uint8_t>(256, 9) });
    const Case cases[] = {
        { "several files at once", { kDropped, "/home/user/b.png" }, good, {}, "Drop one picture at a time.",
            "Solte uma imagem de cada vez." },
        { "a folder", { "/home/user/Pictures" }, {}, Outcome::NotAFile, "Only a picture file can bring back a character.",
            "Só um arquivo de imagem pode trazer um personagem de volta." },
        { "a huge file", { kDropped }, {}, Outcome::TooLarge, "This file is too large to be a character picture.",
            "Este arquivo é grande demais para ser uma imagem de personagem." },
        { "a file that is no PNG", { kDropped }, std::vector<std::uint8_t> { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0 }, {},
            "This file is not a PNG picture.", "Este arquivo não é uma imagem PNG." },
        { "a PNG cut short", { kDropped }, std::vector<std::uint8_t>(good.begin(), good.begin() + 60), {},
            "This picture is damaged and could not be read.", "Esta imagem está danificada e não pôde ser lida." },
        { "a PNG without the code", { kDropped }, plain, {}, "This picture holds no character.",
            "Esta imagem não guarda nenhum personagem." },
        { "a code the reader refuses", { kDropped }, pictureCarrying("Name,magoF,999"), {}, "The character in this picture is not valid.",
            "O personagem desta imagem não é válido." },
        { "a text that is no code", { kDropped }, pictureCarrying("hello there"), {}, "The character in this picture is not valid.",
            "O personagem desta imagem não é válido." },
        { "a file that cannot be opened", { "/home/user/gone.png" }, {}, {}, "This file could not be read.",
            "Não foi possível ler este arquivo." },
    };
    for (const auto& c : cases) {
        for (const char* language : { "en", "pt" }) {
            SCOPED_TRACE(std::string(c.what) + ", " + language);
            AppHarness h(language);
            h.enterEditor(ModelId::MagoM);
            chooseVariant(h, "btnCabelo", 2);
            h.pick(1, 0x404040);
            if (c.bytes)
                h.droppable[kDropped] = *c.bytes;
            if (c.platformSays)
                h.drops.setReader([&c](const std::string&, const std::string&) { return platform::FileDrops::TextReading { *c.platformSays, {} }; });
            h.settle();
            const Look before = lookOf(h);
            drop(h, c.paths);
            EXPECT_EQ(lookOf(h), before);
            EXPECT_EQ(h.app->figure().model(), ModelId::MagoM);
            EXPECT_TRUE(notice(h).showing());
            EXPECT_EQ(notice(h).tone(), ui::Notice::Tone::Alert);
            EXPECT_EQ(notice(h).text(), std::string(language) == "pt" ? c.saidInPortuguese : c.said);
            // Several files are refused before any is read.
            EXPECT_EQ(h.drops.reads().size(), c.paths.size() == 1 ? 1u : 0u);
        }
    }
}

TEST(PictureDrop, TheEditorAndTheLoadScreenTakeADropAndOtherScreensSayWhereItGoes)
{
    const std::string code = codeOfAGuerreiro();
    const std::string notHere = "Drop the picture onto the editor.";
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> goThere;
        bool taken;
    };
    const Case cases[] = {
        { "the start screen", [](AppHarness&) {}, false },
        { "the model screen", [](AppHarness& h) {
             h.tap("telaIniciar");
             h.settle();
         },
            false },
        { "the promotional screen after New Character", [](AppHarness& h) {
             h.tap("telaIniciar");
             h.settle();
             h.tap("telaModelos." + std::string(catalogue::model(ModelId::MagoF).button));
             h.settle();
             h.tap("telaCarregar.btnNovo");
             h.settle();
         },
            false },
        { "the editor's menu", [](AppHarness& h) {
             h.enterEditor(ModelId::MagoF);
             h.openMenu();
         },
            false },
        { "a question over the editor", [](AppHarness& h) {
             h.enterEditor(ModelId::MagoF);
             h.menuEntry("btnNovo");
         },
            false },
        { "the code screen", [](AppHarness& h) {
             h.enterEditor(ModelId::MagoF);
             h.menuEntry("btnCodigo");
         },
            false },
        { "the editor while a screen slides away", [](AppHarness& h) {
             h.enterEditor(ModelId::MagoF);
             h.menuEntry("btnCodigo");
             h.tap("telaCodigo.btnVoltar");
             h.advance(0.2);
         },
            false },
        { "the editor with a group open and zoomed", [](AppHarness& h) {
             h.enterEditor(ModelId::MagoF);
             chooseVariant(h, "btnCabelo", 2);
         },
            true },
        { "the load screen", [](AppHarness& h) {
             h.tap("telaIniciar");
             h.settle();
             h.tap("telaModelos." + std::string(catalogue::model(ModelId::MagoF).button));
             h.settle();
         },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        c.goThere(h);
        h.droppable[kDropped] = pictureCarrying(code);
        const Look before = lookOf(h);
        drop(h, { kDropped });
        if (!c.taken) {
            EXPECT_EQ(lookOf(h), before);
            EXPECT_TRUE(h.drops.reads().empty());
            EXPECT_EQ(notice(h).text(), notHere);
            continue;
        }
        EXPECT_FALSE(notice(h).showing());
        h.settle();
        EXPECT_EQ(h.app->codes().code().substr(0, 17), "Torvald,guerreiro");
        EXPECT_EQ(h.app->figure().model(), ModelId::GuerreiroM);
        // The editor is in front, nothing over it.
        EXPECT_LE(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
        EXPECT_LE(h.node("telaModelos").x(), -h.node("telaModelos").width());
    }
}

TEST(PictureDrop, BackOnTheLoadScreenDropsAPictureStillWaitingForItsFigure)
{
    // A picture of another model dropped onto the load screen builds that model's figure;
    // Back while it arrives: the hero is not read, nor the load screen slid away, behind the
    // model screen, and the next picture is taken.
    const std::string code = codeOfAGuerreiro();
    AppHarness h;
    h.tap("telaIniciar");
    h.settle();
    h.tap("telaModelos." + std::string(catalogue::model(ModelId::MagoF).button));
    h.settle();
    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.droppable[kDropped] = pictureCarrying(code);
    drop(h, { kDropped });
    ASSERT_TRUE(h.app->mainRoad().figureLoading());
    h.tap("telaCarregar.btnVoltar");
    h.settle();
    EXPECT_EQ(h.node("telaModelos").x(), 0);
    EXPECT_EQ(h.node("telaCarregar").x(), 0);
    EXPECT_EQ(h.text("textName"), "Name");

    h.tap("telaModelos." + std::string(catalogue::model(ModelId::MagoF).button));
    h.settle();
    drop(h, { kDropped });
    h.settle();
    EXPECT_EQ(h.text("textName"), "Torvald");
    EXPECT_EQ(h.node("telaCarregar").x(), -h.node("telaCarregar").width());
}

TEST(PictureDrop, TheFigureStaysInViewWhileTheDroppedOneArrivesAndUndoBringsBackTheNameBeingTyped)
{
    AppHarness h;
    h.enterEditor(ModelId::MagoF);
    // A name typed and not yet left: no step of the history holds it.
    h.tap("textName");
    h.stage().textInput({ engine::TextInputEvent::Kind::Commit, "Lia" });
    ASSERT_EQ(h.text("textName"), "Lia");

    h.assets.setDelivery(platform::FakeAssetLoader::Delivery::Manual);
    h.droppable[kDropped] = pictureCarrying(codeOfAGuerreiro());
    drop(h, { kDropped });
    auto& palco = h.node("palco");
    int frames = 0;
    while (!h.app->figure().complete()) {
        auto* held = palco.find("figuraAnterior");
        ASSERT_NE(held, nullptr) << "frame " << frames;
        EXPECT_EQ(palco.childAt(palco.childCount() - 1), held) << "over the layers that arrive";
        EXPECT_NE(held->find("cabelo"), nullptr) << "the old figure, whole";
        h.assets.completeNext();
        h.advance(1.0 / 60);
        ++frames;
    }
    EXPECT_GT(frames, 10);
    h.advance(0.1);
    EXPECT_EQ(palco.find("figuraAnterior"), nullptr) << "gone once the new figure is whole";
    EXPECT_EQ(h.text("textName"), "Torvald");

    ASSERT_TRUE(h.app->history().undo());
    h.assets.completeAll();
    h.settle();
    EXPECT_EQ(h.text("textName"), "Lia");
    EXPECT_EQ(h.app->figure().model(), ModelId::MagoF);
}
