// The desktop app's module: the platform's window and services and the main object, built
// on the launcher's loading thread and run in the window it opened.
#include "DesktopApp.h"

#include "AppIcon.h"
#include "settings/Settings.h"
#include "app/Qzm1.h"
#include "persistence/ImageName.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DesktopAdClient.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/DesktopFileDrops.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/DesktopWorkingFile.h"
#include "platform/desktop/SdlBrowser.h"
#include "platform/desktop/SdlClipboard.h"
#include "platform/desktop/SdlLocale.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SteadyClock.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "platform/desktop/WindowIcon.h"
#include "render/Backend.h"
#include "texts/Language.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#ifndef ORVANDEL_ASSETS_DIR
#define ORVANDEL_ASSETS_DIR "itens"
#endif
// Where an installed tree keeps the artwork, from the launcher's folder.
#ifndef ORVANDEL_ART_FROM_BIN
#define ORVANDEL_ART_FROM_BIN "../share/orvandel/itens"
#endif

namespace orv {

namespace {

// The artwork ships beside the executable (itens/ next to it, or share/orvandel/itens
// of an installed tree); a build runs it from where the generator wrote it.
std::string assetFolder()
{
    namespace fs = std::filesystem;
    if (char* base = SDL_GetBasePath()) {
        fs::path exe(base);
        SDL_free(base);
        for (auto candidate : { exe / "itens", exe / ORVANDEL_ART_FROM_BIN }) {
            if (fs::exists(candidate / "cenario.svg"))
                return candidate.lexically_normal().string();
        }
    }
    return ORVANDEL_ASSETS_DIR;
}

// The asset loader on the built-in art, with the folder that ORVANDEL_ART names (the
// launcher's --art) laid over it.
std::unique_ptr<platform::SvgAssetLoader> makeAssetLoader(platform::Log& log)
{
    auto loader = std::make_unique<platform::SvgAssetLoader>(assetFolder(), log);
    const char* art = std::getenv("ORVANDEL_ART");
    if (art && *art) {
        std::error_code error;
        if (std::filesystem::is_directory(art, error)) {
            loader->layerOver(art);
            log.line(std::string("art: ") + art + " laid over the built-in art");
        } else {
            log.line(std::string("art: ") + art + " is no folder; the built-in art is drawn");
        }
    }
    return loader;
}

// The house ads in the interface's language.
platform::DesktopAdClient::Look adLook(texts::Language language)
{
    struct Words {
        texts::Language language;
        const char* bannerTitle;
        const char* bannerSubtitle;
        const char* interstitialText;
        const char* callToAction;
        const char* adTag;
    };
    static const Words words[] {
        { texts::Language::English, "Orvandel \u2014 forge your hero", "Six heroes. Every piece of gear. Your colours.",
            "Forge your hero: pick a warrior, wizard or rogue, dress every piece, tint it from 170 colours and share it as a code.",
            "Forge a hero", "Ad" },
        { texts::Language::Portuguese, "Orvandel \u2014 crie seu herói", "Seis heróis. Cada peça de equipamento. Suas cores.",
            "Crie seu herói: escolha um guerreiro, mago ou ladino, vista cada peça, pinte com 170 cores e compartilhe como código.",
            "Criar um herói", "Anúncio" },
        { texts::Language::Spanish, "Orvandel \u2014 forja tu héroe", "Seis héroes. Cada pieza de equipo. Tus colores.",
            "Forja tu héroe: elige un guerrero, mago o pícaro, viste cada pieza, píntala con 170 colores y compártela como código.",
            "Forjar un héroe", "Anuncio" },
        { texts::Language::French, "Orvandel \u2014 forgez votre héros", "Six héros. Chaque pièce d'équipement. Vos couleurs.",
            "Forgez votre héros : guerrier, magicien ou roublard, habillez chaque pièce, 170 couleurs, partagez-le en code.",
            "Forger un héros", "Pub" },
        { texts::Language::German, "Orvandel \u2014 schmiede deinen Helden", "Sechs Helden. Jedes Ausrüstungsteil. Deine Farben.",
            "Schmiede deinen Helden: Krieger, Magier oder Schurke, jedes Teil, 170 Farben, als Code geteilt.",
            "Helden schmieden", "Anzeige" },
    };
    platform::DesktopAdClient::Look look;
    for (const auto& w : words) {
        if (w.language != language)
            continue;
        look.bannerTitle = w.bannerTitle;
        look.bannerSubtitle = w.bannerSubtitle;
        look.interstitialText = w.interstitialText;
        look.callToAction = w.callToAction;
        look.adTag = w.adTag;
    }
    look.clickAddress = settings::kStoreUrl;
    return look;
}

class App final : public DesktopApp {
public:
    App()
    {
        for (const auto& note : m_folderNotes)
            m_log.line(note);
        // What writes that a kill cut short left behind.
        m_documents.removeLeftovers({ std::string(persistence::kImagesFolder) });
        m_dataFiles.removeLeftovers();
        m_cacheFiles.removeLeftovers();
        // Without house ads the service has nowhere to show one: every banner and
        // interstitial is answered as failed, at the same moments.
        if (settings::kHouseAds) {
            m_ads.setHost(m_app.stage().overlay(), m_app.stage().designSize().width, m_app.stage().designSize().height);
            // The banner stands in a strip of its own below the design area, so the
            // editor's controls stay in view and in reach while it shows; once kept, the
            // strip stays, so the app is not fitted anew as banners come and go.
            m_ads.onBannerStrip = [this](double height) { m_app.stage().setBottomStrip(height); };
        }
    }

    void run(platform::OpenedWindow opened, const Launch& launch) override
    {
        if (m_icon)
            m_icon->applyTo(opened.window);
        platform::DesktopWindow& window = m_window.emplace(std::move(opened));
        window.onFilesDropped = [this](std::vector<std::string> paths) { m_drops.dropped(std::move(paths)); };
        window.onFocusGained = [this] { m_app.windowFocused(); };
        // The test mode: the end-to-end scripts wait for the window to settle after their input.
        if (const char* settled = std::getenv("ORVANDEL_SETTLED_FILE"); settled && *settled)
            window.reportSettledTo(settled);
        if (!m_folders.cache.empty())
            window.captureNextFrame([this, launch](render::Image frame) { keepLaunchImage(launch, frame); });
        window.run(
            m_app.stage(),
            [this](double) {
                m_app.deliver();
                m_dataFiles.deliverCompleted();
                m_cacheFiles.deliverCompleted();
            },
            [this] { return m_app.busy(); });
        // The window closed or the process was told to end (SDL turns SIGTERM and SIGINT
        // into a quit): the hero in the editor is kept before anything goes.
        m_app.atQuit();
    }

private:
    void keepLaunchImage(const Launch& launch, const render::Image& frame)
    {
        if (!platform::LaunchImage::needsWriting(launch.key, launch.shown, frame.width, frame.height, frame.rgba))
            return;
        m_cacheFiles.writeInBackground(platform::LaunchImage::kFileName,
            platform::LaunchImage::encode(launch.key, frame.width, frame.height, frame.rgba), {});
    }

    // Drawn here, on the loading thread, so that the window's thread only hands it over.
    static constexpr int kIconSize = 128;
    std::optional<platform::WindowIcon> m_icon { platform::WindowIcon::draw(kAppIconSvg, kIconSize) };
    // First, so that it closes after everything that the app's objects hold of SDL.
    std::optional<platform::DesktopWindow> m_window;
    // Made here, on the loading thread, once the launcher knows a window can open.
    std::vector<std::string> m_folderNotes;
    platform::AppFolders m_folders { platform::prepareFolders(m_folderNotes) };
    std::string m_dataFolder { m_folders.data };
    platform::StderrLog m_log { m_folders.state.empty() ? std::string() : m_folders.state + "orvandel.log" };
    std::unique_ptr<platform::SvgAssetLoader> m_assetLoader { makeAssetLoader(m_log) };
    platform::SvgAssetLoader& m_assets { *m_assetLoader };
    platform::SqliteStoreProvider m_stores { m_dataFolder.empty() ? std::string() : m_dataFolder + "stores.sqlite3", m_log };
    platform::DesktopDocuments m_documents { m_log };
    platform::DesktopPictures m_pictures;
    platform::SdlClipboard m_clipboard;
    platform::SdlLocale m_locale;
    platform::SdlBrowser m_browser { m_log };
    platform::DesktopAdClient m_ads { m_log, &m_browser, adLook(texts::languageFromCode(m_locale.languageCode())) };
    platform::SteadyClock m_clock;
    platform::DesktopFileDrops m_drops;
    platform::DesktopWorkingFile m_working { m_dataFolder, m_log };
    platform::Services m_services { m_assets, m_stores, m_documents, m_pictures, m_clipboard, m_locale, m_browser, m_ads, m_log, m_clock,
        m_drops, m_working };
    // The data and cache folders' own files (the launch image), written as documents are.
    platform::DesktopDocuments m_dataFiles { m_log, m_dataFolder };
    platform::DesktopDocuments m_cacheFiles { m_log, m_folders.cache };
    app::qzm1 m_app { m_services };
};

}

}

// Runs on the launcher's loading thread: the text engine and every object of the app are
// made there and handed whole to the window's thread, where they are used from then on.
extern "C" __attribute__((visibility("default"))) orv::DesktopApp* orvandel_build_desktop_app(std::string& error)
{
    try {
        orv::render::installDefaultBackend();
        return new orv::App();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

static_assert(std::is_same_v<decltype(orvandel_build_desktop_app), orv::BuildDesktopApp>);
