#pragma once

#include "Json.h"
#include "app/Qzm1.h"
#include "platform/FakeAdClient.h"
#include "platform/FakeBrowser.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeLocale.h"
#include "platform/FakeLog.h"
#include "platform/ManualClock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {
class DesktopFileDrops;
class WorkingFile;
}

namespace orv::driver {

class Driver;
class HoldableLoader;

// One command of the driver: its name, its arguments as the README writes them, a line
// of help, and what runs it on the rest of the line.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view help;
    Json (Driver::*run)(const std::string& rest);

    std::string usage() const { return arguments.empty() ? std::string(name) : std::string(name) + " " + std::string(arguments); }
};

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
    // Defined out of line because DesktopFileDrops is incomplete here, and unique_ptr can delete
    // it only where the full type is known.
    ~Driver();

    std::string execute(const std::string& line);
    // Every command, in the order the help lists them.
    static const std::vector<Command>& commands();
    app::qzm1& app() { return *m_app; }

    // At this step the 3600 second limit below comes to 216,000 frames.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // An hour of frames; a script that asks for more has gone wrong.
    static constexpr double kMaxAdvanceSeconds = 3600;

private:
    enum class Press { Tap, Long };
    Json tap(const std::string& path);
    Json longPress(const std::string& path);
    Json press(const std::string& path, Press press);
    Json tapAt(const std::string& args);
    Json pointer(const std::string& args, const char* command, void (engine::Stage::*act)(engine::Point));
    Json pointerDown(const std::string& args);
    Json pointerMove(const std::string& args);
    Json pointerUp(const std::string& args);
    Json hover(const std::string& args);
    Json key(const std::string& args);
    Json advance(const std::string& args);
    Json settle(const std::string&);
    Json get(const std::string& path);
    Json layer(const std::string& id);
    Json state(const std::string&);
    Json shot(const std::string& file);
    Json log(const std::string&);
    Json groups(const std::string&);
    Json tile(const std::string& args);
    Json pick(const std::string& args);
    Json preset(const std::string& args);
    Json type(const std::string& args);
    Json clip(const std::string& args);
    Json ads(const std::string&);
    Json adReport(const std::string& args);
    Json browser(const std::string&);
    Json slot(const std::string& args);
    Json working(const std::string&);
    Json focus(const std::string&);
    Json portrait(const std::string& args);
    Json check(const std::string&);
    Json drop(const std::string& args);
    Json loads(const std::string& args);
    Json help(const std::string&);
    // Seconds of frames, counted in whole frames.
    void frames(double seconds);
    void step(double dt);

    platform::FakeLog m_log;
    platform::FakeClipboard m_clipboard;
    platform::FakeLocale m_locale;
    platform::FakeBrowser m_browser;
    platform::FakeAdClient m_ads;
    platform::ManualClock m_clock;
    std::unique_ptr<platform::AssetLoader> m_assets;
    // The same loader, for the loads command.
    HoldableLoader* m_holdable { nullptr };
    std::unique_ptr<platform::StoreProvider> m_stores;
    std::unique_ptr<platform::Documents> m_documents;
    std::unique_ptr<platform::Pictures> m_pictures;
    std::unique_ptr<platform::DesktopFileDrops> m_drops;
    std::unique_ptr<platform::WorkingFile> m_working;
    std::unique_ptr<platform::Services> m_services;
    std::unique_ptr<app::qzm1> m_app;
};

}
