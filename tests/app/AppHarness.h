#pragma once

#include "app/Qzm1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "engine/Clip.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeAssetLoader.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeDocuments.h"
#include "platform/FakeFileDrops.h"
#include "platform/FakeWorkingFile.h"
#include "platform/FakeLocale.h"
#include "platform/FakeLog.h"
#include "platform/FakePictures.h"
#include "platform/FakeStoreProvider.h"
#include "platform/ManualClock.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/Notice.h"
#include "ui/FingerTap.h"
#include "ui/EditableText.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// A synthetic item asset: the six sub-layers, each with `frames` frames of a small square
// whose place tells the layer apart, so hit tests on the stage find it.
inline std::unique_ptr<engine::Node> makeItemAsset(const std::string& name, int frames, engine::Rect area)
{
    auto root = std::make_unique<engine::Clip>(name);
    for (auto sub : { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" }) {
        auto& clip = root->add<engine::Clip>(sub, frames);
        for (int k = 1; k <= frames; ++k) {
            auto picture = engine::PictureBuilder().fillRect(area.x, area.y, area.width, area.height, engine::Rgba { 200, 100, 50, 255 }).build();
            clip.addFrameChild(std::make_unique<engine::Shape>(picture), k);
        }
    }
    return root;
}

inline std::unique_ptr<engine::Node> makeThumbnail(int frames)
{
    auto root = std::make_unique<engine::Clip>("thumbnail", frames);
    for (int k = 1; k <= frames; ++k) {
        auto picture = engine::PictureBuilder().fillRect(4, 4, 56, 56, engine::Rgba { 40, 80, 160, 255 }).build();
        root->addFrameChild(std::make_unique<engine::Shape>(picture), k);
    }
    return root;
}

// The whole app on fake platform services, with synthetic assets served by a fake loader
// whose completions the test releases.
class AppHarness {
public:
    // Variant count of every synthetic group.
    static constexpr int kVariants = 5;

    // A real documents folder may stand in for the one in memory.
    explicit AppHarness(std::string language = "en", const app::StartOptions& options = {}, platform::Documents* realDocuments = nullptr)
        : locale(std::move(language))
        , services { assets, stores, realDocuments ? *realDocuments : documents, pictures, clipboard, locale, browser, ads, log, clock, drops, working }
    {
        render::installDefaultBackend();
        int index = 0;
        for (auto& m : catalogue::models()) {
            for (auto& l : catalogue::layers()) {
                // Each layer a 10 x 10 square of its own on a grid, so taps can tell them apart.
                engine::Rect area { 20.0 + (index % 9) * 60, 40.0 + (index / 9 % 6) * 60, 40, 40 };
                ++index;
                assets.provide(catalogue::assetPath(m.model, l.layer),
                    [area, name = std::string(l.id)] { return makeItemAsset(name, kVariants, area); });
            }
            for (auto& g : catalogue::groups())
                assets.provide(catalogue::thumbnailPath(m.model, g.group), [] { return makeThumbnail(kVariants); });
            index = 0;
        }
        app = std::make_unique<app::qzm1>(services, options);
    }

    // A new run of the app on what the last one left: the stores' flushed values and the
    // working hero kept. Quit: it ended as a closed window ends; Kill: as a killed one.
    enum class End { Quit, Kill };
    void restart(End end)
    {
        if (end == End::Quit)
            app->atQuit();
        app.reset();
        stores.restart();
        working.restart();
        app = std::make_unique<app::qzm1>(services);
    }

    engine::Stage& stage() { return app->stage(); }
    engine::Node& node(const std::string& path)
    {
        auto* n = stage().findPath(path);
        if (!n)
            throw std::runtime_error("no element " + path);
        return *n;
    }
    engine::Clip& clip(const std::string& path) { return dynamic_cast<engine::Clip&>(node(path)); }
    // A tap as a finger makes it, at the centre of what shows of the element; a test fails
    // when something else is on top or the element is out of view.
    bool tap(const std::string& path)
    {
        auto result = ui::tapLikeFinger(stage(), node(path));
        if (!result.tapped())
            ADD_FAILURE() << result.describe(node(path));
        return result.tapped();
    }
    void advance(double seconds)
    {
        for (; seconds > 1e-9; seconds -= 1.0 / 60)
            app->frame(std::min(seconds, 1.0 / 60));
    }
    // Delivers every load and runs frames until nothing moves.
    void settle()
    {
        for (int i = 0; i < 100000 && app->busy(); ++i) {
            assets.completeAll();
            app->frame(1.0 / 60);
        }
    }
    // Opens a group from the group menu as a user does: back to the menu first when a
    // group is open, then its button once the menu has slid in.
    bool openGroup(const std::string& button)
    {
        if (app->state().menuLocal == 1)
            tap("btnItens");
        if (node("menuGrupos").x() != 460)
            advance(1);
        return tap("menuGrupos.grupos." + button);
    }
    catalogue::Desenho& layer(catalogue::LayerId id) { return app->figure().layer(id); }
    ui::ColorPicker& picker(int k) { return dynamic_cast<ui::ColorPicker&>(node("controles.colorPicker" + std::to_string(k))); }
    // A pick in picker k as a user makes it: open the palette, type the value, confirm.
    void pick(int k, engine::Rgb colour)
    {
        auto& p = picker(k);
        p.open();
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", colour);
        p.hexField()->setText(hex);
        stage().tapNode(*p.okButton());
    }
    ui::TileList& grid() { return dynamic_cast<ui::TileList&>(node("menuInserir.tileItens")); }
    ui::Notice& notice() { return *app->elements().mensagem; }
    // Start screen, the given model, New Character, promotional screen closed.
    void enterEditor(catalogue::ModelId model = catalogue::ModelId::MagoF)
    {
        tap("telaIniciar");
        settle();
        tap("telaModelos." + std::string(catalogue::model(model).button));
        settle();
        tap("telaCarregar.btnNovo");
        settle();
        tap("telaPropaganda.btnPropagandaSair");
        settle();
    }

    // From the editor to a new character of another model, as a user goes: back to the
    // model screen, the model, New Character, the promotional screen closed.
    void newCharacterOn(catalogue::ModelId model)
    {
        backToModels();
        chooseModel(model);
        settle();
        tap("telaCarregar.btnNovo");
        settle();
        tap("telaPropaganda.btnPropagandaSair");
        settle();
    }

    // From the editor back to the model screen, as a user goes: the menu's New Character,
    // answered Yes.
    void backToModels()
    {
        tap("btnMenuAbrir");
        advance(1);
        tap("menu.btnNovo");
        advance(1);
        tap("telaNovo.btnSim");
        advance(1);
    }
    // Chooses a model on the model screen, going back to that screen first from the load
    // screen or the editor as a user would. The figure's assets are not delivered.
    bool chooseModel(catalogue::ModelId model)
    {
        if (node("telaModelos").x() != 0) {
            if (node("telaCarregar").x() == 0) {
                tap("telaCarregar.btnVoltar");
                advance(1);
            } else {
                backToModels();
            }
        }
        return tap("telaModelos." + std::string(catalogue::model(model).button));
    }

    // Types into a text field as a keyboard does: a tap to focus it, select all, the text.
    void type(const std::string& path, const std::string& text)
    {
        tap(path);
        stage().key({ engine::Key::A, engine::ModCtrl });
        if (text.empty())
            stage().key({ engine::Key::Backspace });
        else
            stage().textInput({ engine::TextInputEvent::Kind::Commit, text });
    }
    void openMenu()
    {
        tap("btnMenuAbrir");
        advance(1);
    }
    // An entry of the open menu, and its slide.
    void menuEntry(const std::string& entry)
    {
        openMenu();
        tap("menu." + entry);
        advance(1);
    }
    // Save Character, then save button n.
    void saveIn(int n)
    {
        menuEntry("btnSalvar");
        tap("telaSalvar.btnSalvar" + std::to_string(n));
        advance(1);
    }
    std::string text(const std::string& path)
    {
        auto& n = node(path);
        if (auto* field = dynamic_cast<engine::TextField*>(&n))
            return field->text();
        if (auto* input = dynamic_cast<ui::TextInput*>(&n))
            return input->text();
        if (auto* area = dynamic_cast<ui::EditableText*>(&n))
            return area->text();
        throw std::runtime_error(path + " holds no text");
    }
    // Reports a successful initialisation on both advertising connections, and the
    // first interstitial cached.
    void adsReady()
    {
        for (auto c : ads.connections())
            ads.report(c, platform::AdClient::Report::InitSucceeded);
        ads.report(ads.connections().back(), platform::AdClient::Report::InterstitialCached);
        app->deliver();
    }

    platform::FakeLog log;
    platform::FakeAssetLoader assets { &log };
    platform::FakeStoreProvider stores;
    platform::FakeDocuments documents;
    // The real offscreen renderer and PNG encoder, done at once and delivered on the pump.
    platform::FakePictures pictures {
        [](const engine::Node& container, int width, int height) {
            render::Image image = render::renderToImage(container, width, height, {});
            return platform::RgbaImage { image.width, image.height, std::move(image.rgba) };
        },
        [](const platform::RgbaImage& image, const std::vector<platform::Pictures::Text>& texts) {
            std::vector<render::PngText> pngTexts;
            for (const auto& t : texts)
                pngTexts.push_back({ t.keyword, t.text });
            return render::encodePng({ image.width, image.height, image.rgba }, {}, pngTexts);
        },
        [](const engine::Node& container, const engine::Affine& transform, int width, int height) {
            render::Image image = render::renderToImage(container, width, height, transform);
            return platform::RgbaImage { image.width, image.height, std::move(image.rgba) };
        }
    };
    platform::FakeClipboard clipboard;
    platform::FakeLocale locale;
    platform::FakeBrowser browser;
    platform::FakeAdClient ads;
    platform::ManualClock clock;
    // Files a test lets go onto the window, by path; the real PNG text reader reads them,
    // and a path not here cannot be opened.
    std::map<std::string, std::vector<std::uint8_t>> droppable;
    platform::FakeFileDrops drops { [this](const std::string& path, const std::string& keyword) {
        auto file = droppable.find(path);
        if (file == droppable.end())
            return platform::FileDrops::TextReading {};
        auto reading = render::readPngText(file->second, keyword);
        using In = render::PngTextReading::Outcome;
        using Out = platform::FileDrops::TextOutcome;
        Out outcome = reading.outcome == In::Found ? Out::Read
            : reading.outcome == In::Missing       ? Out::NoText
            : reading.outcome == In::NotPng        ? Out::NotPng
            : reading.outcome == In::Broken        ? Out::Broken
                                                   : Out::Unreadable;
        return platform::FileDrops::TextReading { outcome, std::move(reading.text) };
    } };
    // The working hero as a run finds it and as the app keeps it.
    platform::FakeWorkingFile working;
    platform::Services services;
    std::unique_ptr<app::qzm1> app;
};

}
