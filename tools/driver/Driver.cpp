#include "Driver.h"

#include "Json.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "persistence/CharacterCode.h"
#include "engine/BitmapPicture.h"
#include "engine/TextField.h"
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

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace orv::driver {

namespace {

std::string error(const std::string& message) { return Json().field("error", message).str(); }
std::string ok() { return Json().field("ok", true).str(); }

// A command's text argument: the rest of the line as it stands, or a JSON string when it
// begins with a quote (so it can hold any character, a leading space included).
std::optional<std::string> textArgument(const std::string& rest)
{
    if (rest.empty() || rest.front() != '"')
        return rest;
    std::string out;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"')
            return i + 1 == rest.size() ? std::optional(out) : std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == rest.size())
            return std::nullopt;
        switch (rest[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'u': {
            if (i + 4 >= rest.size())
                return std::nullopt;
            unsigned code = 0;
            auto [end, ec] = std::from_chars(rest.data() + i + 1, rest.data() + i + 5, code, 16);
            if (ec != std::errc() || end != rest.data() + i + 5)
                return std::nullopt;
            i += 4;
            // UTF-8 of a code point of the basic plane (a surrogate is not a character).
            if (code >= 0xD800 && code <= 0xDFFF)
                return std::nullopt;
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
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
    return "unknown";
}

std::string textOf(const engine::Node& node)
{
    if (auto* field = dynamic_cast<const engine::TextField*>(&node))
        return field->text();
    // The name field, the colour fields and the code screen's text area alike.
    if (auto* editable = dynamic_cast<const ui::EditableText*>(&node))
        return editable->text();
    return {};
}

}

Driver::Driver(const Options& options)
    : m_locale(options.language)
{
    m_assets = std::make_unique<platform::SvgAssetLoader>(options.assetsFolder, m_log);
    m_stores = std::make_unique<platform::SqliteStoreProvider>(options.dataFolder + "/orvandel.db", m_log);
    m_documents = std::make_unique<platform::DesktopDocuments>(m_log, options.documentsFolder);
    m_pictures = std::make_unique<platform::DesktopPictures>();
    m_drops = std::make_unique<platform::DesktopFileDrops>();
    m_working = std::make_unique<platform::DesktopWorkingFile>(options.dataFolder, m_log);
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
    m_clock.advance(dt);
    m_app->frame(dt);
}

std::string Driver::execute(const std::string& input)
{
    // A script written on another system ends its lines with "\r\n"; blanks around a
    // command are no part of it either.
    std::string_view trimmed = input;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.remove_suffix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
        trimmed.remove_prefix(1);
    std::string line(trimmed);
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (command.empty())
        return error("empty command");
    if (command == "tap")
        return tap(rest);
    if (command == "longpress")
        return tap(rest, Press::Long);
    if (command == "tapat") {
        double x = 0, y = 0;
        std::istringstream args(rest);
        if (!(args >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
            return error("tapat needs X Y");
        return tapAt(x, y);
    }
    if (command == "advance") {
        double s = 0;
        std::istringstream args(rest);
        if (!(args >> s) || !(s >= 0 && s <= kMaxAdvanceSeconds))
            return error("advance needs a number of seconds from 0 to " + Json::number(kMaxAdvanceSeconds));
        return advance(s);
    }
    if (command == "settle")
        return settle();
    if (command == "get")
        return get(rest);
    if (command == "layer")
        return layer(rest);
    if (command == "state")
        return state();
    if (command == "shot")
        return shot(rest);
    if (command == "log")
        return log();
    if (command == "groups")
        return groups();
    if (command == "tile") {
        int i = -1;
        std::istringstream args(rest);
        if (!(args >> i))
            return error("tile needs an index");
        return tile(i);
    }
    if (command == "pick") {
        int k = 0;
        std::string hex;
        std::istringstream args(rest);
        if (!(args >> k >> hex))
            return error("pick needs K RRGGBB");
        return pick(k, hex);
    }
    if (command == "type")
        return type(rest);
    if (command == "clip")
        return clip(rest);
    if (command == "ads")
        return ads();
    if (command == "adreport")
        return adReport(rest);
    if (command == "browser")
        return browser();
    if (command == "check")
        return check();
    if (command == "drop")
        return drop(rest);
    if (command == "working")
        return working();
    if (command == "slot") {
        int n = 0;
        std::istringstream args(rest);
        if (!(args >> n) || n < 1 || n > catalogue::kSlotsPerModel)
            return error("slot needs N, 1 to 20");
        return slot(n);
    }
    if (command == "portrait") {
        int n = 0;
        std::istringstream args(rest);
        if (!(args >> n) || n < 1 || n > catalogue::kSlotsPerModel)
            return error("portrait needs N, 1 to 20");
        std::string file;
        std::getline(args >> std::ws, file);
        return portrait(n, file);
    }
    if (command == "preset") {
        int n = 0;
        std::istringstream args(rest);
        if (!(args >> n))
            return error("preset needs N");
        return preset(n);
    }
    return error("unknown command " + command);
}

std::string Driver::tap(const std::string& path, Press press)
{
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    // As a finger would: scrolled into view, pressed where it shows, refused when covered;
    // a long press is held still through frames until the stage makes it one.
    auto result = press == Press::Long
        ? ui::pressLikeFinger(m_app->stage(), *node, [this] { advance(engine::Stage::kLongPressSeconds + 0.05); })
        : ui::tapLikeFinger(m_app->stage(), *node);
    if (!result.tapped()) {
        Json j;
        // Refused: the tap did not happen, so the element is still there.
        j.field("error", result.describe(*node));
        if (result.outcome == ui::FingerTap::Outcome::Covered)
            j.field("hit", result.hit);
        return j.str();
    }
    return ok();
}

std::string Driver::tapAt(double x, double y)
{
    auto& stage = m_app->stage();
    auto* hit = stage.nodeAt({ x, y });
    std::string path = hit ? hit->path() : std::string();
    stage.tap({ x, y });
    Json j;
    j.field("ok", true);
    if (hit)
        j.field("path", path);
    else
        j.null("path");
    return j.str();
}

std::string Driver::advance(double seconds)
{
    // Counted in whole frames: subtracting a frame from a huge number changes nothing.
    auto frames = static_cast<long>(std::floor(seconds / kFrameSeconds));
    for (long i = 0; i < frames; ++i)
        step(kFrameSeconds);
    double left = seconds - double(frames) * kFrameSeconds;
    if (left > 1e-9)
        step(left);
    return ok();
}

std::string Driver::settle()
{
    double elapsed = 0;
    const double limit = 120;
    while (m_app->busy() && elapsed < limit) {
        // Loads finish on worker threads in real time; wait for them rather than spin.
        if (m_services->assets.pending())
            m_services->assets.finishAll();
        if (m_services->documents.pending())
            m_services->documents.finishAll();
        step(kFrameSeconds);
        elapsed += kFrameSeconds;
    }
    return Json().field("ok", true).field("seconds", elapsed).str();
}

std::string Driver::get(const std::string& path)
{
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    Json j;
    j.field("x", node->x()).field("y", node->y()).field("scaleX", node->scaleX()).field("scaleY", node->scaleY());
    j.field("width", node->width()).field("height", node->height());
    if (auto* c = dynamic_cast<engine::Clip*>(node)) {
        j.field("frame", c->currentFrame());
        j.field("label", c->currentLabel());
    } else {
        j.null("frame").null("label");
    }
    j.field("text", textOf(*node));
    j.field("visible", node->visible());
    engine::Rect area = node->parent() ? node->parent()->worldTransform().mapRect(node->bounds()) : node->bounds();
    j.raw("stageBounds", "[" + Json::number(area.x) + "," + Json::number(area.y) + "," + Json::number(area.width) + "," + Json::number(area.height) + "]");
    return j.str();
}

std::string Driver::layer(const std::string& id)
{
    auto layerId = catalogue::layerById(id);
    if (!layerId)
        return error("no layer " + id);
    auto& d = m_app->figure().layer(*layerId);
    auto* palco = m_app->stage().findPath("palco");
    Json j;
    if (d.parent() == palco) {
        // Depth counts the figure's layers only, from the bottom.
        int depth = 0;
        for (auto& c : palco->children()) {
            if (dynamic_cast<catalogue::Desenho*>(c.get()))
                ++depth;
            if (c.get() == &d)
                break;
        }
        j.field("depth", depth);
    } else {
        j.null("depth");
    }
    using catalogue::SubLayer;
    const SubLayer order[6] = { SubLayer::Cor1, SubLayer::Cor2, SubLayer::Cor3, SubLayer::Linha1, SubLayer::Linha2, SubLayer::Linha3 };
    std::string frames = "[", tints = "[";
    for (int i = 0; i < 6; ++i) {
        frames += i ? "," : "";
        tints += i ? "," : "";
        auto* sub = d.subLayer(order[i]);
        frames += sub ? std::to_string(sub->currentFrame()) : "null";
        tints += d.hasTint(order[i]) ? std::to_string(d.tint(order[i])) : "null";
    }
    j.raw("frames", frames + "]").raw("tints", tints + "]");
    j.field("scale", d.scaleX()).field("x", d.x()).field("y", d.y());
    j.field("loaded", d.content() != nullptr);
    return j.str();
}

std::string Driver::state()
{
    auto& s = m_app->state();
    Json j;
    j.field("modeloTipo", s.modeloTipo)
        .field("desenhoAtual", m_app->openGroupName())
        .field("tamanhoPalco", std::string(catalogue::zoomStateName(s.tamanhoPalco)))
        .field("fisico", s.fisico)
        .field("menuLocal", s.menuLocal)
        .field("contadorList", int(s.contadorList));
    if (auto* grid = dynamic_cast<ui::TileList*>(m_app->stage().findPath("menuInserir.tileItens"))) {
        std::string tiles = "[";
        for (int i = 0; i < grid->itemCount(); ++i) {
            auto* source = dynamic_cast<engine::Clip*>(grid->itemAt(i));
            tiles += i ? "," : "";
            tiles += source ? std::to_string(source->currentFrame()) : "null";
        }
        j.raw("tiles", tiles + "]");
        j.field("selectedIndex", grid->selectedIndex());
    }
    return j.str();
}

namespace {

// Why a picture may not be written to the file, or nothing. The picture is written beside
// the file and renamed over it, which would replace whatever the name stands for: only a
// regular file (or none) may be.
std::optional<std::string> unwritable(const std::string& file)
{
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

std::string Driver::shot(const std::string& file)
{
    if (file.empty())
        return error("shot needs a file");
    if (auto why = unwritable(file))
        return error(*why);
    auto& stage = m_app->stage();
    auto image = render::renderToImage(stage, 640, 960, engine::Affine {});
    std::vector<std::uint8_t> png = render::encodePng(image);
    if (png.empty())
        return error("could not encode the picture");
    if (std::string failure = platform::files::writeAtomically(file, png); !failure.empty())
        return error(failure);
    return ok();
}

std::string Driver::log()
{
    std::string lines = "[";
    bool first = true;
    for (auto& l : m_log.takeLines()) {
        lines += first ? "" : ",";
        first = false;
        lines += Json::quoted(l);
    }
    return Json().raw("lines", lines + "]").str();
}

std::string Driver::groups()
{
    auto model = m_app->state().model();
    std::string list = "[";
    for (const auto& g : catalogue::groups()) {
        Json j;
        j.field("id", g.id).field("button", "menuGrupos.grupos." + std::string(g.button));
        if (g.group == catalogue::GroupId::Cenario)
            j.field("thumbnail", catalogue::thumbnailPath(catalogue::ModelId::GuerreiroM, g.group));
        else if (model)
            j.field("thumbnail", catalogue::thumbnailPath(*model, g.group));
        else
            j.null("thumbnail");
        std::string layers = "[";
        for (auto l : g.drives)
            layers += (layers.size() > 1 ? "," : "") + Json::quoted(catalogue::layer(l).id);
        j.raw("layers", layers + "]");
        list += (list.size() > 1 ? "," : "") + j.str();
    }
    return Json().raw("groups", list + "]").str();
}

std::string Driver::tile(int index)
{
    auto* grid = dynamic_cast<ui::TileList*>(m_app->stage().findPath("menuInserir.tileItens"));
    if (!grid)
        return error("no item grid");
    if (index < 0 || index >= grid->itemCount())
        return error("no tile " + std::to_string(index));
    // A finger taps the tile's cell, whatever its thumbnail draws; its row is scrolled
    // into view first, as a user would.
    engine::Node* target = grid->itemAt(index);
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

std::string Driver::pick(int picker, const std::string& hex)
{
    auto* node = dynamic_cast<ui::ColorPicker*>(m_app->stage().findPath("controles.colorPicker" + std::to_string(picker)));
    if (!node)
        return error("no colour picker " + std::to_string(picker));
    auto colour = ui::parseHexColour(hex);
    if (!colour)
        return error("not a colour: " + hex);
    // As a user would: open the palette, then tap the colour's swatch, or type the value.
    node->open();
    auto& colours = node->colors();
    auto it = std::find(colours.begin(), colours.end(), *colour);
    if (it != colours.end() && node->palette()) {
        engine::Point local = node->swatchCentre(int(it - colours.begin()));
        m_app->stage().tap(node->palette()->worldTransform().map(local));
    } else if (node->hexField() && node->okButton()) {
        node->hexField()->setText(hex);
        ui::tapLikeFinger(m_app->stage(), *node->okButton());
    }
    return ok();
}

std::string Driver::type(const std::string& args)
{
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
    if (text->empty())
        stage.key({ engine::Key::Backspace });
    else
        stage.textInput({ engine::TextInputEvent::Kind::Commit, *text });
    return Json().field("ok", true).field("text", textOf(*node)).str();
}

std::string Driver::drop(const std::string& args)
{
    // One path as the rest of the line, or one or more JSON strings separated by blanks.
    std::vector<std::string> paths;
    if (args.empty() || args.front() != '"') {
        paths.push_back(args);
    } else {
        std::size_t at = 0;
        while (at < args.size()) {
            std::size_t end = at + 1;
            while (end < args.size() && args[end] != '"')
                end += args[end] == '\\' ? 2 : 1;
            auto path = textArgument(args.substr(at, end + 1 - at));
            if (end >= args.size() || !path)
                return error("drop: a path is not a well-formed JSON string");
            paths.push_back(*path);
            at = args.find_first_not_of(' ', end + 1);
            if (at != std::string::npos && args[at] != '"')
                return error("drop: a path is not a well-formed JSON string");
        }
    }
    if (paths.front().empty())
        return error("drop needs a PATH");
    m_drops->dropped(std::move(paths));
    return ok();
}

std::string Driver::clip(const std::string& args)
{
    if (args.empty())
        return Json().field("text", m_clipboard.text()).str();
    auto text = textArgument(args);
    if (!text)
        return error("clip: the text is not a well-formed JSON string");
    m_clipboard.put(*text);
    return ok();
}

std::string Driver::ads()
{
    std::string list = "[";
    bool first = true;
    for (const auto& r : m_ads.requests()) {
        list += first ? "" : ",";
        first = false;
        Json j;
        j.field("request", requestName(r.kind)).field("connection", int(r.connection));
        if (!r.unitId.empty())
            j.field("unit", r.unitId);
        list += j.str();
    }
    return Json().raw("requests", list + "]").str();
}

std::string Driver::adReport(const std::string& args)
{
    std::istringstream in(args);
    std::string who, name;
    if (!(in >> who >> name))
        return error("adreport needs banner|inters REPORT");
    auto connections = m_ads.connections();
    if (connections.size() < 2)
        return error("the advertising objects are not initialised");
    platform::AdClient::Connection c;
    if (who == "banner")
        c = connections[0];
    else if (who == "inters")
        c = connections[1];
    else
        return error("adreport: banner or inters, not " + who);
    for (const auto& r : kReports) {
        if (r.name == name) {
            m_ads.report(c, r.report);
            return ok();
        }
    }
    return error("no report named " + name);
}

std::string Driver::browser()
{
    std::string list = "[";
    bool first = true;
    for (const auto& address : m_browser.opened()) {
        list += first ? "" : ",";
        first = false;
        list += Json::quoted(address);
    }
    return Json().raw("opened", list + "]").str();
}

std::string Driver::slot(int n)
{
    auto model = m_app->state().model();
    if (!model)
        return error("no model chosen");
    auto code = m_app->slots().store(*model, n).get(std::string(persistence::kSlotKey));
    Json j;
    if (!code)
        return j.null("code").str();
    auto reading = persistence::readCode(*code, catalogue::frameCounts(m_app->figure()));
    j.field("code", *code).field("readable", reading.outcome == persistence::CodeOutcome::Read);
    if (reading.outcome == persistence::CodeOutcome::Read)
        j.field("name", reading.figure.name);
    return j.str();
}

std::string Driver::working()
{
    const auto& kept = m_app->workingHero().kept();
    Json j;
    j.field("kept", kept.has_value());
    if (!kept)
        return j.str();
    auto reading = persistence::readCode(kept->code, catalogue::FrameCounts {});
    j.field("name", reading.figure.name).field("model", std::string(catalogue::model(reading.figure.model).id)).field("fisico", kept->fisico);
    return j.field("code", kept->code).str();
}

std::string Driver::portrait(int n, const std::string& file)
{
    auto picture = std::dynamic_pointer_cast<const engine::BitmapPicture>(m_app->slotPortraits().portrait(n));
    Json j;
    j.field("shown", picture != nullptr);
    if (!picture)
        return j.str();
    j.field("width", picture->width()).field("height", picture->height());
    if (!file.empty()) {
        if (auto why = unwritable(file))
            return error(*why);
        std::vector<std::uint8_t> png = render::encodePng({ picture->width(), picture->height(), picture->rgba() });
        if (png.empty())
            return error("could not encode the picture");
        if (std::string failure = platform::files::writeAtomically(file, png); !failure.empty())
            return error(failure);
    }
    return j.str();
}

std::string Driver::check()
{
    const auto& s = m_app->state();
    auto fail = [](const std::string& what) { return error("check: " + what); };
    auto model = s.model();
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
    if (!figure.model())
        return ok();
    // The figure always matches its model id: its 54 layers in that model's order.
    if (figure.complete() && figure.model() != model)
        return fail("the figure is " + std::string(catalogue::model(*figure.model()).id) + " but modeloTipo " + s.modeloTipo);
    std::vector<catalogue::LayerId> stack;
    for (const auto& child : m_app->elements().editor.palco->children()) {
        if (auto* d = dynamic_cast<catalogue::Desenho*>(child.get()))
            stack.push_back(d->layerId());
    }
    const auto& order = catalogue::model(*figure.model()).stacking;
    if (stack.size() != order.size() || !std::equal(stack.begin(), stack.end(), order.begin()))
        return fail("the layers are not in the model's stacking order");
    for (const auto& l : catalogue::layers()) {
        auto& d = figure.layer(l.layer);
        if (d.content() && (d.variant() < 1 || d.variant() > d.variantCount()))
            return fail(std::string(l.id) + " shows variant " + std::to_string(d.variant()));
        for (auto sub : catalogue::kSubLayers) {
            if (d.tint(sub) > 0xFFFFFF)
                return fail(std::string(l.id) + " has a tint past 24 bits");
        }
    }
    return ok();
}

std::string Driver::preset(int n)
{
    if (n < 1 || n > 4)
        return error("preset is 1 to 4");
    return tap("controles.btnFisico" + std::to_string(n));
}

}
