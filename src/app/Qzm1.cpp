#include "app/Qzm1.h"

#include "app/BuildSettings.h"
#include "app/Layout.h"
#include "app/Slides.h"
#include "editing/Palette.h"
#include "engine/TextField.h"
#include "platform/AdClient.h"
#include "platform/AssetLoader.h"
#include "platform/Documents.h"
#include "screens/Texts.h"
#include "ui/ColorPicker.h"
#include "ui/ScrollPane.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

namespace orv::app {

using catalogue::GroupId;
using catalogue::LayerId;
using catalogue::ModelId;

namespace {

constexpr double kDesignWidth = 640;
constexpr double kDesignHeight = 960;

// Writes a text into a text field or an input field.
void writeText(engine::Node* node, std::string_view text)
{
    if (auto* field = dynamic_cast<engine::TextField*>(node))
        field->setText(std::string(text));
    else if (auto* input = dynamic_cast<ui::TextInput*>(node))
        input->setText(std::string(text));
}

}

qzm1::qzm1(platform::Services& services)
    : m_services(services)
    , m_stage(kDesignWidth, kDesignHeight)
    , m_figure(services.assets)
    , m_zoom(m_state, m_animations)
    , m_browser(m_state, m_figure, m_animations, m_zoom, services.assets)
    , m_variants(m_state, m_figure)
    , m_colouring(m_state, m_figure)
    , m_presets(m_state, m_figure)
{
    // The screens, panels and controls as laid out; every step below addresses them by name.
    buildLayout(m_stage, LayoutOptions { &services.clipboard });

    // 1. The design area is shown whole, scaled uniformly: the stage's fit transform does
    //    that for whatever window the host gives it.
    // 2. The editor state starts as EditorState declares it; the open group becomes the
    //    key of no group as soon as the layer objects (and that key) exist.

    // 3. The 120 save-slot stores, model by model, slots 1 to 20.
    for (auto& m : catalogue::models()) {
        for (int slot = 1; slot <= catalogue::kSlotsPerModel; ++slot)
            m_stores.push_back(&services.stores.open(catalogue::storeName(m.model, slot)));
    }

    // 4. The layer objects, empty and off the stage; 5. every asset address.
    m_figure.createLayers();
    m_state.desenhoAtual = &m_figure.noGroup();
    m_figure.prepareAddresses();
    m_figure.onArrival = [this] { updateLoadingLook(); };

    // 6. The zoom animations, from the stage container's size before any layer is on it.
    auto* palco = element("palco");
    m_zoom.create(m_stage.timeline(), *palco);

    // 7. The interface texts, before any screen width is measured.
    alteraLinguagem();

    // Main-road handlers, by name.
    addHandler("btnIniciarClick", [this](auto& e) { btnIniciarClick(e); });
    addHandler("btnVoltarModelosClick", [this](auto& e) { btnVoltarModelosClick(e); });
    addHandler("btnNovoAClick", [this](auto& e) { btnNovoAClick(e); });
    addHandler("btnVoltarCarregarClick", [this](auto& e) { btnVoltarCarregarClick(e); });
    addHandler("btnPropagandaSairClick", [this](auto& e) { btnPropagandaSairClick(e); });
    for (auto& m : catalogue::models()) {
        ModelId id = m.model;
        addHandler(std::string(m.handler), [this, id](auto& e) { escolheModelo(id, e); });
    }

    // 8. Start screen: a tap anywhere on it.
    createScreen("telaIniciar", false);
    element("telaIniciar")->setX(0);
    attach("telaIniciar", "btnIniciarClick");

    // 9. Model screen.
    createScreen("telaModelos", false);
    element("telaModelos")->setX(0);
    adoptScrollContent("telaModelos.scrollModelos", "telaModelos.modelos", Axis::Vertical);
    for (auto& m : catalogue::models())
        attach("telaModelos.modelos." + std::string(m.button), m.handler);
    attach("telaModelos.btnVoltar", "btnVoltarModelosClick");

    // 10. Load screen.
    createScreen("telaCarregar", false);
    element("telaCarregar")->setX(0);
    attach("telaCarregar.btnNovo", "btnNovoAClick");
    adoptScrollContent("telaCarregar.scrollModelos", "telaCarregar.slots", Axis::Horizontal);
    attach("telaCarregar.btnVoltar", "btnVoltarCarregarClick");

    // 11. Menu, resting above the design area on its closed look.
    createScreen("menu", true);
    // 12 - 21. The dialogs and screens of the menu wait out of view.
    createScreen("telaNovo", true);
    createScreen("telaSalvar", false);
    adoptScrollContent("telaSalvar.scrollModelos", "telaSalvar.slots", Axis::Horizontal);
    createScreen("telaExportar", true);
    // 15. Clean view.
    m_cleanView = std::make_unique<editing::CleanView>(m_state, m_stage, m_figure.noGroup());
    addHandler("btnPrintClick", [this](auto& e) { m_cleanView->btnPrintClick(e); });
    addHandler("protecaoClick", [this](auto& e) { m_cleanView->protecaoClick(e); });
    attach("controles.btnPrint", "btnPrintClick");
    attach("protecao", "protecaoClick");
    createScreen("telaCodigo", true);
    createScreen("telaAviso", true);
    createScreen("telaCreditos", false);
    createScreen("telaSair", true);
    createScreen("telaPropaganda", false);
    attach("telaPropaganda.btnPropagandaSair", "btnPropagandaSairClick");

    // 22 - 23. Side panel and item grid.
    setUpSidePanel();

    // 24. Body-type buttons.
    m_presets.setIndicator(clip("controles.medida"));
    for (int n = 1; n <= 4; ++n) {
        std::string name = "btnFisico" + std::to_string(n) + "Click";
        addHandler(name, [this, n](auto& e) { btnFisicoClick(n, e); });
        attach("controles.btnFisico" + std::to_string(n), name);
    }
    addHandler("btnFisicoXClick", [this](auto& e) { m_presets.btnFisicoXClick(e); });

    // 25. Figure taps: each layer opens its group.
    for (auto& l : catalogue::layers()) {
        GroupId g = l.tappedGroup;
        std::string groupHandler(catalogue::group(g).handler);
        addHandler(std::string(l.tapHandler), [this, groupHandler](auto& e) {
            if (auto* h = handler(groupHandler))
                (*h)(e);
        });
        std::string tap(l.tapHandler);
        m_figure.layer(l.layer).onTap([this, tap](engine::TapEvent& e) {
            if (auto* h = handler(tap))
                (*h)(e);
        });
    }

    // 26. Colour pickers.
    setUpColourPickers();

    // The model pictures of the model and load screens (small preview files, not item assets).
    loadModelPictures();
    updateLoadingLook();
}

qzm1::~qzm1() = default;

void qzm1::addHandler(std::string name, Handler h) { m_handlers[std::move(name)] = std::move(h); }

const qzm1::Handler* qzm1::handler(std::string_view name) const
{
    auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

void qzm1::attach(std::string_view elementPath, std::string_view handlerName)
{
    auto* node = element(elementPath);
    if (!node) {
        m_services.log.line("Layout has no element " + std::string(elementPath));
        return;
    }
    std::string name(handlerName);
    node->onTap([this, name](engine::TapEvent& e) {
        if (auto* h = handler(name))
            (*h)(e);
    });
}

void qzm1::adoptScrollContent(std::string_view panePath, std::string_view contentPath, Axis switchedOff)
{
    auto* pane = dynamic_cast<ui::ScrollPane*>(element(panePath));
    auto* content = element(contentPath);
    if (!pane || !content)
        return;
    if (switchedOff == Axis::Vertical)
        pane->setVerticalScroll(ui::ScrollPolicy::Off);
    else
        pane->setHorizontalScroll(ui::ScrollPolicy::Off);
    pane->setContent(*content);
}

engine::Node* qzm1::element(std::string_view path) const { return m_stage.findPath(path); }
engine::Clip* qzm1::clip(std::string_view path) const { return dynamic_cast<engine::Clip*>(element(path)); }

platform::Store& qzm1::slotStore(ModelId model, int slot)
{
    return *m_stores[std::size_t(model) * catalogue::kSlotsPerModel + std::size_t(slot - 1)];
}

std::string qzm1::openGroupName() const
{
    auto g = m_figure.groupOfKey(m_state.desenhoAtual);
    return g ? std::string(catalogue::group(*g).id) : std::string("Nenhum");
}

void qzm1::createScreen(std::string_view screen, bool stopOnSome)
{
    auto* node = element(screen);
    if (!node)
        return;
    double ownWidth = node->width();
    double sheetHeight = 0;
    if (auto* folha = node->find("folha"))
        sheetHeight = folha->height();
    for (auto& slide : kSlides) {
        if (slide.element != screen)
            continue;
        double extent = slide.extent == SlideSpec::Extent::OwnWidth ? ownWidth
            : slide.extent == SlideSpec::Extent::SheetHeight        ? sheetHeight
                                                                    : 1;
        m_animations.add(std::string(slide.animation),
            std::make_unique<engine::Tween>(m_stage.timeline(), *node, slide.property, slide.from * extent,
                slide.to * extent, kSlideSeconds));
    }
    if (stopOnSome) {
        if (auto* c = dynamic_cast<engine::Clip*>(node))
            c->gotoAndStop("some");
    }
    // Every screen but the main road's three waits one width to the left; the menu waits
    // one sheet above.
    if (screen == "menu")
        node->setY(-sheetHeight);
    else
        node->setX(-ownWidth);
}

void qzm1::setUpSidePanel()
{
    createScreen("menuGrupos", false);
    element("menuGrupos")->setX(460);
    createScreen("menuInserir", false);
    element("menuInserir")->setX(680);
    adoptScrollContent("menuGrupos.scrollGrupos", "menuGrupos.grupos", Axis::Horizontal);
    m_state.menuLocal = 0;
    for (auto& g : catalogue::groups()) {
        GroupId id = g.group;
        addHandler(std::string(g.handler), [this, id](auto& e) { m_browser.selectGroup(id, e); });
        attach("menuGrupos.grupos." + std::string(g.button), g.handler);
    }

    auto* grid = dynamic_cast<ui::TileList*>(element("menuInserir.tileItens"));
    if (grid) {
        grid->setColumnWidth(30);
        grid->setRowHeight(30);
    }
    m_browser.setElements({ element("menuGrupos.grupos"), clip("btnItens"),
        dynamic_cast<engine::TextField*>(element("label_itens")), grid, element("menuInserir.popCarregando") });
    m_browser.onGridTap = [this](engine::TapEvent& e) { inserirTileItem(e); };
    addHandler("inserirTileItem", [this](auto& e) { inserirTileItem(e); });

    m_state.contadorList = 1;
    addHandler("btnItensAbrirClick", [this](auto& e) { m_browser.btnItensAbrirClick(e); });
    attach("btnItens", "btnItensAbrirClick");
}

void qzm1::setUpColourPickers()
{
    auto& palette = editing::paletaQZ();
    for (int k = 1; k <= 3; ++k) {
        auto* picker = dynamic_cast<ui::ColorPicker*>(element("controles.colorPicker" + std::to_string(k)));
        m_pickers[std::size_t(k - 1)] = picker;
        if (!picker)
            continue;
        picker->setColors({ palette.begin(), palette.end() });
        picker->setSelectedColor(palette[1]);
        picker->setStyle("columnCount", 10);
        picker->setStyle("swatchWidth", 50);
        picker->setStyle("swatchHeight", 50);
        picker->setStyle("swatchPadding", 0);
        picker->setStyle("backgroundPadding", 5);
        picker->setStyle("textPadding", 7);
        picker->onChange = [this, k](engine::Rgb) { mudaCor(k); };
    }
}

void qzm1::mudaCor(int picker)
{
    if (picker < 1 || picker > 3 || !m_pickers[std::size_t(picker - 1)])
        return;
    m_colouring.mudaCor(picker, m_pickers[std::size_t(picker - 1)]->selectedColor());
}

void qzm1::inserirTileItem(engine::TapEvent&)
{
    auto* grid = dynamic_cast<ui::TileList*>(element("menuInserir.tileItens"));
    if (!grid)
        return;
    m_variants.inserirTileItem(grid->selectedIndex(), grid->itemCount());
}

void qzm1::alteraLinguagem()
{
    auto language = screens::languageFromCode(m_services.locale.languageCode());
    if (auto* promo = clip("telaPropaganda"))
        promo->gotoAndStop(screens::promotionFrame(language));
    m_ajudalink = std::string(settings::kSiteHost) + std::string(screens::helpPath(language));
    m_exportarlink = std::string(settings::kSiteHost) + std::string(screens::exportHelpPath(language));
    for (auto& entry : screens::interfaceTexts()) {
        if (auto* node = element(entry.path))
            writeText(node, entry.in(language));
        else
            m_services.log.line("Layout has no text field " + std::string(entry.path));
    }
}

void qzm1::verificaLoad()
{
    auto model = m_state.model();
    if (!model)
        return;
    for (int n = 1; n <= catalogue::kSlotsPerModel; ++n) {
        auto code = slotStore(*model, n).get("savedScore");
        std::string label = "-----";
        if (code)
            label = code->substr(0, code->find(','));
        for (auto* button : { clip("telaCarregar.btnCarregar" + std::to_string(n)), clip("telaSalvar.btnSalvar" + std::to_string(n)) }) {
            if (!button)
                continue;
            button->gotoAndStop(code ? 2 : 1);
            writeText(button->find("labelBotao"), label);
        }
    }
}

void qzm1::btnIniciarClick(engine::TapEvent&)
{
    m_animations.start("desapareceIniciar");
    if (auto* c = clip("telaIniciar"))
        c->play();
    verificaLoad();
}

void qzm1::btnVoltarModelosClick(engine::TapEvent&)
{
    m_animations.start("apareceIniciar");
    if (auto* c = clip("telaIniciar"))
        c->gotoAndStop("aparece");
}

void qzm1::escolheModelo(ModelId model, engine::TapEvent&)
{
    auto& info = catalogue::model(model);
    m_state.modeloTipo = std::string(info.id);
    if (auto* picture = clip("telaCarregar.modelos"))
        picture->gotoAndStop(info.number);
    verificaLoad();
    m_animations.start("desapareceModelos");
    // A tap that waited for the previous figure does not carry over to this one.
    m_afterFigure = nullptr;
    m_figure.assemble(model, *element("palco"));
    updateLoadingLook();
}

void qzm1::btnVoltarCarregarClick(engine::TapEvent&) { m_animations.start("apareceModelos"); }

void qzm1::btnNovoAClick(engine::TapEvent& e)
{
    // The editor opens on a whole figure: a tap while the model's assets still arrive is
    // carried out when the last one is in.
    if (figureLoading()) {
        m_afterFigure = [this, e]() mutable { btnNovoAClick(e); };
        return;
    }
    m_animations.start("aparecePropaganda");
    btnFisicoClick(1, e);
    m_animations.start("desapareceCarregar");
}

void qzm1::btnPropagandaSairClick(engine::TapEvent&) { m_animations.start("desaparecePropaganda"); }

void qzm1::updateLoadingLook()
{
    bool loading = figureLoading();
    if (!loading && m_afterFigure) {
        auto action = std::move(m_afterFigure);
        m_afterFigure = nullptr;
        action();
    }
    if (auto* indicator = element("telaCarregar.carregandoModelo")) {
        indicator->setVisible(loading);
        if (auto* bar = indicator->find("barra"))
            bar->setScaleX(double(m_figure.arrivedCount()) / double(catalogue::kLayerCount));
    }
    double look = loading ? 0.45 : 1.0;
    if (auto* novo = element("telaCarregar.btnNovo"))
        novo->setAlpha(look);
    if (auto* slots = element("telaCarregar.slots"))
        slots->setAlpha(look);
}

void qzm1::loadModelPictures()
{
    // Each model's picture goes on its card of the model screen and on its frame of the
    // load screen's picture, scaled to fit its place and centred in it.
    auto place = [this](const std::string& asset, std::string slotPath, engine::Size size) {
        m_services.assets.load(asset, [this, slotPath, size](std::unique_ptr<engine::Node> picture) {
            auto* slot = element(slotPath);
            if (!picture || !slot)
                return;
            engine::Rect b = picture->localBounds();
            if (b.isEmpty())
                return;
            double s = std::min(size.width / b.width, size.height / b.height);
            picture->setScale(s);
            picture->setPosition((size.width - b.width * s) / 2 - b.x * s, (size.height - b.height * s) / 2 - b.y * s);
            slot->addChild(std::move(picture));
        });
    };
    for (auto& m : catalogue::models()) {
        std::string asset = "itens/" + std::string(m.id) + "/modelo";
        place(asset, "telaModelos.modelos." + std::string(m.button) + ".retrato", kCardPortraitSize);
        place(asset, "telaCarregar.modelos." + std::string(m.button) + ".retrato", kLoadPortraitSize);
    }
}

void qzm1::deliver()
{
    m_services.assets.deliverCompleted();
    m_services.documents.deliverCompleted();
    m_services.ads.deliverCompleted();
}

void qzm1::frame(double dt)
{
    deliver();
    m_stage.advance(dt);
}

bool qzm1::busy() const
{
    return m_stage.needsFrame() || m_services.assets.pending() || m_services.documents.pending() || m_services.ads.pending();
}

}
