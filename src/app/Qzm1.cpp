#include "app/Qzm1.h"

#include "app/Screens.h"
#include "engine/EveryFrame.h"
#include "engine/Require.h"
#include "engine/StillCopy.h"
#include "platform/AdClient.h"
#include "platform/AssetLoader.h"
#include "platform/Documents.h"
#include "platform/FileDrops.h"
#include "platform/Pictures.h"
#include "settings/Settings.h"
#include "texts/Texts.h"
#include "ui/Notice.h"
#include "ui/ScrollPane.h"
#include "ui/TextInput.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"

namespace orv::app {

namespace {

services::SiteAddresses siteAddresses()
{
    return { settings::kSiteHost, settings::kStoreUrl, settings::kFacebookUrl, settings::kInstagramUrl, settings::kTwitterUrl,
        settings::kYoutubeUrl };
}

Elements layOut(engine::Stage& stage, platform::Clipboard& clipboard, const StartOptions& options)
{
    buildLayout(stage, LayoutOptions { &clipboard });
    if (options.alterLayout)
        options.alterLayout(stage);
    return Elements::find(stage);
}

}

// The start-up order. Each line builds one room; what a room needs is built above it.
qzm1::qzm1(platform::Services& services, const StartOptions& options)
    : m_services(services)
    // The design area, which the stage fits whole and uniformly into any window.
    , m_stage(house::kDesignWidth, house::kDesignHeight)
    // Every screen, panel and control, looked up once: a missing element stops here.
    , m_elements(layOut(m_stage, services.clipboard, options))
    // The editor state, read and written by every room below.
    , m_state()
    // The 120 save-slot stores, straight after the state.
    , m_slots(services.stores, m_state, m_elements.mainRoad.loadSlots, m_elements.save.slots)
    // The 54 layer objects, empty and off the stage, and every model's asset addresses.
    , m_figure(services.assets)
    // The one tap into the editor that may wait for the figure's assets.
    , m_entry(m_figure)
    // The zoom animations, from the stage container's own size before any layer is on it.
    , m_animations()
    , m_zoom(m_state, m_animations, m_stage.timeline(), m_elements.editor)
    // The outside links; their help pages follow the language the texts choose.
    , m_links(services.browser, siteAddresses(),
          [this](const std::string& path) -> engine::Node& { return engine::require<ui::Button>(m_stage, path); })
    // The messages about outcomes; they speak the language the texts choose.
    , m_notices(*m_elements.mensagem)
    // The interface texts, before any screen's width is measured.
    , m_texts(m_stage, *m_elements.menu.telaPropaganda, services.locale,
          [this](texts::Language language) {
              m_links.setLanguage(language);
              m_notices.setLanguage(language);
          })
    // Every screen's slides from its measured width, and each screen at its resting place.
    , m_slides(setUpScreens(m_stage, m_animations))
    // The group menu, the item grid and the taps on the figure, which open a group.
    , m_browser(m_state, m_figure, m_animations, m_zoom, services.assets, m_elements.editor)
    , m_variants(m_state, m_figure, m_browser, *m_elements.editor.tileItens)
    // The body-type buttons.
    , m_presets(m_state, m_figure, m_elements.editor)
    , m_cleanView(m_state, m_stage, m_figure.noGroup(), m_elements.editor)
    // The advertising objects; they ask the service for nothing until start-up ends.
    , m_ads(services.ads, services.log, settings::kBannerAdUnit, settings::kInterstitialAdUnit)
    // The main road into the editor; New Character asks for the advertisements and
    // applies a body preset.
    , m_mainRoad(m_elements.mainRoad, m_state, m_figure, *m_elements.editor.palco, m_animations, m_slots, m_presets, m_entry,
          services.assets, [this](engine::TapEvent& e) { m_ads.requestAt(services::Advertising::Moment::LoadScreenNew, e); })
    // The character code between the figure and its carriers; a code of another model
    // builds that model's figure as a model choice does.
    , m_codes(m_state, m_figure, *m_elements.editor.palco, m_stage.timeline(), *m_elements.editor.textName, *m_elements.textSaveCode,
          *m_elements.textLoadCode, services.log, [this](catalogue::ModelId model) { rebuildFigure(model); })
    // The save and load buttons; a loaded slot asks for the advertisements.
    , m_slotFlows(m_slots, m_codes, m_notices, m_state, *m_elements.textSaveCode, *m_elements.textLoadCode, m_animations, m_entry,
          [this](engine::TapEvent& e) {
              m_ads.requestAt(services::Advertising::Moment::SlotLoaded, e);
              m_workingHero.enteredEditor();
          })
    // The portraits on the slot buttons, drawn from the stored codes on the model's assets.
    , m_portraits(m_slots, m_state, services.assets, services.pictures, m_figure)
    // The code screen with the system clipboard.
    , m_codeScreen(m_elements.code, m_codes, *m_elements.textSaveCode, *m_elements.textLoadCode, services.clipboard,
          m_notices, m_animations)
    // The export of the figure as an image, and its screen's Back.
    , m_imageExport(m_elements.exporting, *m_elements.editor.palco, *m_elements.editor.textName, m_codes, m_animations,
          services.documents, services.pictures, m_notices)
    // The editor menu, its questions and the screens it opens.
    , m_menu(m_elements.menu, *m_elements.mainRoad.telaIniciar, m_elements.save, m_animations, m_zoom, m_texts,
          screens::Menu::Actions {
              [this](engine::TapEvent& e) { m_codeScreen.btnCodigoClick(e); },
              [this](engine::TapEvent& e) { m_imageExport.btnExportarClick(e); },
              [this] { m_ads.hideBanner(); },
          })
    // The colour pickers, the last controls of the editor.
    , m_colouring(m_state, m_figure, m_elements.editor)
    // Undo and redo; stepping back over a code of another model rebuilds that model.
    , m_history(m_state, m_figure, m_stage, m_elements.editor, [this](catalogue::ModelId model) { rebuildFigure(model); })
    // The dice of a fresh hero, one step of the history a roll.
    , m_dice(m_state, m_figure, m_history, services.clock, m_elements.editor)
    // A picture dropped onto the window brings back the character it carries.
    , m_pictureDrop(services.drops, m_codes, *m_elements.textLoadCode, m_notices, m_animations, [this] { return dropPlace(); })
    // The hero being edited, kept between runs, and the start screen's way back to it.
    , m_workingHero(services.working, m_state, m_figure, m_codes, m_history, m_notices, *m_elements.textLoadCode,
          *m_elements.editor.medida, *m_elements.mainRoad.telaIniciar, *m_elements.mainRoad.btnContinuar, m_animations, services.log,
          [this](engine::TapEvent& e) { m_ads.requestAt(services::Advertising::Moment::SlotLoaded, e); })
{
    // Every edit of the figure is a step of the history; a new character starts it over.
    auto record = [this] { m_history.record(); };
    m_variants.edited = record;
    m_colouring.edited = record;
    m_presets.edited = record;
    m_codes.applied = record;
    m_codes.aboutToRead = [this] {
        if (m_figure.complete())
            m_history.record();
    };
    m_mainRoad.freshStart = [this] { m_history.startAfresh(); };
    // Back on the load screen: a code still waiting for its figure there is not read behind
    // the model screen.
    m_mainRoad.leftLoadScreen = [this] { m_codes.dropWaitingReads(); };
    m_history.stepped = [this] { m_workingHero.edited(); };
    m_mainRoad.intoEditor = [this] { m_workingHero.enteredEditor(); };
    // The name field's default stands in for a name: focusing it selects it, so typing
    // replaces it; near the typing limit the field shows how many characters remain.
    auto* textName = m_elements.editor.textName;
    textName->setRemainingShownFrom(5);
    textName->selectsAllOnFocus = [textName] {
        for (const auto& entry : texts::interfaceTexts()) {
            if (entry.path != "textName")
                continue;
            for (texts::Language language : texts::kLanguages) {
                if (textName->text() == entry.in(language))
                    return true;
            }
        }
        return false;
    };
    // The slot a save went to, per model, where the slot lists open next.
    for (int n = 1; n <= int(catalogue::kSlotsPerModel); ++n) {
        m_elements.save.slots.buttons[std::size_t(n - 1)]->onTap([this, n](engine::TapEvent&) {
            if (auto model = m_state.model())
                m_lastSaved[std::size_t(*model)] = n;
        });
    }
    // Escape and Enter answer the screen on top before the history's own shortcuts.
    m_stage.unhandledKey = [this, historyKeys = m_stage.unhandledKey](engine::KeyEvent& e) {
        answerKey(e);
        if (!e.handled && historyKeys)
            historyKeys(e);
    };
    m_colouring.refused = [this](bool groupOpen) {
        m_notices.say(groupOpen ? persistence::Message::NothingToColour : persistence::Message::ChoosePartFirst);
    };
    // What the open group's parts wear can change from many places (a tile, the dice, an
    // undo, a code, a dropped picture); the pickers follow it before every frame.
    m_stage.addChild(std::make_unique<engine::EveryFrame>("acompanhamento", [this] {
        m_zoom.followPreset();
        m_colouring.follow();
        m_browser.follow();
        followEditor();
        if (m_heldFigure && m_figure.complete())
            releaseHeldFigure();
        followSlotLists();
        placeNotice();
    }));

    // Saves that could not be read are not lost without a word: the file was kept aside.
    if (services.stores.startedAfresh())
        m_notices.say(persistence::Message::SavesUnreadable);

    // The very last step: the advertising objects start, and the first interstitial is
    // asked for at once.
    m_ads.start();
}

qzm1::~qzm1() = default;

std::string qzm1::openGroupName() const
{
    auto g = m_figure.groupOfKey(m_state.desenhoAtual);
    return g ? std::string(catalogue::group(*g).id) : std::string("Nenhum");
}

void qzm1::rebuildFigure(catalogue::ModelId model)
{
    // The figure on the stage stays in view, as a still picture over the layers, until
    // the new one has arrived whole: the stage never shows empty or half built.
    auto& palco = *m_elements.editor.palco;
    if (!m_heldFigure && m_figure.complete() && m_figure.model()) {
        auto still = engine::stillCopy(palco);
        still->setName("figuraAnterior");
        still->setPosition(0, 0);
        still->setScale(1);
        still->setAlpha(1);
        still->setClipRect(std::nullopt);
        m_heldFigure = still.get();
        m_heldFigureLife = still->lifeToken();
        m_mainRoad.buildFigure(model);
        palco.addChild(std::move(still));
        // Gone before anything that waits for the new figure runs (an export draws the
        // stage); a build that drops this action leaves it to the per-frame check.
        m_figure.whenComplete([this] { releaseHeldFigure(); });
        return;
    }
    m_mainRoad.buildFigure(model);
    // Layers stacked again by the new model stay beneath the still picture.
    if (m_heldFigure && !m_heldFigureLife.expired()) {
        palco.moveChildToTop(*m_heldFigure);
        m_figure.whenComplete([this] { releaseHeldFigure(); });
    }
}

void qzm1::releaseHeldFigure()
{
    if (!m_heldFigureLife.expired()) {
        if (engine::Node* parent = m_heldFigure->parent())
            m_stage.deferRelease(parent->removeChild(*m_heldFigure));
    }
    m_heldFigure = nullptr;
    m_heldFigureLife.reset();
}

namespace {

// The screens that cover the editor, topmost first, with the button Escape presses (the
// way back or the answer that changes nothing) and the one Enter presses.
struct KeyAnswer {
    std::string_view screen;
    std::string_view escape;
    std::string_view enter;
};
constexpr std::array<KeyAnswer, 11> kKeyAnswers { {
    { "telaIniciar", {}, "telaIniciar" },
    { "telaModelos", "telaModelos.btnVoltar", {} },
    { "telaCarregar", "telaCarregar.btnVoltar", {} },
    { "telaCreditos", "telaCreditos.btnVoltar", {} },
    { "telaPropaganda", "telaPropaganda.btnPropagandaSair", {} },
    { "telaSair", "telaSair.btnNao", "telaSair.btnNao" },
    { "telaAviso", "telaAviso.btnNao", "telaAviso.btnNao" },
    { "telaNovo", "telaNovo.btnNao", "telaNovo.btnNao" },
    { "telaCodigo", "telaCodigo.btnVoltar", {} },
    { "telaExportar", "telaExportar.btnVoltar", {} },
    { "telaSalvar", "telaSalvar.btnVoltar", {} },
} };

}

void qzm1::answerKey(engine::KeyEvent& event)
{
    if (event.modifiers != engine::ModNone || (event.key != engine::Key::Escape && event.key != engine::Key::Enter))
        return;
    bool escape = event.key == engine::Key::Escape;
    auto press = [this, &event](std::string_view path) {
        if (engine::Node* target = m_stage.findPath(std::string(path)))
            m_stage.tapNode(*target);
        event.handled = true;
    };
    for (const auto& answer : kKeyAnswers) {
        engine::Node* screen = m_stage.findPath(std::string(answer.screen));
        // Only a screen at rest in view: one on its way in or out is no one's to answer yet.
        if (!screen || !screen->visible() || screen->x() != 0 || screen->y() != 0)
            continue;
        std::string_view target = escape ? answer.escape : answer.enter;
        // The code screen's enlarged QR code closes first.
        if (escape && answer.screen == "telaCodigo" && m_elements.code.qrAmpliado->visible())
            target = "telaCodigo.qrAmpliado";
        if (!target.empty())
            press(target);
        // The screen on top takes the key whether or not it has a use for it.
        return;
    }
    if (!escape)
        return;
    if (m_menu.isOpen())
        press("btnMenuFechar");
    else if (m_elements.editor.protecao->x() == 0)
        press("protecao");
    else if (m_state.menuLocal == 1)
        press("btnItens");
}

void qzm1::placeNotice()
{
    // Over the editor the notice stands under the name bar; the code screen's instruction
    // is there, so on that screen it stands over the QR code instead. It moves only
    // between notices.
    auto& notice = *m_elements.mensagem;
    if (notice.showing())
        return;
    bool codeScreen = m_elements.code.screen->x() > -m_stage.designSize().width && m_elements.code.screen->x() < m_stage.designSize().width;
    notice.setY(codeScreen ? kNoticeOnCodeScreen : kNoticeInEditor);
}

void qzm1::followSlotLists()
{
    // A list that slides in opens at its top, or at the slot saved last for this model,
    // not wherever it was left.
    auto place = [this](bool& wasSliding, const char* slide, const persistence::SlotButtons& list) {
        bool sliding = m_animations.require(slide).running();
        if (sliding && !wasSliding) {
            auto model = m_state.model();
            int n = model ? m_lastSaved[std::size_t(*model)] : 0;
            double y = n > 0 ? list.buttons[std::size_t(n - 1)]->y() - 8 : 0;
            list.pane->setScrollPosition({ 0, y });
        }
        wasSliding = sliding;
    };
    place(m_loadListSliding, "apareceCarregar", m_elements.mainRoad.loadSlots);
    place(m_saveListSliding, "apareceSalvar", m_elements.save.slots);
}

void qzm1::followEditor()
{
    // The menu zooms out to show the whole figure; back in the editor with a part of the
    // head still open in the browser, the stage frames the head again, so the browser and
    // the view agree. Only once nothing covers the editor: a code written or a slot saved
    // on the way keeps the unzoomed stage.
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group || m_state.menuLocal != 1 || m_state.tamanhoPalco != catalogue::ZoomState::Corpo)
        return;
    if (catalogue::group(*group).zoom != catalogue::Zoom::In || m_menu.isOpen() || !screensInView(m_stage, m_animations).empty())
        return;
    // Not half way through the zoom out, which would make the stage jump.
    if (m_elements.editor.palco->scaleX() != 1)
        return;
    m_zoom.zoomIn();
}

persistence::PictureDrop::Place qzm1::dropPlace()
{
    using Place = persistence::PictureDrop::Place;
    auto covering = screensInView(m_stage, m_animations);
    if (covering.empty())
        return Place::Editor;
    return covering.size() == 1 && covering.front() == "telaCarregar" ? Place::LoadScreen : Place::Elsewhere;
}

void qzm1::deliver()
{
    m_services.assets.deliverCompleted();
    m_services.documents.deliverCompleted();
    m_services.pictures.deliverCompleted();
    m_services.ads.deliverCompleted();
    m_services.drops.deliverCompleted();
}

void qzm1::frame(double dt)
{
    deliver();
    m_stage.advance(dt);
}

void qzm1::atQuit() { m_workingHero.atQuit(); }

void qzm1::windowFocused() { m_slots.verificaLoad(); }

bool qzm1::busy() const
{
    return m_stage.needsFrame() || m_browser.dressing() || m_services.assets.pending() || m_services.documents.pending() || m_services.pictures.pending()
        || m_services.ads.pending() || m_services.drops.pending();
}

}
