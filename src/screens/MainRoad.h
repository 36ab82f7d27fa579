#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/BodyPresets.h"
#include "persistence/EditorEntry.h"
#include "persistence/SaveSlots.h"
#include "platform/AssetLoader.h"
#include "screens/MainRoadLayout.h"

#include <functional>
#include <vector>

namespace orv::screens {

// The way into the editor: the start screen, the model choice with the figure's assembly,
// and the load screen's New Character and Back.
class MainRoad {
public:
    // Attaches the main road's handlers and starts loading the six model pictures of the
    // model and load screens (small preview files, not item assets).
    // The advertisements asked for when New Character takes the user into the editor.
    using AdRequest = std::function<void(engine::TapEvent&)>;

    MainRoad(const MainRoadElements& elements, catalogue::EditorState& state, catalogue::Figure& figure,
        engine::Node& palco, catalogue::Animations& animations, persistence::SaveSlots& slots,
        editing::BodyPresets& presets, persistence::EditorEntry& entry, platform::AssetLoader& loader, AdRequest adsOnNewCharacter);
    ~MainRoad();
    MainRoad(const MainRoad&) = delete;
    MainRoad& operator=(const MainRoad&) = delete;

    void btnIniciarClick(engine::TapEvent& e);
    void btnVoltarModelosClick(engine::TapEvent& e);
    // The model choice, btnModeloGuerreiroMClick ... btnModeloLadinoFClick.
    void escolheModelo(catalogue::ModelId model, engine::TapEvent& e);
    void btnVoltarCarregarClick(engine::TapEvent& e);
    void btnNovoAClick(engine::TapEvent& e);

    // Whether the load screen waits for the chosen model's figure to arrive.
    bool figureLoading() const { return !m_figure.complete(); }
    // Builds a model's figure on the stage as a model choice does, with the slot lists and
    // the load screen's picture following, but without leaving the screen the user is on.
    void buildFigure(catalogue::ModelId model);

    // Told when a character starts afresh: a model is chosen, or New Character is tapped
    // (the history starts over).
    std::function<void()> freshStart;
    // Told when the user leaves the load screen by its Back: whatever waited there to open
    // the editor must not happen behind the model screen.
    std::function<void()> leftLoadScreen;
    // Told when New Character takes the user into the editor.
    std::function<void()> intoEditor;

private:
    void assemble(catalogue::ModelId model);
    // New Character once the figure is whole.
    void newCharacter(engine::TapEvent& e);
    void updateLoadingLook();
    void loadModelPictures();

    const MainRoadElements& m_elements;
    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    engine::Node& m_palco;
    persistence::SaveSlots& m_slots;
    editing::BodyPresets& m_presets;
    platform::AssetLoader& m_loader;
    std::vector<platform::AssetLoader::Ticket> m_pictureLoads;
    engine::Tween& m_desapareceIniciar;
    engine::Tween& m_apareceIniciar;
    engine::Tween& m_desapareceModelos;
    engine::Tween& m_apareceModelos;
    engine::Tween& m_desapareceCarregar;
    engine::Tween& m_aparecePropaganda;
    AdRequest m_adsOnNewCharacter;
    persistence::EditorEntry& m_entry;
};

}
