// Builds the app's layout on a bare stage and writes one PNG per screen, so the look of
// every screen can be checked without running the app:
//   orvandel-layoutshot [output folder]
#include "app/Layout.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/VectorPicture.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "render/Png.h"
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

constexpr std::string_view kScreens[] = { "telaSalvar", "telaExportar", "telaCodigo", "telaNovo", "telaAviso", "telaSair",
    "telaPropaganda", "telaCreditos", "telaCarregar", "telaModelos", "telaIniciar" };

Node& need(Stage& stage, std::string_view path)
{
    Node* node = stage.findPath(path);
    if (!node) {
        std::fprintf(stderr, "layoutshot: the layout has no %.*s\n", int(path.size()), path.data());
        std::exit(1);
    }
    return *node;
}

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
        screen.setX(-screen.width());
        stopOn(stage, name, "some");
    }
    stopOn(stage, "telaPropaganda", "en");
    stopOn(stage, "telaIniciar", "aparece");
    Node& menu = need(stage, "menu");
    menu.setY(-need(stage, "menu.folha").height());
    stopOn(stage, "menu", "some");
    need(stage, "btnMenuAbrir").setX(0);
    need(stage, "btnMenuFechar").setX(-120);
    need(stage, "menuGrupos").setX(460);
    need(stage, "menuInserir").setX(680);
    stopOn(stage, "btnItens", "nenhum");
}

void openMenu(Stage& stage)
{
    need(stage, "menu").setY(0);
    stopOn(stage, "menu", "aparece");
    need(stage, "btnMenuAbrir").setX(-120);
    need(stage, "btnMenuFechar").setX(0);
}

void show(Stage& stage, std::string_view screen)
{
    need(stage, screen).setX(0);
    stopOn(stage, screen, "aparece");
}

struct Shot {
    std::string file;
    std::function<void(Stage&)> arrange;
};

}

int main(int argc, char** argv)
{
    std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(out, error);

    orv::render::installDefaultBackend();
    Stage stage(640, 960);
    stage.setViewport(640, 960);
    orv::app::buildLayout(stage, {});

    std::vector<Shot> shots {
        { "editor.png", [](Stage&) { } },
        { "editor_items.png", [](Stage& s) {
             need(s, "menuGrupos").setX(680);
             need(s, "menuInserir").setX(460);
             need(s, "menuInserir.popCarregando").setVisible(true);
             stopOn(s, "btnItens", "algum");
             // Stand-in thumbnails, to see the grid filled.
             if (auto* list = dynamic_cast<orv::ui::TileList*>(&need(s, "menuInserir.tileItens"))) {
                 list->clearItems();
                 for (int i = 0; i < 27; ++i) {
                     orv::engine::Rgba colour { std::uint8_t(60 + i * 7), std::uint8_t(120 + (i * 37) % 120), std::uint8_t(200 - i * 5), 255 };
                     list->addItem(std::make_unique<orv::engine::Shape>(orv::engine::PictureBuilder().fillEllipse(50, 50, 40, 46, colour).build()));
                 }
                 list->setSelectedIndex(7);
             }
         } },
        { "editor_clean.png", [](Stage& s) {
             for (auto name : { "btnMenuAbrir", "btnItens", "menuGrupos", "menuInserir", "controles", "label_itens", "barra_nome", "textName" })
                 need(s, name).setX(2000);
             need(s, "protecao").setX(0);
         } },
        { "menu.png", openMenu },
        { "telaIniciar.png", [](Stage& s) { show(s, "telaIniciar"); } },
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
         } },
        { "telaExportar.png", [](Stage& s) { show(s, "telaExportar"); } },
        { "telaCodigo.png", [](Stage& s) { show(s, "telaCodigo"); } },
        { "telaNovo.png", [](Stage& s) { show(s, "telaNovo"); } },
        { "telaAviso.png", [](Stage& s) { show(s, "telaAviso"); } },
        { "telaSair.png", [](Stage& s) { show(s, "telaSair"); } },
        { "telaPropaganda_en.png", [](Stage& s) {
             need(s, "telaPropaganda").setX(0);
             stopOn(s, "telaPropaganda", "en");
         } },
        { "telaPropaganda_pt.png", [](Stage& s) {
             need(s, "telaPropaganda").setX(0);
             stopOn(s, "telaPropaganda", "pt");
         } },
        { "telaCreditos.png", [](Stage& s) {
             openMenu(s);
             show(s, "telaCreditos");
         } },
    };

    int failures = 0;
    for (auto& shot : shots) {
        rest(stage);
        shot.arrange(stage);
        auto image = orv::render::renderToImage(stage, 640, 960, {});
        auto path = (out / shot.file).string();
        if (!orv::render::writePng(image, path)) {
            std::fprintf(stderr, "layoutshot: could not write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    return failures == 0 ? 0 : 1;
}
