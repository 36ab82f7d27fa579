/*
 * Builds the start, model and load screens as trees of named nodes, and afterwards resolves those
 * names into the pointers the main road works with. The names tie the two halves together: one
 * changed in a builder has to change in MainRoadElements::find() too. The builders only create and
 * place things, with hidden or empty parts where content comes later. find() needs a root that
 * already holds all three screens, and its pointers own nothing, so they are good only while that
 * tree lives.
 */
#include "screens/MainRoadLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "texts/Texts.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"
#include "ui/ScrollPane.h"

#include <array>
#include <string>

namespace orv::screens {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::TextAlign;
using engine::require;

namespace {

// The main road's Back stands a little lower than the editor screens'.
constexpr engine::Rect kBackFrame { 200, 866, 240, 64 };

// The button's name is the middle part of the key: a button called X takes its text from
// "telaModelos.X.label". Both the card and the load screen's name plate use it, so the two show
// the same name.
std::string modelText(const catalogue::ModelInfo& model)
{
    return texts::englishText("telaModelos." + std::string(model.button) + ".label");
}

// One model on the load screen's picture clip: the portrait place and its name plate.
std::unique_ptr<Node> loadPortrait(const catalogue::ModelInfo& model)
{
    // The place carries the button's name so that find() can reach its portrait by the path button
    // name, then "retrato".
    auto place = std::make_unique<Node>(std::string(model.button));
    // The frame is 16 larger than the picture each way, 236 by 316, and the picture's place starts
    // at (8, 8), which leaves a border of 8 on every side. The name plate follows at y 326, 10
    // below the frame.
    place->addChild(makeShape(portraitFrame(kLoadPortraitSize.width + 16, kLoadPortraitSize.height + 16), {}, 0, 0, Taps::No));
    place->add<Node>("retrato").setPosition(8, 8);
    place->addChild(makeShape(namePlate(kLoadPortraitSize.width, 52), {}, 8, kLoadPortraitSize.height + 26, Taps::No));
    auto label = makeText("label", modelText(model), textStyle(24, Tone::Ink, Weight::Bold, TextAlign::Center),
        { 12, kLoadPortraitSize.height + 30, kLoadPortraitSize.width - 8, 44 });
    label->setCentreVertically(true);
    place->addChild(std::move(label));
    return place;
}

// One model card of the model screen: a portrait place on the left, the name beside it.
// The button's own box is the text zone on the right, where its label is centred; the
// face reaches out to the left under the portrait and takes taps there too.
std::unique_ptr<Node> modelButton(const catalogue::ModelInfo& model, double x, double y)
{
    // The button's origin is moved right by textLeft and its faces are drawn from -textLeft, so
    // the card still begins at x. Anything placed by its distance from the card's left edge must
    // subtract textLeft: the portrait, 18 in from that edge, sits at 18 - 150 = -132 and ends 12
    // short of the text zone.
    constexpr double w = 284, h = 206, textLeft = 150;
    auto card = pictureButton(std::string(model.button), modelCard(w, h, CardState::Up, -textLeft),
        modelCard(w, h, CardState::Down, -textLeft), x + textLeft, y);
    card->setHitsBounds(false);
    card->addChild(makeShape(portraitFrame(kCardPortraitSize.width + 12, kCardPortraitSize.height + 12), {}, 12 - textLeft, 10, Taps::No));
    card->add<Node>("retrato").setPosition(18 - textLeft, 16);
    // 24 keeps the longest one-word name (Portuguese "Guerreiro") whole on its line.
    auto style = textStyle(24, Tone::Ink, Weight::Bold, TextAlign::Center);
    style.wrap = true;
    card->label().setStyle(style);
    card->setLabel(modelText(model));
    return card;
}

}

std::unique_ptr<Node> buildLoadScreen()
{
    auto screen = std::make_unique<Node>("telaCarregar");
    screen->addChild(makeShape(screenBackdrop()));

    const auto& models = catalogue::models();
    // One frame for each model, filled by model.number, so the numbers have to run from 1 to the
    // count. MainRoad shows the chosen model by sending this clip to the same number.
    auto modelos = std::make_unique<Clip>("modelos", int(models.size()));
    modelos->setPosition(36, 36);
    for (const auto& model : models)
        modelos->addFrameChild(loadPortrait(model), model.number);
    modelos->gotoAndStop(1);
    screen->addChild(std::move(modelos));

    // The crest shares the button's centre line: 422 + 30 and 300 + 152 are both 452.
    screen->addChild(makeShape(crest(60, 72), {}, 422, 40, Taps::No));
    screen->addChild(textButton("btnNovo", "New Character", ButtonLook::Primary, { 300, 136, 304, 80 }));

    // Hidden until MainRoad finds the figure incomplete. The fill has the track's size and place,
    // and MainRoad scales it across by the share of layers that have arrived: with half of them
    // in, 304 becomes 152.
    auto& loading = screen->add<Node>("carregandoModelo");
    loading.setPosition(300, 250);
    loading.addChild(makeText("label", "Loading\u2026", textStyle(24, Tone::Cream, Weight::Bold, TextAlign::Center), { 0, 0, 304, 32 }));
    loading.addChild(makeShape(progressTrack(304, 16), {}, 0, 44, Taps::No));
    loading.addChild(makeShape(progressFill(304, 16), "barra", 0, 44, Taps::No));
    loading.setVisible(false);

    screen->addChild(makeText("label2", "Open File:", textStyle(30, Tone::Gold, Weight::Bold), { 44, 430, 552, 40 }));
    // The list ends at 476 + 374 = 850, which leaves 16 above the Back button.
    screen->addChild(persistence::slotList("btnCarregar", { 40, 476, 560, 374 }));
    screen->addChild(textButton("btnVoltar", "Back", ButtonLook::Secondary, kBackFrame));
    return screen;
}

std::unique_ptr<Node> buildModelScreen()
{
    auto screen = std::make_unique<Node>("telaModelos");
    screen->addChild(makeShape(screenBackdrop()));
    auto instructions = makeText("instrucoes", "Select a pose to create your character.",
        textStyle(26, Tone::Cream, Weight::Bold, TextAlign::Center), { 40, 34, 560, 76 }, Wrap::Yes);
    instructions->setCentreVertically(true);
    screen->addChild(std::move(instructions));

    // Two columns of three cards and a row of places still to come: all of it fits the
    // pane, so the screen reads the same with either scroll axis switched off.
    auto modelos = std::make_unique<Node>("modelos");
    // The remainder picks the column and the quotient the row: the fourth card, i = 3, goes to x
    // 308, y 218. With cards of 284 by 206, the steps of 300 and 218 leave gaps of 16 and 12.
    int i = 0;
    for (const auto& model : catalogue::models()) {
        modelos->addChild(modelButton(model, 8 + (i % 2) * 300.0, (i / 2) * 218.0));
        ++i;
    }
    // These plates take the fourth row, at y 654, and end at 734, inside the pane's 740. The row
    // is fixed at 3 rather than taken from the model count, so a seventh model would land on the
    // first plate.
    for (int k = 0; k < 2; ++k) {
        double x = 8 + k * 300.0, y = 3 * 218.0;
        modelos->addChild(makeShape(comingSoonPlate(284, 80), {}, x, y, Taps::No));
        auto soon = makeText("label" + std::to_string(k + 1), "Coming Soon", textStyle(26, Tone::Gold, Weight::Bold, TextAlign::Center),
            { x + 60, y + 8, 214, 64 });
        soon->setCentreVertically(true);
        modelos->addChild(std::move(soon));
    }
    auto& resize = screen->add<Node>("scrollResize");
    resize.setPosition(20, 118);
    resize.addChild(scrollPane("scrollModelos", { 0, 0, 600, 740 }, ScrollAxis::Vertical, std::move(modelos)));

    screen->addChild(textButton("btnVoltar", "Back", ButtonLook::Secondary, kBackFrame));
    return screen;
}

std::unique_ptr<Node> buildStartScreen()
{
    // This one constant sizes both the clip and the two alpha tables below, so a frame added here
    // needs a value in each table. After a tap, play() runs to the last frame and stops there;
    // going to "aparece" brings the first frame back.
    constexpr int frames = 8;
    auto screen = std::make_unique<Clip>("telaIniciar", frames);
    screen->addLabel("aparece", 1);
    screen->setAtEnd(Clip::AtEnd::Stop);
    // The scene covers the whole area, so a tap anywhere lands on the screen.
    screen->addChild(makeShape(titleScene()));

    auto titulo = std::make_unique<Clip>("titulo");
    titulo->setPosition(0, 212);
    titulo->addChild(makeText("titulo", "Orvandel", textStyle(96, Tone::Gold, Weight::Bold, TextAlign::Center), { 20, 0, 600, 120 }));
    titulo->addChild(makeShape(divider(360), {}, 140, 118, Taps::No));
    titulo->addChild(makeText("subtitulo", "Tolvane", textStyle(40, Tone::Cream, Weight::Regular, TextAlign::Center), { 20, 136, 600, 54 }));
    // Taken before the move empties the pointer. The node itself stays where it is, now owned by
    // the screen, so the frame handler can keep the reference; the button below is treated the
    // same way.
    auto& title = *titulo;
    screen->addChild(std::move(titulo));

    // The prompt flashes when tapped: its glow shows on every other frame.
    auto glow = halo(440, 180);
    for (int f : { 2, 4, 6 })
        screen->addFrameChild(makeShape(glow, {}, 100, 386, Taps::No), f);
    auto btnIniciar = std::make_unique<Clip>("btnIniciar");
    btnIniciar->setPosition(120, 416);
    auto prompt = makeText("iniciar", "Touch \n to Start", textStyle(42, Tone::Cream, Weight::Bold, TextAlign::Center), { 0, 0, 400, 120 });
    prompt->setCentreVertically(true);
    btnIniciar->addChild(std::move(prompt));
    auto& button = *btnIniciar;
    screen->addChild(std::move(btnIniciar));
    // Shown while a hero from an earlier session is kept: the way back to it in one tap.
    auto continuar = textButton("btnContinuar", "Continue", ButtonLook::Primary, { 170, 560, 300, 80 });
    continuar->setVisible(false);
    screen->addChild(std::move(continuar));

    screen->addChild(makeText("creditos", texts::englishText("telaIniciar.creditos"), textStyle(22, Tone::Cream, Weight::Regular, TextAlign::Center), { 20, 904, 600, 30 }));

    // The prompt is at full strength on frames 2, 4 and 6, when the glow shows, dims to 0.35 on 3
    // and 5, and is gone by 8. Static storage lets the handler use the tables without capturing
    // them and long after this function has returned.
    static constexpr std::array<double, frames> promptAlpha { 1, 1, 0.35, 1, 0.35, 1, 0.5, 0 };
    static constexpr std::array<double, frames> titleAlpha { 1, 1, 1, 1, 1, 0.9, 0.75, 0.6 };
    // Frames count from 1 and the tables from 0, hence the subtraction. The handler is stored in
    // the screen that owns both nodes, so its references last as long as it does.
    screen->onFrameChanged = [&button, &title](int frame) {
        button.setAlpha(promptAlpha[std::size_t(frame - 1)]);
        title.setAlpha(titleAlpha[std::size_t(frame - 1)]);
    };
    screen->gotoAndStop(1);
    return screen;
}

// Most lookups start from a screen already found rather than from the root, because names repeat:
// "btnVoltar" is on both the model and the load screen, and "modelos" is the node of cards on one
// and the picture clip on the other.
MainRoadElements MainRoadElements::find(const Node& root)
{
    MainRoadElements e;
    e.telaIniciar = &require<Clip>(root, "telaIniciar");
    e.btnContinuar = &require<ui::Button>(*e.telaIniciar, "btnContinuar");
    e.telaModelos = &require(root, "telaModelos");
    e.modelPane = &require<ui::ScrollPane>(*e.telaModelos, "scrollResize.scrollModelos");
    e.modelCards = &require(*e.telaModelos, "modelos");
    e.btnVoltarModelos = &require<ui::Button>(*e.telaModelos, "btnVoltar");
    e.telaCarregar = &require(root, "telaCarregar");
    e.loadPicture = &require<Clip>(*e.telaCarregar, "modelos");
    for (const auto& m : catalogue::models()) {
        // The model's enum value is the index in all three arrays, and MainRoad uses the same one
        // to attach handlers and pictures, so every value must be below kModelCount.
        auto i = std::size_t(m.model);
        e.modelButtons[i] = &require<ui::Button>(*e.modelCards, m.button);
        e.cardPortraits[i] = &require(*e.modelButtons[i], "retrato");
        e.loadPortraits[i] = &require(*e.loadPicture, std::string(m.button) + ".retrato");
    }
    e.btnNovo = &require<ui::Button>(*e.telaCarregar, "btnNovo");
    e.carregandoModelo = &require(*e.telaCarregar, "carregandoModelo");
    e.barra = &require(*e.carregandoModelo, "barra");
    e.loadSlots = persistence::SlotButtons::find(root, "telaCarregar", "btnCarregar");
    e.btnVoltarCarregar = &require<ui::Button>(*e.telaCarregar, "btnVoltar");
    return e;
}

}
