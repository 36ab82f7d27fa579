#include "screens/MainRoad.h"

#include "ui/Button.h"
#include "ui/ScrollPane.h"

#include <utility>

namespace orv::screens {

using catalogue::ModelId;

MainRoad::MainRoad(const MainRoadElements& elements, catalogue::EditorState& state, catalogue::Figure& figure,
    engine::Node& palco, catalogue::Animations& animations, persistence::SaveSlots& slots, editing::BodyPresets& presets,
    persistence::EditorEntry& entry, platform::AssetLoader& loader, AdRequest adsOnNewCharacter)
    : m_elements(elements)
    , m_state(state)
    , m_figure(figure)
    , m_palco(palco)
    , m_slots(slots)
    , m_presets(presets)
    , m_loader(loader)
    , m_desapareceIniciar(animations.require("desapareceIniciar"))
    , m_apareceIniciar(animations.require("apareceIniciar"))
    , m_desapareceModelos(animations.require("desapareceModelos"))
    , m_apareceModelos(animations.require("apareceModelos"))
    , m_desapareceCarregar(animations.require("desapareceCarregar"))
    , m_aparecePropaganda(animations.require("aparecePropaganda"))
    , m_adsOnNewCharacter(std::move(adsOnNewCharacter))
    , m_entry(entry)
{
    // Start screen: a tap anywhere on it.
    m_elements.telaIniciar->onTap([this](engine::TapEvent& e) { btnIniciarClick(e); });

    // Model screen: the cards scroll horizontally only.
    m_elements.modelPane->setVerticalScroll(ui::ScrollPolicy::Off);
    m_elements.modelPane->setContent(*m_elements.modelCards);
    for (const auto& m : catalogue::models()) {
        ModelId id = m.model;
        m_elements.modelButtons[std::size_t(id)]->onTap([this, id](engine::TapEvent& e) { escolheModelo(id, e); });
    }
    m_elements.btnVoltarModelos->onTap([this](engine::TapEvent& e) { btnVoltarModelosClick(e); });

    // Load screen.
    m_elements.btnNovo->onTap([this](engine::TapEvent& e) { btnNovoAClick(e); });
    m_elements.btnVoltarCarregar->onTap([this](engine::TapEvent& e) { btnVoltarCarregarClick(e); });

    m_figure.onArrival = [this] { updateLoadingLook(); };
    loadModelPictures();
    updateLoadingLook();
}

MainRoad::~MainRoad()
{
    // A picture still on its way must not land in a screen that is gone.
    for (auto ticket : m_pictureLoads)
        m_loader.cancel(ticket);
}

void MainRoad::btnIniciarClick(engine::TapEvent&)
{
    m_desapareceIniciar.start();
    m_elements.telaIniciar->play();
    m_slots.verificaLoad();
}

void MainRoad::btnVoltarModelosClick(engine::TapEvent&)
{
    m_apareceIniciar.start();
    m_elements.telaIniciar->gotoAndStop("aparece");
}

void MainRoad::escolheModelo(ModelId model, engine::TapEvent&)
{
    auto& info = catalogue::model(model);
    m_state.modeloTipo = std::string(info.id);
    m_elements.loadPicture->gotoAndStop(info.number);
    m_desapareceModelos.start();
    // The figure's loads first, so that they arrive ahead of the portraits' that the
    // slots' refresh starts.
    assemble(model);
    m_slots.verificaLoad();
    if (freshStart)
        freshStart();
}

void MainRoad::buildFigure(ModelId model)
{
    auto& info = catalogue::model(model);
    m_state.modeloTipo = std::string(info.id);
    m_elements.loadPicture->gotoAndStop(info.number);
    // The figure's loads first, so that they arrive ahead of the portraits' that the
    // slots' refresh starts.
    assemble(model);
    m_slots.verificaLoad();
}

void MainRoad::assemble(ModelId model)
{
    // A tap into the editor that waited for the previous figure does not carry over.
    m_entry.drop();
    m_figure.assemble(model, m_palco);
    updateLoadingLook();
}

void MainRoad::btnVoltarCarregarClick(engine::TapEvent&)
{
    m_apareceModelos.start();
    m_entry.drop();
    if (leftLoadScreen)
        leftLoadScreen();
}

void MainRoad::btnNovoAClick(engine::TapEvent& e)
{
    // The editor opens on a whole figure: a tap while the model's assets still arrive is
    // carried out when the last one is in, unless the user leaves first.
    m_entry.enter([this, e]() mutable { newCharacter(e); });
}

void MainRoad::newCharacter(engine::TapEvent& e)
{
    if (m_adsOnNewCharacter)
        m_adsOnNewCharacter(e);
    m_aparecePropaganda.start();
    m_presets.apply(1, e);
    m_desapareceCarregar.start();
    if (freshStart)
        freshStart();
    if (intoEditor)
        intoEditor();
}

void MainRoad::updateLoadingLook()
{
    bool loading = figureLoading();
    m_elements.carregandoModelo->setVisible(loading);
    m_elements.barra->setScaleX(double(m_figure.arrivedCount()) / double(catalogue::kLayerCount));
    double look = loading ? 0.45 : 1.0;
    m_elements.btnNovo->setAlpha(look);
    m_elements.loadSlots.content->setAlpha(look);
}

void MainRoad::loadModelPictures()
{
    // Each model's picture goes on its card of the model screen and on its frame of the
    // load screen's picture, scaled to fit its place and centred in it.
    auto place = [this](const std::string& asset, engine::Node* slot, engine::Size size) {
        m_pictureLoads.push_back(m_loader.load(asset, [slot, size](std::unique_ptr<engine::Node> picture) {
            if (!picture)
                return;
            engine::Rect b = picture->localBounds();
            if (b.isEmpty())
                return;
            double s = std::min(size.width / b.width, size.height / b.height);
            picture->setScale(s);
            picture->setPosition((size.width - b.width * s) / 2 - b.x * s, (size.height - b.height * s) / 2 - b.y * s);
            slot->addChild(std::move(picture));
        }));
    };
    for (const auto& m : catalogue::models()) {
        std::string asset = "itens/" + std::string(m.id) + "/modelo";
        auto i = std::size_t(m.model);
        place(asset, m_elements.cardPortraits[i], kCardPortraitSize);
        place(asset, m_elements.loadPortraits[i], kLoadPortraitSize);
    }
}

}
