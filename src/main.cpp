// The desktop app: the platform's window and services, and the main object.
#include "settings/Settings.h"
#include "app/Qzm1.h"
#include "platform/desktop/DesktopAdClient.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/DesktopFileDrops.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/SdlBrowser.h"
#include "platform/desktop/SdlClipboard.h"
#include "platform/desktop/SdlLocale.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SteadyClock.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Backend.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#ifndef ORVANDEL_ASSETS_DIR
#define ORVANDEL_ASSETS_DIR "itens"
#endif

namespace {

// The artwork ships beside the executable (itens/ next to it, or share/orvandel/itens
// of an installed tree); a build runs it from where the generator wrote it.
std::string assetFolder()
{
    namespace fs = std::filesystem;
    if (char* base = SDL_GetBasePath()) {
        fs::path exe(base);
        SDL_free(base);
        for (auto candidate : { exe / "itens", exe / ".." / "share" / "orvandel" / "itens" }) {
            if (fs::exists(candidate / "cenario.svg"))
                return candidate.lexically_normal().string();
        }
    }
    return ORVANDEL_ASSETS_DIR;
}

}

int main()
{
    using namespace orv;
    try {
        platform::DesktopWindow window;
        render::installDefaultBackend();

        std::string dataFolder = platform::SqliteStoreProvider::defaultDataFolder();
        platform::StderrLog log(dataFolder.empty() ? std::string() : dataFolder + "/orvandel.log");
        platform::SvgAssetLoader assets(assetFolder(), log);
        platform::SqliteStoreProvider stores(platform::SqliteStoreProvider::defaultDatabasePath(), log);
        platform::DesktopDocuments documents(log);
        platform::DesktopPictures pictures;
        platform::SdlClipboard clipboard;
        platform::SdlLocale locale;
        platform::SdlBrowser browser(log);
        platform::DesktopAdClient::Look look;
        look.clickAddress = settings::kStoreUrl;
        platform::DesktopAdClient ads(log, &browser, look);
        platform::SteadyClock clock;
        platform::DesktopFileDrops drops;
        window.onFilesDropped = [&drops](std::vector<std::string> paths) { drops.dropped(std::move(paths)); };
        platform::Services services { assets, stores, documents, pictures, clipboard, locale, browser, ads, log, clock, drops };

        app::qzm1 app(services);
        ads.setHost(app.stage().overlay(), app.stage().designSize().width, app.stage().designSize().height);
        // The banner stands in a strip of its own below the design area, so the editor's
        // controls stay in view and in reach while it shows.
        ads.onBannerStrip = [&app](double height) { app.stage().setBottomStrip(height); };
        window.run(app.stage(), [&](double) { app.deliver(); }, [&] { return app.busy(); });
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Orvandel cannot start: %s\n", e.what());
        return 1;
    }
}
