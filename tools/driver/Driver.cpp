#include "Driver.h"

#include "Json.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Models.h"
#include "engine/TextField.h"
#include "platform/desktop/DesktopDocuments.h"
#include "platform/desktop/SqliteStoreProvider.h"
#include "platform/desktop/SvgAssetLoader.h"
#include "render/Offscreen.h"
#include "render/Png.h"
#include "ui/Button.h"
#include "ui/ColorPicker.h"
#include "ui/HexColour.h"
#include "ui/TextInput.h"
#include "ui/TileList.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <sstream>

namespace orv::driver {

namespace {

std::string error(const std::string& message) { return Json().field("error", message).str(); }
std::string ok() { return Json().field("ok", true).str(); }

std::string textOf(const engine::Node& node)
{
    if (auto* field = dynamic_cast<const engine::TextField*>(&node))
        return field->text();
    if (auto* input = dynamic_cast<const ui::TextInput*>(&node))
        return input->text();
    return {};
}

}

Driver::Driver(const Options& options)
    : m_locale(options.language)
{
    m_assets = std::make_unique<platform::SvgAssetLoader>(options.assetsFolder, m_log);
    m_stores = std::make_unique<platform::SqliteStoreProvider>(options.dataFolder + "/orvandel.db", m_log);
    m_documents = std::make_unique<platform::DesktopDocuments>(m_log, options.documentsFolder);
    m_services = std::make_unique<platform::Services>(platform::Services {
        *m_assets, *m_stores, *m_documents, m_clipboard, m_locale, m_browser, m_ads, m_log, m_clock });
    m_app = std::make_unique<app::qzm1>(*m_services);
}

Driver::~Driver() = default;

void Driver::step(double dt)
{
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
    if (command == "preset") {
        int n = 0;
        std::istringstream args(rest);
        if (!(args >> n))
            return error("preset needs N");
        return preset(n);
    }
    return error("unknown command " + command);
}

std::string Driver::tap(const std::string& path)
{
    auto* node = m_app->stage().findPath(path);
    if (!node)
        return error("no element " + path);
    m_app->stage().tapNode(*node);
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
        .field("tamanhoPalco", s.tamanhoPalco)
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

std::string Driver::shot(const std::string& file)
{
    if (file.empty())
        return error("shot needs a file");
    // The picture is written beside the file and renamed over it, which would replace
    // whatever the name stands for: only a regular file (or none) may be.
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return error("not a regular file: " + file);
    } else if (errno != ENOENT) {
        return error("cannot write " + file);
    }
    auto& stage = m_app->stage();
    auto image = render::renderToImage(stage, 640, 960, engine::Affine {});
    if (!render::writePng(image, file))
        return error("could not write " + file);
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
    // Scroll the tile's row into view first, as a user would.
    auto& pane = grid->pane();
    double rowTop = double(index / std::max(1, grid->columnCount())) * grid->rowHeight();
    double view = pane.viewportSize().height;
    double y = pane.scrollPosition().y;
    if (rowTop < y || rowTop + grid->rowHeight() > y + view)
        pane.setScrollPosition({ pane.scrollPosition().x, std::max(0.0, rowTop - (view - grid->rowHeight()) / 2) });
    auto* source = grid->itemAt(index);
    engine::Rect area = source->parent()->worldTransform().mapRect(source->bounds());
    engine::Point centre { area.x + area.width / 2, area.y + area.height / 2 };
    m_app->stage().tap(centre);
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
        m_app->stage().tapNode(*node->okButton());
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
