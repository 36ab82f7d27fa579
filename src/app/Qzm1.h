#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/BodyPresets.h"
#include "editing/CleanView.h"
#include "editing/Colouring.h"
#include "editing/ItemBrowser.h"
#include "editing/VariantChoice.h"
#include "editing/Zoom.h"
#include "engine/Stage.h"
#include "platform/Services.h"
#include "platform/Stores.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui {
class ColorPicker;
}

namespace orv::app {

// The main object: the whole app. Built once at launch, it creates the editor state, opens
// the save-slot stores, creates the layer objects, prepares every asset address, creates
// every animation, applies the interface texts and connects every control to its handler.
// After that nothing runs except in answer to an event.
class qzm1 {
public:
    using Handler = std::function<void(engine::TapEvent&)>;

    explicit qzm1(platform::Services& services);
    ~qzm1();
    qzm1(const qzm1&) = delete;
    qzm1& operator=(const qzm1&) = delete;

    engine::Stage& stage() { return m_stage; }
    platform::Services& services() { return m_services; }
    catalogue::EditorState& state() { return m_state; }
    const catalogue::EditorState& state() const { return m_state; }
    catalogue::Figure& figure() { return m_figure; }
    catalogue::Animations& animations() { return m_animations; }
    editing::Zoom& zoom() { return m_zoom; }
    editing::ItemBrowser& itemBrowser() { return m_browser; }
    platform::Store& slotStore(catalogue::ModelId model, int slot);
    // "Nenhum" or the open group's id.
    std::string openGroupName() const;

    // Hands over what finished off the app thread: loads, file reads, ad reports.
    void deliver();
    // Runs one frame: delivers, then advances the animations by dt seconds.
    void frame(double dt);
    // Whether anything still moves or waits (animations, loads, reads).
    bool busy() const;

    // Every tap handler by its name ("btnIniciarClick", "btnPeleClick", "mcCabelotClick").
    const Handler* handler(std::string_view name) const;

    // Main road.
    void btnIniciarClick(engine::TapEvent& e);
    void btnVoltarModelosClick(engine::TapEvent& e);
    void btnNovoAClick(engine::TapEvent& e);
    void btnVoltarCarregarClick(engine::TapEvent& e);
    void btnPropagandaSairClick(engine::TapEvent& e);
    // The model choice (btnModeloGuerreiroMClick ... btnModeloLadinoFClick).
    void escolheModelo(catalogue::ModelId model, engine::TapEvent& e);

    // Editing entry points.
    void zoomIn() { m_zoom.zoomIn(); }
    void zoomOut() { m_zoom.zoomOut(); }
    void mudaCor(int picker);
    void btnFisicoClick(int preset, engine::TapEvent& e) { m_presets.apply(preset, e); }
    void inserirTileItem(engine::TapEvent& e);

    // Writes every text of the interface in the system's language.
    void alteraLinguagem();
    // The two help addresses the language chose.
    const std::string& ajudalink() const { return m_ajudalink; }
    const std::string& exportarlink() const { return m_exportarlink; }

    // Slot refresh of the save and load screens (the slot lists of the current model).
    void verificaLoad();

    // Whether the load screen waits for the chosen model's figure to arrive.
    bool figureLoading() const { return !m_figure.complete(); }

private:
    void addHandler(std::string name, Handler handler);
    void attach(std::string_view elementPath, std::string_view handlerName);
    enum class Axis { Horizontal, Vertical };
    // Hands a scroll pane its content clip from the layout, with one axis switched off.
    void adoptScrollContent(std::string_view panePath, std::string_view contentPath, Axis switchedOff);
    void createScreen(std::string_view screen, bool stopOnSome);
    void setUpSidePanel();
    void setUpColourPickers();
    void loadModelPictures();
    void updateLoadingLook();
    engine::Node* element(std::string_view path) const;
    engine::Clip* clip(std::string_view path) const;

    platform::Services& m_services;
    engine::Stage m_stage;
    catalogue::EditorState m_state;
    std::vector<platform::Store*> m_stores;
    catalogue::Figure m_figure;
    catalogue::Animations m_animations;
    editing::Zoom m_zoom;
    editing::ItemBrowser m_browser;
    editing::VariantChoice m_variants;
    editing::Colouring m_colouring;
    editing::BodyPresets m_presets;
    std::unique_ptr<editing::CleanView> m_cleanView;
    std::map<std::string, Handler, std::less<>> m_handlers;
    std::array<ui::ColorPicker*, 3> m_pickers {};
    // A load-screen action that waits for the figure's assets.
    std::function<void()> m_afterFigure;
    std::string m_ajudalink;
    std::string m_exportarlink;
};

}
