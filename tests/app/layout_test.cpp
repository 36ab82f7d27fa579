/*
 * Checks the stage that buildLayout produces against what the application depends on: element
 * names and types, text fields, clip frames, stacking, positions, tap coverage and widget
 * settings. A table of dotted paths and required kinds drives the broadest test, with part of it
 * generated from the catalogue so that new groups and models are covered too. The fixture builds a
 * fresh 640 by 960 stage for each test, so tests may move screens and change frames without
 * affecting one another. Lookups go through helpers that throw when an element is absent or is not
 * a clip, which ends the test with the path in the message. Two tests also put screens in their
 * start-up places and probe a grid of points to see which node receives a tap.
 */
#include "app/Layout.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "render/Backend.h"
#include "texts/Texts.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/ScrollPane.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace orv;
using engine::Clip;
using engine::Node;

namespace {

// Kind::Node asks for presence alone, because each path already resolves to a Node. The other
// values demand a particular class.
enum class Kind { Node, Clip, Shape, Text, Button, ScrollPane, TileList, ColorPicker, TextInput, TextArea };

// Matching is by dynamic_cast, so a class derived from the requested one is accepted as well. A
// table entry therefore states the least the element must be, not its exact class.
bool isKind(const Node& node, Kind kind)
{
    // The switch has no default, so a compiler with enum warnings enabled can report a Kind added
    // without a case.
    switch (kind) {
    case Kind::Node:
        return true;
    case Kind::Clip:
        return dynamic_cast<const Clip*>(&node) != nullptr;
    case Kind::Shape:
        return dynamic_cast<const engine::Shape*>(&node) != nullptr;
    case Kind::Text:
        return dynamic_cast<const engine::TextField*>(&node) != nullptr;
    case Kind::Button:
        return dynamic_cast<const ui::Button*>(&node) != nullptr;
    case Kind::ScrollPane:
        return dynamic_cast<const ui::ScrollPane*>(&node) != nullptr;
    case Kind::TileList:
        return dynamic_cast<const ui::TileList*>(&node) != nullptr;
    case Kind::ColorPicker:
        return dynamic_cast<const ui::ColorPicker*>(&node) != nullptr;
    case Kind::TextInput:
        return dynamic_cast<const ui::TextInput*>(&node) != nullptr;
    case Kind::TextArea:
        return dynamic_cast<const ui::TextArea*>(&node) != nullptr;
    }
    // Reached only by a value outside the listed enumerators, which then matches nothing.
    return false;
}

// One row of the contract: a dotted path as given to findPath, and the class that the element
// found there must have or derive from.
struct Element {
    std::string path;
    Kind kind;
};

// The eleven full-size screens, shared by the width, stacking and tap tests and by the helper that
// moves them out of view. A screen left out here would escape those tests and would stay in place
// over the stage during the tap tests.
constexpr const char* kScreens[] = { "telaSalvar", "telaExportar", "telaCodigo", "telaNovo", "telaAviso", "telaSair",
    "telaPropaganda", "telaCreditos", "telaCarregar", "telaModelos", "telaIniciar" };

// Every element the app finds by name, with the kind it relies on.
std::vector<Element> contract()
{
    // Fixed elements are written out by hand; numbered and catalogue-driven ones are appended
    // below. Some paths name each container on the way, such as menuGrupos.scrollGrupos.grupos,
    // while others leave containers out, and both forms must resolve.
    std::vector<Element> e {
        { "fundo", Kind::Node },
        { "palco", Kind::Node },
        { "palco.area", Kind::Shape },
        { "protecao", Kind::Node },
        { "controles", Kind::Node },
        { "controles.label_cor", Kind::Text },
        { "controles.cores", Kind::Node },
        { "controles.label_tamanho", Kind::Text },
        { "controles.medida", Kind::Clip },
        { "controles.btnPrint", Kind::Button },
        { "barra_nome", Kind::Node },
        { "textName", Kind::TextInput },
        { "label_itens", Kind::Text },
        { "menuGrupos", Kind::Node },
        { "menuGrupos.scrollGrupos", Kind::ScrollPane },
        { "menuGrupos.scrollGrupos.grupos", Kind::Node },
        { "menuInserir", Kind::Node },
        { "menuInserir.tileItens", Kind::TileList },
        { "menuInserir.popCarregando", Kind::Node },
        { "btnItens", Kind::Clip },
        { "menu", Kind::Clip },
        { "menu.folha", Kind::Shape },
        { "btnMenuAbrir", Kind::Button },
        { "btnMenuFechar", Kind::Button },
        { "telaSalvar", Kind::Node },
        { "telaSalvar.instrucoes", Kind::Text },
        { "telaSalvar.btnVoltar", Kind::Button },
        { "telaExportar", Kind::Clip },
        { "telaExportar.instrucoes", Kind::Text },
        { "telaExportar.txtExportar", Kind::Text },
        { "telaExportar.btnExportarAjuda", Kind::Button },
        { "telaExportar.btnVoltar", Kind::Button },
        { "telaCodigo", Kind::Clip },
        { "telaCodigo.instrucoes", Kind::Text },
        { "telaCodigo.imputCodigo", Kind::TextArea },
        { "telaCodigo.btnCopiarCodigo", Kind::Button },
        { "telaCodigo.btnColarCodigo", Kind::Button },
        { "telaCodigo.btnUsarCodigo", Kind::Button },
        { "telaCodigo.btnVoltar", Kind::Button },
        { "telaPropaganda", Kind::Clip },
        { "telaPropaganda.btnPropaganda", Kind::Button },
        { "telaPropaganda.btnPropagandaSair", Kind::Button },
        { "telaCreditos", Kind::Node },
        { "telaCreditos.label", Kind::Text },
        { "telaCreditos.txtCreditos", Kind::Text },
        { "telaCreditos.btnVoltar", Kind::Button },
        { "telaCarregar", Kind::Node },
        { "telaCarregar.modelos", Kind::Clip },
        { "telaCarregar.btnNovo", Kind::Button },
        { "telaCarregar.label2", Kind::Text },
        { "telaCarregar.btnVoltar", Kind::Button },
        { "telaCarregar.carregandoModelo", Kind::Node },
        { "telaCarregar.carregandoModelo.label", Kind::Text },
        { "telaCarregar.carregandoModelo.barra", Kind::Node },
        { "telaModelos", Kind::Node },
        { "telaModelos.instrucoes", Kind::Text },
        { "telaModelos.scrollResize.scrollModelos", Kind::ScrollPane },
        { "telaModelos.scrollResize.scrollModelos.modelos", Kind::Node },
        { "telaModelos.label1", Kind::Text },
        { "telaModelos.label2", Kind::Text },
        { "telaModelos.btnVoltar", Kind::Button },
        { "telaIniciar", Kind::Clip },
        { "telaIniciar.titulo", Kind::Clip },
        { "telaIniciar.titulo.titulo", Kind::Text },
        { "telaIniciar.titulo.subtitulo", Kind::Text },
        { "telaIniciar.btnIniciar", Kind::Clip },
        { "telaIniciar.btnIniciar.iniciar", Kind::Text },
        { "telaIniciar.creditos", Kind::Text },
        { "textLoadCode", Kind::Text },
        { "textSaveCode", Kind::Text },
    };
    // Numbering starts at 1, so the names run from colorPicker1 to colorPicker3.
    for (int k = 1; k <= 3; ++k)
        e.push_back({ "controles.cores.colorPicker" + std::to_string(k), Kind::ColorPicker });
    for (int k = 1; k <= 4; ++k)
        e.push_back({ "controles.btnFisico" + std::to_string(k), Kind::Button });
    for (const char* entry : { "btnNovo", "btnSalvar", "btnAviso", "btnCodigo", "btnExportar", "btnAjuda", "btnCreditos", "btnSair",
             "btnSite", "btnFace", "btnInsta", "btnTwitter", "btnYoutube" })
        e.push_back({ std::string("menu.") + entry, Kind::Button });
    // The three dialogs share one structure: a clip holding an instruction text and a yes and a no
    // button.
    for (const char* dialog : { "telaNovo", "telaAviso", "telaSair" }) {
        e.push_back({ dialog, Kind::Clip });
        e.push_back({ std::string(dialog) + ".instrucoes", Kind::Text });
        e.push_back({ std::string(dialog) + ".btnSim", Kind::Button });
        e.push_back({ std::string(dialog) + ".btnNao", Kind::Button });
    }
    // This path skips scrollGrupos, though the table above places grupos inside it. It holds only
    // if the lookup searches below direct children, so the short form is part of what is tested.
    for (const auto& group : catalogue::groups())
        e.push_back({ "menuGrupos.grupos." + std::string(group.button), Kind::Button });
    // Each model contributes five rows: its picture, label and portrait on the load screen, and
    // its button and portrait on the model screen. With six models that makes thirty rows.
    for (const auto& model : catalogue::models()) {
        std::string button(model.button);
        e.push_back({ "telaCarregar.modelos." + button, Kind::Node });
        e.push_back({ "telaCarregar.modelos." + button + ".label", Kind::Text });
        e.push_back({ "telaCarregar.modelos." + button + ".retrato", Kind::Node });
        e.push_back({ "telaModelos.modelos." + button, Kind::Button });
        e.push_back({ "telaModelos.modelos." + button + ".retrato", Kind::Node });
    }
    // Spelling out std::pair in the first entry gives the list its element type; the second entry
    // converts to it.
    for (auto [screen, prefix] : { std::pair { "telaSalvar", "btnSalvar" }, { "telaCarregar", "btnCarregar" } }) {
        e.push_back({ std::string(screen) + ".scrollResize.scrollModelos", Kind::ScrollPane });
        // Both screens hold twenty slots numbered from 1, for instance btnSalvar1 to btnSalvar20.
        // The full path is written here, whereas the list test reaches the same slots through the
        // shorter form.
        for (int n = 1; n <= 20; ++n) {
            std::string slot = std::string(screen) + ".scrollResize.scrollModelos.slots." + prefix + std::to_string(n);
            e.push_back({ slot, Kind::Clip });
            e.push_back({ slot + ".labelBotao", Kind::Text });
        }
    }
    return e;
}

// Returns the children that the node shows in its current state, in child order. The pointers
// identify the children, so two results are equal exactly when the same nodes are shown. Comparing
// results before and after a frame change tells whether the look changed; a child that merely
// moves or is recoloured goes unnoticed. The pointers stay owned by the node and must not outlive
// it.
std::vector<const Node*> shownChildren(const Node& node)
{
    std::vector<const Node*> shown;
    for (const auto& c : node.children()) {
        if (node.showsChild(*c))
            shown.push_back(c.get());
    }
    return shown;
}

// GoogleTest creates a new fixture object for each test, so m_stage starts empty and SetUp fills
// it. The backend is installed once, before the first fixture and its stage are constructed.
class LayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { render::installDefaultBackend(); }
    void SetUp() override { app::buildLayout(m_stage, {}); }

    // Throws instead of returning null, so callers can chain calls on the result. GoogleTest
    // reports the exception as a failure of the running test, and the message carries the path.
    Node& need(std::string_view path)
    {
        Node* node = m_stage.findPath(path);
        if (!node)
            throw std::runtime_error("no element " + std::string(path));
        return *node;
    }
    // Adds a type check to need, so a missing element and one of the wrong class give different
    // messages.
    Clip& clip(std::string_view path)
    {
        auto* c = dynamic_cast<Clip*>(&need(path));
        if (!c)
            throw std::runtime_error(std::string(path) + " is not a clip");
        return *c;
    }
    // The position among the stage's children, which the stacking test reads as depth: the larger
    // index lies in front.
    int depth(std::string_view name) { return m_stage.indexOf(need(name)); }

    // The places the app gives every screen and the menu at the end of start-up.
    void hideScreensAndMenu()
    {
        // A screen 640 wide goes to x -640, so its right edge meets the left edge of the stage.
        // The move uses the screen's own width, which is why the width test requires 640 on each
        // frame.
        for (const char* name : kScreens)
            need(name).setX(-need(name).width());
        // The distance is the height of the sheet, not of the whole menu clip. The other elements
        // in the menu thus have no say in how far it travels.
        need("menu").setY(-need("menu.folha").height());
    }

    // The design size. The sample grid and the expected bounds in the tests repeat these numbers,
    // so a change here has to be made there too.
    engine::Stage m_stage { 640, 960 };
};

// A grid of points over the whole design area, edges included.
std::vector<engine::Point> samplePoints()
{
    // The steps give x values 1, 54 and so on to 637, and y values 1, 60 and so on to 945: 13 by
    // 17, or 221 points. A gap narrower than the steps can fall between them.
    std::vector<engine::Point> points;
    for (double x = 1; x < 640; x += 53)
        for (double y = 1; y < 960; y += 59)
            points.push_back({ x, y });
    // The grid stops at 637 and 945, so the right and bottom edges need points of their own. The
    // corner at 1, 1 is already in the grid, and testing it twice does no harm.
    for (engine::Point corner : { engine::Point { 1, 1 }, { 639, 1 }, { 1, 959 }, { 639, 959 } })
        points.push_back(corner);
    return points;
}

}

TEST_F(LayoutTest, EveryNamedElementHasTheKindTheAppUses)
{
    // A missing element ends the test at once, since the checks after it need the node. A wrong
    // name or kind is recorded and the loop continues, so one run can list several mismatches.
    for (const auto& element : contract()) {
        SCOPED_TRACE(element.path);
        Node* node = m_stage.findPath(element.path);
        ASSERT_NE(node, nullptr);
        // For a path without a dot rfind gives npos, and adding 1 wraps to 0, so the whole path is
        // compared. For controles.btnPrint the comparison is with btnPrint.
        EXPECT_EQ(node->name(), element.path.substr(element.path.rfind('.') + 1));
        EXPECT_TRUE(isKind(*node, element.kind));
        if (element.kind == Kind::Button) {
            EXPECT_NE(dynamic_cast<engine::TextField*>(node->child("label")), nullptr) << "a button carries its text in `label`";
        }
    }
    // Found breadth first, the credits title must be the screen's own field, not a button's.
    EXPECT_EQ(need("telaCreditos").child("label"), &need("telaCreditos.label"));
}

TEST_F(LayoutTest, EveryTextTheAppWritesHasAFieldWithADefault)
{
    // The entries come from the text table itself, so a text added there without a matching field
    // in the layout fails here.
    for (const auto& entry : texts::interfaceTexts()) {
        SCOPED_TRACE(std::string(entry.path));
        Node* node = m_stage.findPath(entry.path);
        ASSERT_NE(node, nullptr);
        std::string text;
        if (auto* field = dynamic_cast<engine::TextField*>(node))
            text = field->text();
        else if (auto* input = dynamic_cast<ui::TextInput*>(node))
            text = input->text();
        else
            ADD_FAILURE() << "not a text field";
        // An entry whose English text is empty may have an empty field; the others need some
        // default text.
        if (!entry.english.empty()) {
            EXPECT_FALSE(text.empty());
        }
    }
}

TEST_F(LayoutTest, FrameLabelsOfTheClips)
{
    struct Case {
        std::string path;
        std::vector<std::pair<std::string, int>> labels;
    };
    // Frame numbers count from 1. Each pair is a label and the exact frame it must stand on, so
    // inserting a frame before a label breaks the test.
    std::vector<Case> cases {
        { "btnItens", { { "algum", 1 }, { "nenhum", 2 } } },
        { "controles.medida", { { "fisico1", 1 }, { "fisico2", 2 }, { "fisico3", 3 }, { "fisico4", 4 } } },
        { "telaPropaganda", { { "en", 1 }, { "pt", 2 } } },
        { "telaIniciar", { { "aparece", 1 } } },
    };
    for (const char* name : { "menu", "telaExportar", "telaCodigo", "telaNovo", "telaAviso", "telaSair" })
        cases.push_back({ name, { { "some", 1 }, { "aparece", 2 } } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Clip& target = clip(c.path);
        // A set drops duplicates, so two labelled frames that show the same children leave fewer
        // looks than labels. controles.medida, with four labels, must produce four different
        // looks.
        std::set<std::vector<const Node*>> looks;
        for (const auto& [label, frame] : c.labels) {
            EXPECT_EQ(target.frameOfLabel(label), frame) << label;
            target.gotoAndStop(frame);
            looks.insert(shownChildren(target));
        }
        // Each labelled frame has a look of its own.
        EXPECT_EQ(looks.size(), c.labels.size());
    }
    // One frame for each of the six models; the load screen test checks which model each frame
    // shows.
    EXPECT_EQ(clip("telaCarregar.modelos").totalFrames(), 6);
}

TEST_F(LayoutTest, ClosingFramesRunOnceAndEndOnTheHiddenLook)
{
    // These clips share one timeline: hidden at frame 1, shown at frame 2, then closing frames
    // that stop by themselves. The last frame must show the same children as frame 1, or a closed
    // screen would keep something visible.
    for (const char* name : { "menu", "telaExportar", "telaCodigo", "telaNovo", "telaAviso", "telaSair" }) {
        SCOPED_TRACE(name);
        Clip& screen = clip(name);
        screen.gotoAndStop("some");
        auto hidden = shownChildren(screen);
        screen.gotoAndStop("aparece");
        EXPECT_NE(shownChildren(screen), hidden);
        screen.play();
        // Sixty steps of 1/24 second make 2.5 seconds, long enough for the closing frames to
        // finish. A clip that looped would still be playing afterwards and fail the next check.
        for (int i = 0; i < 60; ++i)
            screen.advance(1.0 / 24);
        EXPECT_FALSE(screen.playing());
        EXPECT_GT(screen.currentFrame(), screen.frameOfLabel("aparece"));
        EXPECT_EQ(shownChildren(screen), hidden);
    }

    // The start screen has no hidden look to return to. Played from its first frame, it must run
    // to its last frame and stop there.
    Clip& start = clip("telaIniciar");
    start.play();
    for (int i = 0; i < 60; ++i)
        start.advance(1.0 / 24);
    EXPECT_FALSE(start.playing());
    EXPECT_EQ(start.currentFrame(), start.totalFrames());
    EXPECT_GE(start.totalFrames(), 8);
}

TEST_F(LayoutTest, TheLoadScreenShowsOneModelPerFrameInModelOrder)
{
    Clip& modelos = clip("telaCarregar.modelos");
    for (const auto& model : catalogue::models()) {
        SCOPED_TRACE(std::string(model.id));
        // The catalogue's model number serves directly as the frame number, so the order of the
        // frames and the numbering must change together.
        modelos.gotoAndStop(model.number);
        auto shown = shownChildren(modelos);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->name(), model.button);
    }
}

TEST_F(LayoutTest, ScreensMeasureTheDesignWidthOnEveryFrame)
{
    // Screens slide by their own width. A frame that measured more or less than 640, or did not
    // begin at 0, would leave a strip in view or stop short of the edge.
    for (const char* name : kScreens) {
        SCOPED_TRACE(name);
        Node& screen = need(name);
        EXPECT_EQ(screen.x(), 0);
        auto* asClip = dynamic_cast<Clip*>(&screen);
        // A screen that is a plain node has no timeline, so it is measured once.
        int frames = asClip ? asClip->totalFrames() : 1;
        for (int frame = 1; frame <= frames; ++frame) {
            if (asClip)
                asClip->gotoAndStop(frame);
            engine::Rect b = screen.bounds();
            EXPECT_DOUBLE_EQ(b.x, 0) << "frame " << frame;
            EXPECT_DOUBLE_EQ(b.width, 640) << "frame " << frame;
        }
    }
}

TEST_F(LayoutTest, StackingOrderOfTheScreensAndPanels)
{
    // The parts of the editor, which all eleven screens must cover. The screens need no fixed
    // order among themselves here, apart from the pairs checked after the loop.
    const std::vector<std::string> editor { "fundo", "palco", "protecao", "controles", "barra_nome", "textName", "label_itens",
        "menuGrupos", "menuInserir", "btnItens", "menu", "btnMenuAbrir", "btnMenuFechar" };
    for (const auto& element : editor) {
        SCOPED_TRACE(element);
        for (const char* screen : kScreens)
            EXPECT_GT(depth(screen), depth(element)) << screen;
        // The background is exempt from lying above palco, and palco cannot lie above itself.
        if (element != "fundo" && element != "palco") {
            EXPECT_GT(depth(element), depth("palco"));
        }
    }
    // The order of the opening screens: the start screen covers the model screen, which covers the
    // load screen. All three can then rest at x 0, and sliding one away uncovers the next.
    EXPECT_GT(depth("telaIniciar"), depth("telaModelos"));
    EXPECT_GT(depth("telaModelos"), depth("telaCarregar"));
    EXPECT_GT(depth("telaCreditos"), depth("menu"));
    EXPECT_GT(depth("protecao"), depth("palco"));
    EXPECT_GT(depth("btnMenuAbrir"), depth("menu"));
    EXPECT_GT(depth("btnMenuFechar"), depth("menu"));
}

TEST_F(LayoutTest, ElementsStandWhereTheAppExpectsThem)
{
    struct Place {
        const char* name;
        double x;
    };
    // Several of these places are outside the 640-wide stage on purpose: menuInserir at 680 and
    // protecao at 900 wait beyond the right edge, btnMenuFechar at -120 beyond the left.
    for (auto [name, x] : { Place { "menuGrupos", 460 }, { "menuInserir", 680 }, { "btnItens", 520 }, { "label_itens", 460 },
             { "controles", 0 }, { "barra_nome", 70 }, { "textName", 90 }, { "btnMenuAbrir", 0 }, { "btnMenuFechar", -120 },
             { "protecao", 900 }, { "palco", 0 } }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(need(name).x(), x);
    }
    // The stage for the figure starts untransformed and holds nothing but its area, whose bounds
    // equal the design size.
    Node& palco = need("palco");
    EXPECT_EQ(palco.y(), 0);
    EXPECT_EQ(palco.scaleX(), 1);
    EXPECT_EQ(palco.scaleY(), 1);
    EXPECT_EQ(palco.childCount(), 1u);
    EXPECT_EQ(palco.localBounds(), (engine::Rect { 0, 0, 640, 960 }));
    // The area must let taps through.
    EXPECT_FALSE(need("palco.area").tappable());
    EXPECT_FALSE(need("textLoadCode").visible());
    EXPECT_FALSE(need("textSaveCode").visible());

    // The menu's travel is the height of its sheet, and every entry lies on the sheet.
    engine::Rect sheet = need("menu.folha").bounds();
    EXPECT_GT(sheet.height, 0);
    // Only buttons count as entries; the sheet itself and other children are passed over.
    for (const auto& child : need("menu").children()) {
        if (!dynamic_cast<ui::Button*>(child.get()))
            continue;
        SCOPED_TRACE(child->name());
        engine::Rect b = child->bounds();
        EXPECT_GE(b.x, sheet.x);
        EXPECT_LE(b.right(), sheet.right());
        EXPECT_GE(b.y, sheet.y);
        EXPECT_LE(b.bottom(), sheet.bottom());
    }
}

TEST_F(LayoutTest, AShownScreenTakesEveryTapAndHidesTheEditor)
{
    for (const char* name : kScreens) {
        SCOPED_TRACE(name);
        // Repeated for each screen because the previous round left its screen at x 0, where it
        // could catch the taps meant for this one.
        hideScreensAndMenu();
        Node& screen = need(name);
        screen.setX(0);
        // A screen with an aparece label is tested on that frame, since its first frame may be the
        // hidden look. Where the lookup gives no positive frame, as for telaPropaganda with its
        // labels en and pt, frame 1 is used.
        if (auto* c = dynamic_cast<Clip*>(&screen))
            c->gotoAndStop(c->frameOfLabel("aparece") > 0 ? c->frameOfLabel("aparece") : 1);
        for (auto p : samplePoints()) {
            Node* hit = m_stage.nodeAt(p);
            // The hit may be the screen or something inside it. A null hit fails as well, because
            // a tap that nothing receives means the screen has a hole.
            EXPECT_TRUE(hit && (hit == &screen || screen.isAncestorOf(*hit))) << p.x << "," << p.y << " reaches " << (hit ? hit->path() : "nothing");
        }
    }
}

TEST_F(LayoutTest, TheCleanViewCatcherTakesEveryTapOnTheFigure)
{
    hideScreensAndMenu();
    // Pushed to x 2000, far past the 640-wide stage, so that these elements cannot take the taps
    // and only the catcher and what lies beneath remain.
    for (const char* name : { "btnMenuAbrir", "btnItens", "menuGrupos", "menuInserir", "controles", "label_itens", "barra_nome", "textName" })
        need(name).setX(2000);
    // The catcher rests at x 900, out of reach, and covers the figure only once it is moved to 0.
    need("protecao").setX(0);
    Node& protecao = need("protecao");
    for (auto p : samplePoints()) {
        Node* hit = m_stage.nodeAt(p);
        EXPECT_TRUE(hit && (hit == &protecao || protecao.isAncestorOf(*hit))) << p.x << "," << p.y;
    }
}

TEST_F(LayoutTest, ListsHoldTheirButtonsInOrderInOneColumn)
{
    // Compares names in child order, requires a common x, and requires each entry to begin at or
    // below the bottom of the one before. Touching entries pass; overlapping ones fail.
    auto expectColumn = [](const Node& list, const std::vector<std::string>& names) {
        // A fatal failure returns from the lambda alone, so the caller continues. It keeps childAt
        // from being asked for entries the list does not have.
        ASSERT_EQ(list.childCount(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Node& child = *list.childAt(i);
            EXPECT_EQ(child.name(), names[i]);
            EXPECT_EQ(child.x(), list.childAt(0)->x());
            if (i > 0) {
                EXPECT_GE(child.bounds().y, list.childAt(i - 1)->bounds().bottom()) << names[i];
            }
        }
    };
    std::vector<std::string> groups;
    for (const auto& group : catalogue::groups())
        groups.emplace_back(group.button);
    expectColumn(need("menuGrupos.grupos"), groups);

    for (auto [screen, prefix] : { std::pair { "telaSalvar", "btnSalvar" }, { "telaCarregar", "btnCarregar" } }) {
        SCOPED_TRACE(screen);
        std::vector<std::string> slots;
        for (int n = 1; n <= 20; ++n)
            slots.push_back(prefix + std::to_string(n));
        // Leaves out scrollResize and scrollModelos, which the contract writes in full.
        Node& list = need(std::string(screen) + ".slots");
        expectColumn(list, slots);
        for (const auto& slot : list.children()) {
            auto* asClip = dynamic_cast<Clip*>(slot.get());
            ASSERT_NE(asClip, nullptr);
            // Frame 1 is the empty slot and frame 2 the filled one. A new layout must start on the
            // empty frame with the placeholder text.
            EXPECT_EQ(asClip->totalFrames(), 2);
            EXPECT_EQ(asClip->currentFrame(), 1);
            EXPECT_EQ(static_cast<engine::TextField*>(slot->find("labelBotao"))->text(), "-----");
            asClip->gotoAndStop(2);
            auto filled = shownChildren(*asClip);
            // Going back to frame 1 makes the comparison between the two looks and leaves the slot
            // as it was found.
            asClip->gotoAndStop(1);
            EXPECT_NE(shownChildren(*asClip), filled) << "the filled look differs from the empty one";
        }
    }
}

TEST_F(LayoutTest, WidgetsAreSetUpAsTheAppUsesThem)
{
    // A cast to a reference throws std::bad_cast when the class is wrong, so the test stops before
    // a setting is read from the wrong type.
    auto& name = dynamic_cast<ui::TextInput&>(need("textName"));
    EXPECT_EQ(name.maxLength(), 24u);
    EXPECT_EQ(name.text(), "Name");

    auto& code = dynamic_cast<ui::TextArea&>(need("telaCodigo.imputCodigo"));
    EXPECT_TRUE(code.style().wrap);
    EXPECT_EQ(code.style().family, "Arial");
    EXPECT_EQ(code.style().size, 24);
    // Lower bounds, not exact sizes: the field may grow but not shrink below them.
    EXPECT_GE(code.size().width, 500);
    EXPECT_GE(code.size().height, 380);

    auto& tiles = dynamic_cast<ui::TileList&>(need("menuInserir.tileItens"));
    EXPECT_EQ(tiles.columnWidth(), 30);
    EXPECT_EQ(tiles.rowHeight(), 30);
    // Shown enlarged: two whole columns, each thumbnail at least 72 units on screen and no
    // column past the panel's edge.
    EXPECT_EQ(tiles.columnCount(), 2);
    // With columns 30 wide, the scale must be at least 2.4 to reach 72. At exactly 2.4 two columns
    // take 144 and three would take 216, so the list must be at least 144 and less than 216 wide.
    EXPECT_GE(tiles.columnWidth() * tiles.tileScale(), 72);
    EXPECT_LE(tiles.columnCount() * tiles.columnWidth() * tiles.tileScale(), tiles.size().width);
    EXPECT_GT(3 * tiles.columnWidth() * tiles.tileScale(), tiles.size().width) << "room for a third column stands empty";

    // The loading indicators wait hidden until the app shows them.
    EXPECT_FALSE(need("menuInserir.popCarregando").visible());
    EXPECT_FALSE(need("telaCarregar.carregandoModelo").visible());
}
