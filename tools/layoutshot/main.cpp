// Builds the app's layout on a bare stage and writes one PNG per screen, so the look of
// every screen can be checked without running the app:
//   orvandel-layoutshot [output folder] [en|pt|-] [asset folder]
// With a language, the interface texts of that language are written first, as the app
// does at start-up, to see how they fit. With the built asset folder (itens/), the
// editor shots show a figure on the stage and a thumbnail list in the item grid.
#include "app/Layout.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "platform/desktop/Files.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "texts/Texts.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using orv::engine::Clip;
using orv::engine::Node;
using orv::engine::Stage;

// The screens that rest() moves off the stage before each shot. Each name must exist in the
// layout, or need() ends the program.
constexpr std::string_view kScreens[] = { "telaSalvar", "telaExportar", "telaCodigo", "telaNovo", "telaAviso", "telaSair",
    "telaPropaganda", "telaCreditos", "telaCarregar", "telaModelos", "telaIniciar" };

// Finds a node by its dotted path or ends the program with status 1, so callers use the result
// without a check and a renamed element shows up at once.
Node& need(Stage& stage, std::string_view path)
{
    Node* node = stage.findPath(path);
    if (!node) {
        // A string_view need not end in a zero byte, so its length is passed along with its data.
        std::fprintf(stderr, "layoutshot: the layout has no %.*s\n", int(path.size()), path.data());
        std::exit(1);
    }
    return *node;
}

// A node that is no Clip is left as it is, but a path that does not exist still ends the program.
void stopOn(Stage& stage, std::string_view path, std::string_view label)
{
    if (auto* clip = dynamic_cast<Clip*>(&need(stage, path)))
        clip->gotoAndStop(label);
}

// The resting places the app gives its elements at the end of start-up, with the
// editor uncovered.
void rest(Stage& stage)
{
    for (auto name : kScreens) {
        Node& screen = need(stage, name);
        // Moves the screen left by its own width, so that its right edge lies on the stage's left
        // edge.
        screen.setX(-screen.width());
        stopOn(stage, name, "some");
    }
    // Comes after the loop, which has just stopped this screen on "some" like the others; it still
    // waits off the stage.
    stopOn(stage, "telaIniciar", "aparece");
    Node& menu = need(stage, "menu");
    // The menu goes up by the height of its menu.folha child, not by its own.
    menu.setY(-need(stage, "menu.folha").height());
    stopOn(stage, "menu", "some");
    need(stage, "btnMenuAbrir").setX(0);
    need(stage, "btnMenuFechar").setX(-120);
    // On the 640 wide stage 460 is in view and 680 lies past the right edge, so the groups show
    // and the insert panel is hidden. The editor_items shot swaps the two.
    need(stage, "menuGrupos").setX(460);
    need(stage, "menuInserir").setX(680);
    stopOn(stage, "btnItens", "nenhum");
}

// Undoes what rest() did to the menu and exchanges the places of its two buttons. Also serves as
// the whole arrangement of menu.png.
void openMenu(Stage& stage)
{
    need(stage, "menu").setY(0);
    stopOn(stage, "menu", "aparece");
    need(stage, "btnMenuAbrir").setX(-120);
    need(stage, "btnMenuFechar").setX(0);
}

// Brings a screen back from where rest() put it. It also chooses the frame, so a shot that wants
// another one must pick it afterwards.
void show(Stage& stage, std::string_view screen)
{
    need(stage, screen).setX(0);
    stopOn(stage, screen, "aparece");
}

void writeTexts(Stage& stage, orv::texts::Language language)
{
    for (const auto& entry : orv::texts::interfaceTexts()) {
        // Looked up before its type is known: a text whose path is missing from the layout ends
        // the program, while a node that is neither kind of field keeps what it has.
        Node& node = need(stage, entry.path);
        std::string text(entry.in(language));
        if (auto* field = dynamic_cast<orv::engine::TextField*>(&node))
            field->setText(text);
        else if (auto* input = dynamic_cast<orv::ui::TextInput*>(&node))
            input->setText(text);
    }
}

// The female wizard's layers in her stacking order, and the skin thumbnails, one tile per
// variant, as the app would show them.
void loadFigure(Stage& stage, const std::string& assets)
{
    orv::platform::StderrLog log({}, orv::platform::StderrLog::Console::Silent);
    orv::platform::SvgAssetLoader loader(assets, log);
    const auto& model = orv::catalogue::model(orv::catalogue::ModelId::MagoF);
    Node& palco = need(stage, "palco");
    for (auto layer : model.stacking) {
        loader.load(orv::catalogue::assetPath(model.model, layer), [&palco](std::unique_ptr<Node> asset) {
            // A layer that could not be loaded arrives as null and is skipped; the figure is then
            // drawn without it.
            if (asset)
                palco.addChild(std::move(asset));
        });
    }
    auto* tiles = dynamic_cast<orv::ui::TileList*>(&need(stage, "menuInserir.tileItens"));
    std::string thumbnails = orv::catalogue::thumbnailPath(model.model, orv::catalogue::GroupId::Cabelo);
    // The first copy of the file tells how many frames there are. Each further tile needs a node
    // of its own stopped on its own frame, so the file is loaded again for each: five frames make
    // this load and four more, for frames 2 to 5.
    loader.load(thumbnails, [&](std::unique_ptr<Node> first) {
        auto* clip = dynamic_cast<Clip*>(first.get());
        // The cast of a null node is null too, so a failed load leaves the list untouched.
        if (!clip || !tiles)
            return;
        int frames = clip->totalFrames();
        tiles->clearItems();
        tiles->addItem(std::move(first));
        for (int k = 2; k <= frames; ++k) {
            // Holds tiles and k by value, because it may run when the loop and the completion
            // around it are over.
            loader.load(thumbnails, [tiles, k](std::unique_ptr<Node> next) {
                if (auto* c = dynamic_cast<Clip*>(next.get())) {
                    c->gotoAndStop(k);
                    tiles->addItem(std::move(next));
                }
            });
        }
    });
    // Thumbnail loads are started from a completion, so finish twice.
    loader.finishAll();
    // Must be done before the function returns, since the completions refer to its local
    // variables.
    loader.finishAll();
    // Selected last, because the list is cleared and filled inside the completions.
    if (tiles)
        tiles->setSelectedIndex(2);
}

// One picture to write: its name inside the output folder, and the changes that lead from the
// resting layout to it.
struct Shot {
    std::string file;
    std::function<void(Stage&)> arrange;
};

}

int main(int argc, char** argv)
{
    std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::error_code error;
    // With the error code a folder that cannot be made throws nothing; the shots then fail one by
    // one when they are written.
    std::filesystem::create_directories(out, error);

    orv::render::installDefaultBackend();
    Stage stage(640, 960);
    stage.setViewport(640, 960);
    orv::app::buildLayout(stage, {});
    // A "-" keeps the layout's own texts and still lets an asset folder follow as the third
    // argument.
    std::string_view language = argc > 2 && std::string_view(argv[2]) != "-" ? argv[2] : "";
    if (!language.empty())
        writeTexts(stage, orv::texts::languageFromCode(language));
    bool figure = argc > 3;
    if (figure)
        loadFigure(stage, argv[3]);

    // All shots share one stage and run in this order. rest() puts back just the elements it
    // names, so anything else a shot changes carries over into the later ones.
    std::vector<Shot> shots {
        { "editor.png", [](Stage&) { } },
        { "editor_items.png", [figure](Stage& s) {
             need(s, "menuGrupos").setX(680);
             need(s, "menuInserir").setX(460);
             need(s, "menuInserir.popCarregando").setVisible(true);
             stopOn(s, "btnItens", "algum");
             // Stand-in thumbnails, to see the grid filled without assets.
             auto* list = dynamic_cast<orv::ui::TileList*>(&need(s, "menuInserir.tileItens"));
             // Skipped when an asset folder was given, so that the tiles loadFigure added are
             // kept.
             if (list && !figure) {
                 list->clearItems();
                 for (int i = 0; i < 27; ++i) {
                     // The channels stay within a byte for i up to 26: red reaches 60 + 182 = 242,
                     // green at most 120 + 119 = 239, and blue falls to 200 - 130 = 70.
                     orv::engine::Rgba colour { std::uint8_t(60 + i * 7), std::uint8_t(120 + (i * 37) % 120), std::uint8_t(200 - i * 5), 255 };
                     list->addItem(std::make_unique<orv::engine::Shape>(orv::engine::PictureBuilder().fillEllipse(50, 50, 40, 46, colour).build()));
                 }
                 list->setSelectedIndex(7);
             }
         } },
        { "editor_clean.png", [](Stage& s) {
             // Far beyond the right edge of the 640 wide stage, which takes the controls out of
             // the picture without hiding or removing them.
             for (auto name : { "btnMenuAbrir", "btnItens", "menuGrupos", "menuInserir", "controles", "label_itens", "barra_nome", "textName" })
                 need(s, name).setX(2000);
             need(s, "protecao").setX(0);
         } },
        { "menu.png", openMenu },
        { "telaIniciar.png", [](Stage& s) { show(s, "telaIniciar"); } },
        // The first of the frames the start screen plays when tapped.
        { "telaIniciar_tapped.png", [](Stage& s) {
             show(s, "telaIniciar");
             // Has to follow show(), which stops the same clip on "aparece".
             if (auto* clip = dynamic_cast<Clip*>(&need(s, "telaIniciar")))
                 clip->gotoAndStop(2);
         } },
        { "telaModelos.png", [](Stage& s) { show(s, "telaModelos"); } },
        { "telaCarregar.png", [](Stage& s) { show(s, "telaCarregar"); } },
        { "telaCarregar_loading.png", [](Stage& s) {
             show(s, "telaCarregar");
             need(s, "telaCarregar.carregandoModelo").setVisible(true);
             need(s, "telaCarregar.carregandoModelo.barra").setScaleX(0.6);
             if (auto* clip = dynamic_cast<Clip*>(&need(s, "telaCarregar.modelos")))
                 clip->gotoAndStop(4);
         } },
        { "telaSalvar.png", [](Stage& s) {
             openMenu(s);
             show(s, "telaSalvar");
             // Two filled slots beside the empty ones, as a slot refresh leaves them.
             for (auto [n, name] : { std::pair { 2, "Bob" }, { 3, "Lyra Moonwhisper" } }) {
                 // The number picks the slot's button: 2 gives telaSalvar.btnSalvar2.
                 std::string slot = "telaSalvar.btnSalvar" + std::to_string(n);
                 if (auto* clip = dynamic_cast<Clip*>(&need(s, slot)))
                     clip->gotoAndStop(2);
                 if (auto* label = dynamic_cast<orv::engine::TextField*>(&need(s, slot + ".labelBotao")))
                     label->setText(name);
             }
         } },
        { "telaExportar.png", [](Stage& s) { show(s, "telaExportar"); } },
        { "telaCodigo.png", [](Stage& s) { show(s, "telaCodigo"); } },
        { "telaNovo.png", [](Stage& s) { show(s, "telaNovo"); } },
        { "telaAviso.png", [](Stage& s) { show(s, "telaAviso"); } },
        { "telaSair.png", [](Stage& s) { show(s, "telaSair"); } },
        { "telaPropaganda.png", [](Stage& s) { need(s, "telaPropaganda").setX(0); } },
        { "telaCreditos.png", [](Stage& s) {
             openMenu(s);
             show(s, "telaCreditos");
         } },
    };

    std::string promotionFrame(orv::texts::promotionFrame(orv::texts::languageFromCode(language)));
    int failures = 0;
    for (auto& shot : shots) {
        rest(stage);
        // Set after rest(), which stops this screen on "some". The telaPropaganda shot then only
        // moves the screen into view, as show() would replace this frame.
        stopOn(stage, "telaPropaganda", promotionFrame);
        shot.arrange(stage);
        auto image = orv::render::renderToImage(stage, 640, 960, {});
        auto path = (out / shot.file).string();
        // An empty encoding counts as a failure and is not written; otherwise a non-empty answer
        // from writeAtomically does. The remaining shots still run, and only the files written are
        // listed on standard output.
        if (std::vector<std::uint8_t> png = orv::render::encodePng(image); png.empty() || !orv::platform::files::writeAtomically(path, png).empty()) {
            std::fprintf(stderr, "layoutshot: could not write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    // One failed shot is enough for status 1, even though the other pictures are there.
    return failures == 0 ? 0 : 1;
}
