#include "Driver.h"

#include "Json.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "persistence/CharacterCode.h"
#include "engine/BitmapPicture.h"
#include "engine/TextField.h"
#include "persistence/ImageName.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/DesktopFileDrops.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/DesktopWorkingFile.h"
#include "platform/desktop/Files.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/EditableText.h"
#include "ui/FingerTap.h"
#include "ui/HexColour.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sstream>

namespace orv::driver {

namespace {

// Handlers report a refusal through this shape, so a script tells failure from success by the
// presence of the error key.
Json error(const std::string& message) { return { { "error", message } }; }
Json ok() { return { { "ok", true } }; }

// A key as SDL names it, case aside, after any modifiers joined by "+" ("ctrl+z",
// "Shift+Tab", "escape", "return", "f11").
std::optional<engine::KeyEvent> keyByName(std::string_view text)
{
    // Looked up after the name is lowered, so the entries have to be in lower case. Several
    // spellings may give the same modifier.
    static const std::pair<std::string_view, engine::Modifier> modifiers[] {
        { "ctrl", engine::ModCtrl }, { "control", engine::ModCtrl }, { "shift", engine::ModShift }, { "alt", engine::ModAlt },
        { "super", engine::ModSuper }, { "gui", engine::ModSuper },
    };
    static const std::pair<std::string_view, engine::Key> keys[] {
        { "left", engine::Key::Left }, { "right", engine::Key::Right }, { "up", engine::Key::Up }, { "down", engine::Key::Down },
        { "home", engine::Key::Home }, { "end", engine::Key::End }, { "pageup", engine::Key::PageUp }, { "pagedown", engine::Key::PageDown },
        { "backspace", engine::Key::Backspace }, { "delete", engine::Key::Delete }, { "return", engine::Key::Enter },
        { "enter", engine::Key::Enter }, { "tab", engine::Key::Tab }, { "escape", engine::Key::Escape }, { "a", engine::Key::A },
        { "c", engine::Key::C }, { "v", engine::Key::V }, { "x", engine::Key::X }, { "y", engine::Key::Y }, { "z", engine::Key::Z },
        { "q", engine::Key::Q }, { "f11", engine::Key::F11 },
    };
    std::string name(text);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    engine::KeyEvent event;
    // Takes one modifier off the front in each pass: "Ctrl+Shift+Z" is lowered, gives ModCtrl and
    // leaves "shift+z", then gives ModShift and leaves "z". A plus at the very end is not a
    // separator, so "ctrl+" goes to the key table whole and is refused there, and "+a" fails on
    // its empty modifier.
    for (std::size_t plus; (plus = name.find('+')) != std::string::npos && plus + 1 < name.size();) {
        std::string part = name.substr(0, plus);
        auto m = std::find_if(std::begin(modifiers), std::end(modifiers), [&](auto& p) { return p.first == part; });
        if (m == std::end(modifiers))
            return std::nullopt;
        event.modifiers |= m->second;
        name.erase(0, plus + 1);
    }
    auto k = std::find_if(std::begin(keys), std::end(keys), [&](auto& p) { return p.first == name; });
    if (k == std::end(keys))
        return std::nullopt;
    event.key = k->second;
    return event;
}

// A command's text argument: the rest of the line as it stands, or a JSON string when it
// begins with a quote (so it can hold any character, a leading space included).
std::optional<std::string> textArgument(const std::string& rest)
{
    // Unquoted text cannot fail, not even when empty; nothing is returned just for a string that
    // begins with a quote and does not parse.
    if (rest.empty() || rest.front() != '"')
        return rest;
    return parseString(rest);
}

struct ReportName {
    std::string_view name;
    platform::AdClient::Report report;
};

// The names of the advertising service's reports, as `adreport` takes them.
constexpr ReportName kReports[] = {
    { "InitSucceeded", platform::AdClient::Report::InitSucceeded },
    { "InitFailed", platform::AdClient::Report::InitFailed },
    { "BannerShown", platform::AdClient::Report::BannerShown },
    { "BannerFailed", platform::AdClient::Report::BannerFailed },
    { "BannerOpened", platform::AdClient::Report::BannerOpened },
    { "BannerClosed", platform::AdClient::Report::BannerClosed },
    { "LeftApplication", platform::AdClient::Report::LeftApplication },
    { "InterstitialCached", platform::AdClient::Report::InterstitialCached },
    { "InterstitialCacheFailed", platform::AdClient::Report::InterstitialCacheFailed },
    { "InterstitialShown", platform::AdClient::Report::InterstitialShown },
    { "InterstitialFailed", platform::AdClient::Report::InterstitialFailed },
    { "InterstitialOpened", platform::AdClient::Report::InterstitialOpened },
    { "InterstitialClosed", platform::AdClient::Report::InterstitialClosed },
};

std::string_view requestName(platform::FakeAdClient::Request::Kind kind)
{
    using Kind = platform::FakeAdClient::Request::Kind;
    switch (kind) {
    case Kind::Initialise: return "initialise";
    case Kind::ShowBanner: return "showBanner";
    case Kind::HideBanner: return "hideBanner";
    case Kind::CacheInterstitial: return "cacheInterstitial";
    case Kind::ShowInterstitial: return "showInterstitial";
    }
    // Reached for a value outside the named kinds, so the function still returns a name.
    return "unknown";
}

std::string textOf(const engine::Node& node)
{
    // The two types are tried in turn, and a node of neither kind gives an empty text rather than
    // an error.
    if (auto* field = dynamic_cast<const engine::TextField*>(&node))
        return field->text();
    // The name field, the colour fields and the code screen's text area alike.
    if (auto* editable = dynamic_cast<const ui::EditableText*>(&node))
        return editable->text();
    return {};
}

}

// The real loader, whose finished loads a script can hold back, so that it taps while a
// figure is still arriving however fast the machine parses. While held, nothing is
// delivered and the loads count as not pending: settle and advance run the frames without
// waiting for them. Released, they all arrive at once.
class HoldableLoader : public platform::AssetLoader {
public:
    explicit HoldableLoader(std::unique_ptr<platform::AssetLoader> loader)
        : m_loader(std::move(loader))
    {
    }

    // Passed on even while held: the work starts at once, and only its delivery is stopped.
    Ticket load(const std::string& path, Completion completion) override { return m_loader->load(path, std::move(completion)); }
    void cancel(Ticket ticket) override { m_loader->cancel(ticket); }
    int deliverCompleted() override { return m_held ? 0 : m_loader->deliverCompleted(); }
    // Answers false while held, or settle would keep calling a finishAll that delivers nothing.
    bool pending() const override { return !m_held && m_loader->pending(); }
    int finishAll() override { return m_held ? 0 : m_loader->finishAll(); }

    bool held() const { return m_held; }
    void hold(bool held) { m_held = held; }
    // Lets the loads go: every one started is waited for and delivered now, at one known
    // moment of the script.
    void release()
    {
        // The flag drops before the delivery, so a completion that asks this loader for more
        // already finds it released.
        m_held = false;
        m_loader->finishAll();
    }
    // Loads started and not yet delivered, held or not.
    bool waiting() const { return m_loader->pending(); }

private:
    // Owned here, and reached directly by release and waiting, which must see past the hold.
    std::unique_ptr<platform::AssetLoader> m_loader;
    bool m_held { false };
};

Driver::Driver(const Options& options)
    : m_locale(options.language)
{
    auto assets = std::make_unique<HoldableLoader>(std::make_unique<platform::SvgAssetLoader>(options.assetsFolder, m_log));
    // m_assets takes ownership as a plain loader, so this second pointer is kept for the hold
    // commands. It does not own, and stays valid as long as m_assets keeps the object.
    m_holdable = assets.get();
    m_assets = std::move(assets);
    m_stores = std::make_unique<platform::SqliteStoreProvider>(options.dataFolder + "/orvandel.db", m_log);
    // Held by its concrete type until the clean-up is done, and then moved into the member.
    auto documents = std::make_unique<platform::DesktopDocuments>(m_log, options.documentsFolder);
    // As the app does at start: what writes that a kill cut short left behind goes.
    documents->removeLeftovers({ std::string(persistence::kImagesFolder) });
    m_documents = std::move(documents);
    platform::files::removeLeftovers(options.dataFolder, 0);
    m_pictures = std::make_unique<platform::DesktopPictures>();
    m_drops = std::make_unique<platform::DesktopFileDrops>();
    m_working = std::make_unique<platform::DesktopWorkingFile>(options.dataFolder, m_log);
    // The services are made from the objects themselves, not from the pointers, so each object has
    // to exist by now and must outlive the app. The app comes last because it takes the finished
    // set.
    m_services = std::make_unique<platform::Services>(platform::Services {
        *m_assets, *m_stores, *m_documents, *m_pictures, m_clipboard, m_locale, m_browser, m_ads, m_log, m_clock, *m_drops, *m_working });
    m_app = std::make_unique<app::qzm1>(*m_services);
}

// The end of a script is the app's quit: the hero in the editor is kept as the window keeps it.
Driver::~Driver() { m_app->atQuit(); }

void Driver::step(double dt)
{
    // A dropped file is read on a worker in real time; the frame it lands in must not
    // hang on how fast that is.
    if (m_drops->pending())
        m_drops->finishAll();
    // The clock moves first and by the same dt, so code that reads the time during this frame sees
    // the frame's end, and clock and animation cannot drift apart.
    m_clock.advance(dt);
    m_app->frame(dt);
}

const std::vector<Command>& Driver::commands()
{
    // Each row holds the name, the arguments as help prints them, the help text and the handler. A
    // new command needs its row here and nothing in execute. The order of the rows is the order of
    // help's answer.
    static const std::vector<Command> table {
        { "tap", "PATH", "a tap as a finger makes it, through hit testing", &Driver::tap },
        { "longpress", "PATH", "a long press as a finger makes it, held still until it counts as long", &Driver::longPress },
        { "tapat", "X Y", "a press and release at design coordinates", &Driver::tapAt },
        { "press", "X Y", "a finger put down at design coordinates", &Driver::pointerDown },
        { "move", "X Y", "the finger moved to design coordinates", &Driver::pointerMove },
        { "release", "X Y", "the finger lifted at design coordinates", &Driver::pointerUp },
        { "hover", "X Y", "the mouse moved with no button down", &Driver::hover },
        { "key", "NAME", "a key pressed as the window sends it, by its SDL name with modifiers (escape, return, ctrl+z)", &Driver::key },
        { "advance", "S", "S seconds of frames at 60 per second (0 to 3600)", &Driver::advance },
        { "settle", "", "frames until no load is pending and nothing animates", &Driver::settle },
        { "get", "PATH", "an element's place, size, frame, text and visibility", &Driver::get },
        { "layer", "ID", "a figure layer's depth, frames, tints and place", &Driver::layer },
        { "state", "", "the editor state and the item grid's tiles", &Driver::state },
        { "tile", "I", "taps the item grid's tile I as a user would", &Driver::tile },
        { "pick", "K RRGGBB", "picks a colour in picker K as a user would", &Driver::pick },
        { "preset", "N", "taps body-type button N (1 to 4)", &Driver::preset },
        { "shot", "FILE", "writes a PNG of the design area", &Driver::shot },
        { "log", "", "the development-log lines since the last log", &Driver::log },
        { "type", "PATH TEXT", "taps a text field and types TEXT over what it holds", &Driver::type },
        { "clip", "[TEXT]", "what the clipboard holds, or puts TEXT on it", &Driver::clip },
        { "ads", "", "every request made to the advertising service", &Driver::ads },
        { "adreport", "banner|inters REPORT", "the advertising service sends REPORT", &Driver::adReport },
        { "browser", "", "the addresses handed to the system browser", &Driver::browser },
        { "check", "", "checks the app's state and the figure's layers", &Driver::check },
        { "slot", "N", "the code slot N of the current model holds", &Driver::slot },
        { "working", "", "the working hero kept for Continue, if any", &Driver::working },
        { "focus", "", "the window comes back to the front, as when the user returns to it", &Driver::focus },
        { "portrait", "N [FILE]", "whether slot N shows a portrait; writes it to FILE", &Driver::portrait },
        { "drop", "PATH", "lets files go onto the window", &Driver::drop },
        { "loads", "[hold|release]", "holds back finished asset loads, or delivers them all at once", &Driver::loads },
        { "groups", "", "the group menu's groups, buttons, thumbnails and layers", &Driver::groups },
        { "help", "", "every command with its arguments and what it does", &Driver::help },
    };
    return table;
}

std::string Driver::execute(const std::string& input)
{
    // A script written on another system ends its lines with "\r\n"; blanks around a
    // command are no part of it either.
    std::string_view trimmed = input;
    // The cast matters: isspace on a negative char, such as a byte of UTF-8 text, is undefined.
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.remove_suffix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
        trimmed.remove_prefix(1);
    // From here on the plain name line is this string, which is why the function that prints JSON
    // is called as driver::line.
    std::string line(trimmed);
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    // Blanks between the name and its arguments are dropped and those inside the arguments are
    // kept: "type  a.b  x y" gives "type" and "a.b  x y". With no arguments nothing is read and
    // rest stays empty.
    std::getline(in >> std::ws, rest);
    if (command.empty())
        return driver::line(error("empty command"));
    // Names are matched exactly, case included, and the handler gets the arguments unparsed.
    for (const auto& c : commands()) {
        if (c.name == command)
            return driver::line((this->*c.run)(rest));
    }
    return driver::line(error("unknown command " + command));
}

Json Driver::loads(const std::string& args)
{
    // With no argument nothing changes and the answer just reports the state.
    if (args == "hold")
        m_holdable->hold(true);
    else if (args == "release")
        m_holdable->release();
    else if (!args.empty())
        return error("loads: hold or release");
    // Read after the action. waiting looks past the hold, so held and waiting together mean that
    // loads have been started and are being kept back.
    return { { "held", m_holdable->held() }, { "waiting", m_holdable->waiting() } };
}

Json Driver::help(const std::string&)
{
    Json list = Json::array();
    for (const auto& c : commands())
        list.push_back({ { "command", c.usage() }, { "help", c.help } });
    return { { "commands", list } };
}

Json Driver::longPress(const std::string& path) { return press(path, Press::Long); }

Json Driver::tap(const std::string& path) { return press(path, Press::Tap); }

// The shared body of tap and longpress; they differ only in how the finger is held.
Json Driver::press(const std::string& path, Press kind)
{
    // The path is resolved anew for every command, so a script can name an element again after the
    // app has rebuilt it.
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    // As a finger would: scrolled into view, pressed where it shows, refused when covered;
    // a long press is held still through frames until the stage makes it one.
    auto result = kind == Press::Long
        ? ui::pressLikeFinger(m_app->stage(), *node, [this] { frames(engine::Stage::kLongPressSeconds + 0.05); })
        : ui::tapLikeFinger(m_app->stage(), *node);
    // After a tap that did happen the node is not touched again, since the app may have removed it
    // in answer.
    if (!result.tapped()) {
        // Refused: the tap did not happen, so the element is still there.
        Json j { { "error", result.describe(*node) } };
        // The path or name of what lay on top is worth having only when something covered the
        // element.
        if (result.outcome == ui::FingerTap::Outcome::Covered)
            j["hit"] = result.hit;
        return j;
    }
    return ok();
}

Json Driver::tapAt(const std::string& rest)
{
    double x = 0, y = 0;
    std::istringstream args(rest);
    // Infinite or undefined coordinates are refused here, before they can reach hit testing.
    if (!(args >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
        return error("tapat needs X Y");
    auto& stage = m_app->stage();
    // The path is copied before the tap because a listener may destroy the node. Afterwards the
    // pointer is only compared with null, never followed.
    auto* hit = stage.nodeAt({ x, y });
    std::string path = hit ? hit->path() : std::string();
    stage.tap({ x, y });
    // A tap on an empty place is not an error: the answer is ok with a null path.
    Json j { { "ok", true } };
    if (hit)
        j["path"] = path;
    else
        j["path"] = nullptr;
    return j;
}

// One step of a finger or the mouse at design coordinates, through hit testing.
Json Driver::pointer(const std::string& rest, const char* command, void (engine::Stage::*act)(engine::Point))
{
    // The command's name serves the error message alone; act decides which stage method gets the
    // point. Unlike tapat, the answer does not say what was hit.
    double x = 0, y = 0;
    std::istringstream args(rest);
    if (!(args >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
        return error(std::string(command) + " needs X Y");
    (m_app->stage().*act)({ x, y });
    return ok();
}

// Press, move and release are separate commands so that a script can advance time between them, as
// a slow drag needs.
Json Driver::pointerDown(const std::string& rest) { return pointer(rest, "press", &engine::Stage::pointerDown); }
Json Driver::pointerMove(const std::string& rest) { return pointer(rest, "move", &engine::Stage::pointerMove); }
Json Driver::pointerUp(const std::string& rest) { return pointer(rest, "release", &engine::Stage::pointerUp); }
Json Driver::hover(const std::string& rest) { return pointer(rest, "hover", &engine::Stage::hover); }

Json Driver::key(const std::string& rest)
{
    // ok means that the key was known and sent, not that anything in the app took it.
    auto event = keyByName(rest);
    if (!event)
        return error("key needs a key name such as escape, return, f11 or ctrl+z");
    m_app->stage().key(*event);
    return ok();
}

Json Driver::advance(const std::string& rest)
{
    double seconds = 0;
    std::istringstream args(rest);
    // The range test is written as a negation so that a NaN, for which both comparisons are false,
    // is refused along with -1 and 3601.
    if (!(args >> seconds) || !(seconds >= 0 && seconds <= kMaxAdvanceSeconds))
        return error("advance needs a number of seconds from 0 to " + number(kMaxAdvanceSeconds).dump());
    frames(seconds);
    return ok();
}

// Runs a span of simulated time as whole frames and one shorter frame for the rest. At 60 frames a
// second, 0.025 seconds is one full frame and one of about 0.0083.
void Driver::frames(double seconds)
{
    // Counted in whole frames: subtracting a frame from a huge number changes nothing.
    auto count = static_cast<long>(std::floor(seconds / kFrameSeconds));
    for (long i = 0; i < count; ++i)
        step(kFrameSeconds);
    // The remainder is stepped too, so the clock moves on by the time asked for. A remainder of
    // 1e-9 or less is taken as rounding and dropped, which also covers a slightly negative one.
    double left = seconds - double(count) * kFrameSeconds;
    if (left > 1e-9)
        step(left);
}

Json Driver::settle(const std::string&)
{
    // Counts simulated seconds, not real ones: waiting for the worker threads adds nothing. An
    // animation that never ends leaves the loop at about 120, and the answer's seconds show it.
    double elapsed = 0;
    const double limit = 120;
    while (m_app->busy() && elapsed < limit) {
        // Loads finish on worker threads in real time; wait for them rather than spin.
        if (m_services->assets.pending())
            m_services->assets.finishAll();
        if (m_services->documents.pending())
            m_services->documents.finishAll();
        if (m_services->pictures.pending())
            m_services->pictures.finishAll();
        // What was just delivered takes effect in this frame. It may start further loads or
        // animations, so busy is asked again after each step.
        step(kFrameSeconds);
        elapsed += kFrameSeconds;
    }
    return { { "ok", true }, { "seconds", number(elapsed) } };
}

Json Driver::get(const std::string& path)
{
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    // Position and scale are the node's own values, relative to its parent; stageBounds below
    // gives the place on the stage.
    Json j { { "x", number(node->x()) }, { "y", number(node->y()) }, { "scaleX", number(node->scaleX()) },
        { "scaleY", number(node->scaleY()) }, { "width", number(node->width()) }, { "height", number(node->height()) } };
    if (auto* c = dynamic_cast<engine::Clip*>(node)) {
        j["frame"] = c->currentFrame();
        j["label"] = c->currentLabel();
    } else {
        // The keys stay in the answer as null for a node that is not a clip, so a script can read
        // them without testing first.
        j["frame"] = nullptr;
        j["label"] = nullptr;
    }
    j["text"] = textOf(*node);
    j["visible"] = node->visible();
    // bounds is already in the parent's coordinates, so the parent's transform maps it; the node's
    // own would apply its position and scale twice. A node at x 10 in a parent drawn at double
    // size from x 100 lands at 120. The root has no parent and is taken as it is.
    engine::Rect area = node->parent() ? node->parent()->worldTransform().mapRect(node->bounds()) : node->bounds();
    j["stageBounds"] = { number(area.x), number(area.y), number(area.width), number(area.height) };
    return j;
}

Json Driver::layer(const std::string& id)
{
    // The id is checked against the catalogue first, so the figure is asked for known layers only.
    auto layerId = catalogue::layerById(id);
    if (!layerId)
        return error("no layer " + id);
    auto& d = m_app->figure().layer(*layerId);
    auto* palco = m_app->stage().findPath("palco");
    Json j;
    if (d.parent() == palco) {
        // Depth counts the figure's layers only, from the bottom.
        int depth = 0;
        // Counts up to and including this layer, so the lowest has depth 1. With a background and
        // then two layers as children, the upper layer has depth 2, because the background is not
        // a Desenho.
        for (auto& c : palco->children()) {
            if (dynamic_cast<catalogue::Desenho*>(c.get()))
                ++depth;
            if (c.get() == &d)
                break;
        }
        j["depth"] = depth;
    } else {
        // A layer that is not on the palco has no depth, though the rest of its values are still
        // reported.
        j["depth"] = nullptr;
    }
    using catalogue::SubLayer;
    // Both arrays below follow this order, so the same index means the same sublayer in each:
    // index 3 is Linha1.
    const SubLayer order[6] = { SubLayer::Cor1, SubLayer::Cor2, SubLayer::Cor3, SubLayer::Linha1, SubLayer::Linha2, SubLayer::Linha3 };
    Json frames = Json::array(), tints = Json::array();
    for (auto sub : order) {
        auto* clip = d.subLayer(sub);
        frames.push_back(clip ? Json(clip->currentFrame()) : Json(nullptr));
        // Null means that no tint is set, which differs from a tint of 0, black.
        tints.push_back(d.hasTint(sub) ? Json(d.tint(sub)) : Json(nullptr));
    }
    j["frames"] = frames;
    j["tints"] = tints;
    j["scale"] = number(d.scaleX());
    j["x"] = number(d.x());
    j["y"] = number(d.y());
    // Tells a layer with nothing to draw from one whose content has arrived.
    j["loaded"] = d.content() != nullptr;
    return j;
}

Json Driver::state(const std::string&)
{
    auto& s = m_app->state();
    Json j { { "modeloTipo", s.modeloTipo }, { "desenhoAtual", m_app->openGroupName() },
        { "tamanhoPalco", std::string(catalogue::zoomStateName(s.tamanhoPalco)) }, { "fisico", s.fisico },
        { "menuLocal", s.menuLocal }, { "contadorList", int(s.contadorList) } };
    // If the grid cannot be found, tiles and selectedIndex are left out of the answer.
    if (auto* grid = dynamic_cast<ui::TileList*>(m_app->stage().findPath("menuInserir.tileItens"))) {
        Json tiles = Json::array();
        for (int i = 0; i < grid->itemCount(); ++i) {
            auto* source = dynamic_cast<engine::Clip*>(grid->itemAt(i));
            // A source that is not a clip is entered as null rather than skipped, so a position in
            // the array is still the tile's index.
            tiles.push_back(source ? Json(source->currentFrame()) : Json(nullptr));
        }
        j["tiles"] = tiles;
        j["selectedIndex"] = grid->selectedIndex();
    }
    return j;
}

namespace {

// Why a picture may not be written to the file, or nothing. The picture is written beside
// the file and renamed over it, which would replace whatever the name stands for: only a
// regular file (or none) may be.
std::optional<std::string> unwritable(const std::string& file)
{
    // lstat looks at the name itself and does not follow it, so a symbolic link is refused even
    // when it points to a regular file. A name that does not exist is fine; another failure, such
    // as a folder that may not be searched, refuses the write.
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return "not a regular file: " + file;
    } else if (errno != ENOENT) {
        return "cannot write " + file;
    }
    return std::nullopt;
}

}

Json Driver::shot(const std::string& file)
{
    if (file.empty())
        return error("shot needs a file");
    if (auto why = unwritable(file))
        return error(*why);
    auto& stage = m_app->stage();
    // With the identity transform one design unit is one pixel, so coordinates read off the
    // picture can be given to tapat as they are.
    auto image = render::renderToImage(stage, 640, 960, engine::Affine {});
    std::vector<std::uint8_t> png = render::encodePng(image);
    if (png.empty())
        return error("could not encode the picture");
    // The writer answers with a message, and an empty one means success.
    if (std::string failure = platform::files::writeAtomically(file, png); !failure.empty())
        return error(failure);
    return ok();
}

Json Driver::log(const std::string&)
{
    Json lines = Json::array();
    for (auto& l : m_log.takeLines())
        lines.push_back(l);
    return { { "lines", lines } };
}

Json Driver::groups(const std::string&)
{
    auto model = m_app->state().model();
    Json list = Json::array();
    for (const auto& g : catalogue::groups()) {
        Json j { { "id", g.id }, { "button", "menuGrupos.grupos." + std::string(g.button) } };
        // This group's thumbnail is asked for under one fixed model, so it has a path even before
        // a model is chosen. The other groups need the chosen model and give null without one.
        if (g.group == catalogue::GroupId::Cenario)
            j["thumbnail"] = catalogue::thumbnailPath(catalogue::ModelId::GuerreiroM, g.group);
        else if (model)
            j["thumbnail"] = catalogue::thumbnailPath(*model, g.group);
        else
            j["thumbnail"] = nullptr;
        Json layers = Json::array();
        for (auto l : g.drives)
            layers.push_back(catalogue::layer(l).id);
        j["layers"] = layers;
        list.push_back(j);
    }
    return { { "groups", list } };
}

Json Driver::tile(const std::string& rest)
{
    int index = -1;
    std::istringstream args(rest);
    if (!(args >> index))
        return error("tile needs an index");
    auto* grid = dynamic_cast<ui::TileList*>(m_app->stage().findPath("menuInserir.tileItens"));
    if (!grid)
        return error("no item grid");
    // Checked before itemAt, so the node used below belongs to an existing tile.
    if (index < 0 || index >= grid->itemCount())
        return error("no tile " + std::to_string(index));
    // A finger taps the tile's cell, whatever its thumbnail draws; its row is scrolled
    // into view first, as a user would.
    engine::Node* target = grid->itemAt(index);
    // Climbs from the thumbnail to the nearest ancestor named "tile" and stops at the grid. If
    // there is none, the thumbnail itself stays the target.
    for (auto* up = target->parent(); up && up != grid; up = up->parent()) {
        if (up->name() == "tile") {
            target = up;
            break;
        }
    }
    auto result = ui::tapLikeFinger(m_app->stage(), *target);
    if (!result.tapped())
        return error(result.describe(*target));
    return ok();
}

Json Driver::pick(const std::string& rest)
{
    int picker = 0;
    std::string hex;
    std::istringstream args(rest);
    if (!(args >> picker >> hex))
        return error("pick needs K RRGGBB");
    auto* node = dynamic_cast<ui::ColorPicker*>(m_app->stage().findPath("controles.colorPicker" + std::to_string(picker)));
    if (!node)
        return error("no colour picker " + std::to_string(picker));
    // Parsed before the palette is opened, so a bad value leaves the picker as it was.
    auto colour = ui::parseHexColour(hex);
    if (!colour)
        return error("not a colour: " + hex);
    // As a user would: open the palette, then tap the colour's swatch, or type the value.
    node->open();
    auto& colours = node->colors();
    // Compared as colour values, not as text, so how the value was written does not decide whether
    // its swatch is found.
    auto it = std::find(colours.begin(), colours.end(), *colour);
    if (it != colours.end() && node->palette()) {
        // The swatch's centre is in the palette's coordinates; the palette's world transform turns
        // it into the stage point to tap.
        engine::Point local = node->swatchCentre(int(it - colours.begin()));
        m_app->stage().tap(node->palette()->worldTransform().map(local));
    } else if (node->hexField() && node->okButton()) {
        // A colour without a swatch goes through the hex field, and takes effect by the tap on the
        // OK button.
        node->hexField()->setText(hex);
        ui::tapLikeFinger(m_app->stage(), *node->okButton());
    }
    return ok();
}

Json Driver::type(const std::string& args)
{
    // Splits at the first blank, so the path cannot hold one but the text can. A line with no
    // blank is all path and its text is empty, which clears the field.
    auto space = args.find(' ');
    std::string path = args.substr(0, space);
    auto text = textArgument(space == std::string::npos ? std::string() : args.substr(space + 1));
    if (path.empty())
        return error("type needs PATH TEXT");
    if (!text)
        return error("type: the text is not a well-formed JSON string");
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    auto& stage = m_app->stage();
    auto result = ui::tapLikeFinger(stage, *node);
    if (!result.tapped())
        return error(result.describe(*node));
    // As a keyboard does: everything selected, then the text typed over it.
    stage.key({ engine::Key::A, engine::ModCtrl });
    // Committing an empty text is no keystroke, so the selected text is deleted as a user would
    // delete it.
    if (text->empty())
        stage.key({ engine::Key::Backspace });
    else
        stage.textInput({ engine::TextInputEvent::Kind::Commit, *text });
    // Answers with what the field now holds, which shows a script whether the field took the text
    // as typed.
    return { { "ok", true }, { "text", textOf(*node) } };
}

Json Driver::drop(const std::string& args)
{
    // One path as the rest of the line, or one or more JSON strings separated by blanks.
    std::vector<std::string> paths;
    if (args.empty() || args.front() != '"') {
        paths.push_back(args);
    } else {
        // at stands on the opening quote of a path, and end looks for the closing one. A backslash
        // moves end by two, so an escaped quote does not close the string: for "a\"b" it goes 1,
        // 2, 4, 5.
        std::size_t at = 0;
        while (at < args.size()) {
            std::size_t end = at + 1;
            while (end < args.size() && args[end] != '"')
                end += args[end] == '\\' ? 2 : 1;
            auto path = textArgument(args.substr(at, end + 1 - at));
            // end may pass the last character by one when the line stops after a backslash, hence
            // the comparison with >=. Either way the closing quote is not there.
            if (end >= args.size() || !path)
                return error("drop: a path is not a well-formed JSON string");
            paths.push_back(*path);
            // After the last path this is npos, which is larger than the line's size and so ends
            // the loop.
            at = args.find_first_not_of(' ', end + 1);
            if (at != std::string::npos && args[at] != '"')
                return error("drop: a path is not a well-formed JSON string");
        }
    }
    // front is valid here: the unquoted branch adds one path, and the quoted one runs its loop at
    // least once because args is not empty.
    if (paths.front().empty())
        return error("drop needs a PATH");
    // ok means that the files were handed over. step waits for them to be read before it runs the
    // next frame.
    m_drops->dropped(std::move(paths));
    return ok();
}

Json Driver::clip(const std::string& args)
{
    // A bare clip reads the clipboard. To put an empty text on it, a script gives a pair of
    // quotes.
    if (args.empty())
        return { { "text", m_clipboard.text() } };
    auto text = textArgument(args);
    if (!text)
        return error("clip: the text is not a well-formed JSON string");
    m_clipboard.put(*text);
    return ok();
}

Json Driver::ads(const std::string&)
{
    Json list = Json::array();
    for (const auto& r : m_ads.requests()) {
        Json j { { "request", requestName(r.kind) }, { "connection", int(r.connection) } };
        // The unit is left out for a request that carries none.
        if (!r.unitId.empty())
            j["unit"] = r.unitId;
        list.push_back(j);
    }
    return { { "requests", list } };
}

Json Driver::adReport(const std::string& args)
{
    std::istringstream in(args);
    std::string who, name;
    if (!(in >> who >> name))
        return error("adreport needs banner|inters REPORT");
    auto connections = m_ads.connections();
    // The two names below stand for fixed positions, banner first and inters second, so both
    // connections must exist before either can be indexed.
    if (connections.size() < 2)
        return error("the advertising objects are not initialised");
    platform::AdClient::Connection c;
    if (who == "banner")
        c = connections[0];
    else if (who == "inters")
        c = connections[1];
    else
        return error("adreport: banner or inters, not " + who);
    // Report names are matched exactly, case included.
    for (const auto& r : kReports) {
        if (r.name == name) {
            m_ads.report(c, r.report);
            return ok();
        }
    }
    return error("no report named " + name);
}

Json Driver::browser(const std::string&)
{
    Json list = Json::array();
    for (const auto& address : m_browser.opened())
        list.push_back(address);
    return { { "opened", list } };
}

Json Driver::slot(const std::string& rest)
{
    int n = 0;
    std::istringstream args(rest);
    // Text that is not a number and a number outside the range get the same answer.
    if (!(args >> n) || n < 1 || n > catalogue::kSlotsPerModel)
        return error("slot needs N, 1 to 20");
    auto model = m_app->state().model();
    if (!model)
        return error("no model chosen");
    // Slots are kept for each model, so the same N means another hero once the model changes. An
    // empty slot is a normal answer with a null code, not an error.
    auto code = m_app->slots().store(*model, n).get(std::string(persistence::kSlotKey));
    if (!code)
        return { { "code", nullptr } };
    auto reading = persistence::readCode(*code, catalogue::frameCounts(m_app->figure()));
    // The raw code is returned even when it cannot be read, so a script can look at a damaged one.
    // The name is added only after a successful reading.
    Json j { { "code", *code }, { "readable", reading.outcome == persistence::CodeOutcome::Read } };
    if (reading.outcome == persistence::CodeOutcome::Read)
        j["name"] = reading.figure.name;
    return j;
}

Json Driver::focus(const std::string&)
{
    m_app->windowFocused();
    return ok();
}

Json Driver::working(const std::string&)
{
    const auto& kept = m_app->workingHero().kept();
    // With no hero kept the answer is this one key; the fields below exist only when kept is true.
    Json j { { "kept", kept.has_value() } };
    if (!kept)
        return j;
    auto reading = persistence::readCode(kept->code, catalogue::FrameCounts {});
    j["name"] = reading.figure.name;
    j["model"] = std::string(catalogue::model(reading.figure.model).id);
    j["fisico"] = kept->fisico;
    j["code"] = kept->code;
    return j;
}

Json Driver::portrait(const std::string& rest)
{
    int n = 0;
    std::istringstream args(rest);
    if (!(args >> n) || n < 1 || n > catalogue::kSlotsPerModel)
        return error("portrait needs N, 1 to 20");
    std::string file;
    // The rest of the line is the file's name, so it may hold blanks: "3 my hero.png" is slot 3
    // and "my hero.png".
    std::getline(args >> std::ws, file);
    // Null when the slot has no portrait, and also when its picture is not a bitmap; shown is
    // false in both cases.
    auto picture = std::dynamic_pointer_cast<const engine::BitmapPicture>(m_app->slotPortraits().portrait(n));
    Json j { { "shown", picture != nullptr } };
    if (!picture)
        return j;
    j["width"] = picture->width();
    j["height"] = picture->height();
    // The file is written only when a portrait is shown, under the same rules as a shot.
    if (!file.empty()) {
        if (auto why = unwritable(file))
            return error(*why);
        std::vector<std::uint8_t> png = render::encodePng({ picture->width(), picture->height(), picture->rgba() });
        if (png.empty())
            return error("could not encode the picture");
        if (std::string failure = platform::files::writeAtomically(file, png); !failure.empty())
            return error(failure);
    }
    return j;
}

// Tests the state first and then the figure, and answers with the first rule found broken. It
// changes nothing, so a script can call it after any step.
Json Driver::check(const std::string&)
{
    const auto& s = m_app->state();
    auto fail = [](const std::string& what) { return error("check: " + what); };
    auto model = s.model();
    // A state without a model is valid only when modeloTipo holds the agreed value for none;
    // another text that names no model is an error.
    if (!model && s.modeloTipo != catalogue::kNoModel)
        return fail("modeloTipo is " + s.modeloTipo);
    bool preset = false;
    for (int n = 1; n <= 4; ++n)
        preset = preset || s.fisico == "fisico" + std::to_string(n);
    if (!preset)
        return fail("fisico is " + s.fisico);
    if (s.menuLocal != 0 && s.menuLocal != 1)
        return fail("menuLocal is " + std::to_string(s.menuLocal));
    if (s.contadorList < 1)
        return fail("contadorList is " + std::to_string(s.contadorList));
    auto& figure = m_app->figure();
    // With no figure there are no layers to compare, so the check ends here with ok.
    if (!figure.model())
        return ok();
    // The figure always matches its model id: its 54 layers in that model's order.
    if (figure.complete() && figure.model() != model)
        return fail("the figure is " + std::string(catalogue::model(*figure.model()).id) + " but modeloTipo " + s.modeloTipo);
    std::vector<catalogue::LayerId> stack;
    // Reads the order from the children as they are drawn, leaving out those that are not figure
    // layers.
    for (const auto& child : m_app->elements().editor.palco->children()) {
        if (auto* d = dynamic_cast<catalogue::Desenho*>(child.get()))
            stack.push_back(d->layerId());
    }
    const auto& order = catalogue::model(*figure.model()).stacking;
    // The sizes are compared first because this form of std::equal reads as many entries from the
    // second range as the first one holds.
    if (stack.size() != order.size() || !std::equal(stack.begin(), stack.end(), order.begin()))
        return fail("the layers are not in the model's stacking order");
    for (const auto& l : catalogue::layers()) {
        auto& d = figure.layer(l.layer);
        // Variants count from 1, and a layer without content is passed over because it has none to
        // show.
        if (d.content() && (d.variant() < 1 || d.variant() > d.variantCount()))
            return fail(std::string(l.id) + " shows variant " + std::to_string(d.variant()));
        for (auto sub : catalogue::kSubLayers) {
            // A tint is a 24-bit RRGGBB value, so anything above 0xFFFFFF has bits that belong to
            // no colour.
            if (d.tint(sub) > 0xFFFFFF)
                return fail(std::string(l.id) + " has a tint past 24 bits");
        }
    }
    return ok();
}

Json Driver::preset(const std::string& rest)
{
    int n = 0;
    std::istringstream args(rest);
    if (!(args >> n))
        return error("preset needs N");
    if (n < 1 || n > 4)
        return error("preset is 1 to 4");
    // Goes through the button rather than setting the state, so a hidden or covered button refuses
    // the command as it would refuse a finger.
    return tap("controles.btnFisico" + std::to_string(n));
}

}
