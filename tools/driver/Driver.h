#pragma once

#include "app/Qzm1.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeLocale.h"
#include "platform/FakeLog.h"
#include "platform/ManualClock.h"

#include <memory>
#include <string>

namespace orv::platform {
class DesktopFileDrops;
class WorkingFile;
}

namespace orv::driver {

struct Options {
    std::string language { "en" };
    std::string dataFolder;
    std::string documentsFolder;
    std::string assetsFolder;
};

// Runs the app headless on the real asset loader and stores, a manual clock and recording
// fakes for the outside services, and answers one command line with one JSON line.
class Driver {
public:
    explicit Driver(const Options& options);
    ~Driver();

    std::string execute(const std::string& line);
    app::qzm1& app() { return *m_app; }

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // An hour of frames; a script that asks for more has gone wrong.
    static constexpr double kMaxAdvanceSeconds = 3600;

private:
    enum class Press { Tap, Long };
    std::string tap(const std::string& path, Press press = Press::Tap);
    std::string tapAt(double x, double y);
    std::string advance(double seconds);
    std::string settle();
    std::string get(const std::string& path);
    std::string layer(const std::string& id);
    std::string state();
    std::string shot(const std::string& file);
    std::string log();
    std::string groups();
    std::string tile(int index);
    std::string pick(int picker, const std::string& hex);
    std::string preset(int n);
    std::string type(const std::string& args);
    std::string clip(const std::string& args);
    std::string ads();
    std::string adReport(const std::string& args);
    std::string browser();
    std::string slot(int n);
    std::string working();
    std::string portrait(int n, const std::string& file);
    std::string check();
    std::string drop(const std::string& args);
    void step(double dt);

    platform::FakeLog m_log;
    platform::FakeClipboard m_clipboard;
    platform::FakeLocale m_locale;
    platform::FakeBrowser m_browser;
    platform::FakeAdClient m_ads;
    platform::ManualClock m_clock;
    std::unique_ptr<platform::AssetLoader> m_assets;
    std::unique_ptr<platform::StoreProvider> m_stores;
    std::unique_ptr<platform::Documents> m_documents;
    std::unique_ptr<platform::Pictures> m_pictures;
    std::unique_ptr<platform::DesktopFileDrops> m_drops;
    std::unique_ptr<platform::WorkingFile> m_working;
    std::unique_ptr<platform::Services> m_services;
    std::unique_ptr<app::qzm1> m_app;
};

}
