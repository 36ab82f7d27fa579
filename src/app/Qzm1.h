#pragma once

#include "app/Layout.h"
#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/BodyPresets.h"
#include "editing/CleanView.h"
#include "editing/Colouring.h"
#include "editing/Dice.h"
#include "editing/History.h"
#include "editing/ItemBrowser.h"
#include "editing/VariantChoice.h"
#include "editing/Zoom.h"
#include "engine/Stage.h"
#include "persistence/CharacterCodes.h"
#include "persistence/CodeScreen.h"
#include "persistence/EditorEntry.h"
#include "persistence/ImageExport.h"
#include "persistence/Notices.h"
#include "persistence/PictureDrop.h"
#include "persistence/SaveSlots.h"
#include "persistence/SlotFlows.h"
#include "persistence/SlotPortraits.h"
#include "persistence/WorkingHero.h"
#include "platform/Services.h"
#include "screens/InterfaceTexts.h"
#include "screens/MainRoad.h"
#include "screens/Menu.h"
#include "services/Advertising.h"
#include "services/Links.h"

#include <array>
#include <functional>
#include <string>

namespace orv::app {

// What a test or a tool may change of the start-up.
struct StartOptions {
    // Runs on the laid-out tree before the app looks its elements up.
    std::function<void(engine::Stage&)> alterLayout;
};

// The main object: the whole app. It builds and owns every room of the app in the order
// of start-up and holds no behaviour of its own; after that nothing runs except in answer
// to an event.
class qzm1 {
public:
    explicit qzm1(platform::Services& services, const StartOptions& options = {});
    ~qzm1();
    qzm1(const qzm1&) = delete;
    qzm1& operator=(const qzm1&) = delete;

    engine::Stage& stage() { return m_stage; }
    const Elements& elements() const { return m_elements; }
    catalogue::EditorState& state() { return m_state; }
    const catalogue::EditorState& state() const { return m_state; }
    catalogue::Figure& figure() { return m_figure; }
    catalogue::Animations& animations() { return m_animations; }
    editing::Zoom& zoom() { return m_zoom; }
    editing::ItemBrowser& itemBrowser() { return m_browser; }
    persistence::SaveSlots& slots() { return m_slots; }
    persistence::CharacterCodes& codes() { return m_codes; }
    persistence::SlotFlows& slotFlows() { return m_slotFlows; }
    persistence::SlotPortraits& slotPortraits() { return m_portraits; }
    persistence::ImageExport& imageExport() { return m_imageExport; }
    screens::InterfaceTexts& texts() { return m_texts; }
    screens::MainRoad& mainRoad() { return m_mainRoad; }
    services::Links& links() { return m_links; }
    editing::History& history() { return m_history; }
    editing::Colouring& colouring() { return m_colouring; }
    editing::HeroDice& dice() { return m_dice; }
    persistence::WorkingHero& workingHero() { return m_workingHero; }
    // "Nenhum" or the open group's id.
    std::string openGroupName() const;
    // Where a dropped picture lands: the editor with nothing over it, the load screen alone,
    // or elsewhere.
    void followEditor();
    void followSlotLists();
    void placeNotice();
    // Escape goes back or closes what is on top; Enter starts and answers questions.
    void answerKey(engine::KeyEvent& event);
    static constexpr double kNoticeInEditor = 96;
    static constexpr double kNoticeOnCodeScreen = 684;
    // Builds another model's figure for a code or an undo, the old one held in view until
    // the new one is whole.
    void rebuildFigure(catalogue::ModelId model);
    void releaseHeldFigure();
    persistence::PictureDrop::Place dropPlace();

    // Hands over what finished off the app thread: loads, file reads, ad reports.
    void deliver();
    // Runs one frame: delivers, then advances the animations by dt seconds.
    void frame(double dt);
    // Whether anything still moves or waits (animations, loads, reads).
    bool busy() const;
    // The app is closing (the window closed, the process told to end): the hero in the
    // editor is kept before it goes.
    void atQuit();
    // The window came back to the front: the slot lists show what another copy of the app
    // may have saved meanwhile.
    void windowFocused();

private:
    platform::Services& m_services;
    engine::Stage m_stage;
    Elements m_elements;
    catalogue::EditorState m_state;
    persistence::SaveSlots m_slots;
    catalogue::Figure m_figure;
    persistence::EditorEntry m_entry;
    catalogue::Animations m_animations;
    editing::Zoom m_zoom;
    services::Links m_links;
    persistence::Notices m_notices;
    screens::InterfaceTexts m_texts;
    // How many slides the screens table made.
    const std::size_t m_slides;
    editing::ItemBrowser m_browser;
    editing::VariantChoice m_variants;
    editing::BodyPresets m_presets;
    editing::CleanView m_cleanView;
    services::Advertising m_ads;
    screens::MainRoad m_mainRoad;
    persistence::CharacterCodes m_codes;
    persistence::SlotFlows m_slotFlows;
    persistence::SlotPortraits m_portraits;
    persistence::CodeScreen m_codeScreen;
    persistence::ImageExport m_imageExport;
    screens::Menu m_menu;
    std::array<int, catalogue::kModelCount> m_lastSaved {};
    bool m_loadListSliding { false };
    bool m_saveListSliding { false };
    // The still picture of the figure a code of another model replaces, while that model
    // arrives.
    engine::Node* m_heldFigure { nullptr };
    std::weak_ptr<void> m_heldFigureLife;
    editing::Colouring m_colouring;
    editing::History m_history;
    editing::HeroDice m_dice;
    persistence::PictureDrop m_pictureDrop;
    persistence::WorkingHero m_workingHero;
};

}
