#include "platform/desktop/SvgAssetLoader.h"

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "platform/Services.h"
#include "render/SvgDocument.h"
#include "render/SvgPicture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace orv::platform {

namespace {

constexpr std::array<std::string_view, 6> kSubLayers { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };
constexpr std::string_view kAssetFolder = "itens/";

bool isSubLayer(std::string_view id) { return std::find(kSubLayers.begin(), kSubLayers.end(), id) != kSubLayers.end(); }

// The k of a thumbnail's "frame-k" group, or 0.
int thumbnailFrame(std::string_view id)
{
    constexpr std::string_view prefix = "frame-";
    if (!id.starts_with(prefix) || id.size() == prefix.size())
        return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(id.data() + prefix.size(), id.data() + id.size(), n);
    return ec == std::errc() && end == id.data() + id.size() && n > 0 ? n : 0;
}

// The asset's path below the root, or nothing for a path that could leave it.
std::optional<std::string> relativePath(std::string_view path)
{
    if (path.starts_with(kAssetFolder))
        path.remove_prefix(kAssetFolder.size());
    if (path.empty() || path.front() == '/')
        return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos)
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash + 1);
        if (slash != std::string_view::npos && rest.empty())
            return std::nullopt;
    }
    return std::string(path);
}

std::string baseName(std::string_view path)
{
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}

struct SvgAssetLoader::Asset {
    enum class Kind { Item, Thumbnail };
    struct Layer {
        std::string id;
        int frameCount { 1 };
        std::vector<std::pair<int, std::shared_ptr<const render::SvgPicture>>> frames;
    };

    Kind kind { Kind::Item };
    std::string name;
    // An item's sub-layers; a thumbnail's frames are the one layer's.
    std::vector<Layer> layers;
    std::vector<std::string> warnings;
};

struct SvgAssetLoader::Slot {
    std::string assetPath;
    std::string file;
    // Written by a worker under the loader's mutex.
    bool done { false };
    std::shared_ptr<const Asset> asset;
    std::string error;
    // App thread only.
    bool warningsLogged { false };
};

namespace {

using Asset = SvgAssetLoader::Asset;

Asset::Layer layerOf(const std::shared_ptr<const render::SvgDocument>& doc, const render::SvgDocument::Group& group, std::vector<std::string>& warnings,
    const std::string& assetPath)
{
    Asset::Layer layer { group.id, 1, {} };
    for (const auto& frame : group.frames)
        layer.frames.emplace_back(frame.number, std::make_shared<render::SvgPicture>(doc, frame.id));
    // The frame an instance starts on is measured here, off the app thread; the others
    // when they first show.
    if (!layer.frames.empty() && layer.frames.front().first == 1)
        layer.frames.front().second->bounds();
    if (layer.frames.empty()) {
        warnings.push_back("asset " + assetPath + ": sub-layer " + group.id + " has no frame groups (" + group.id + "-1, ...); it draws nothing");
        return layer;
    }
    layer.frameCount = layer.frames.back().first;
    if (int(layer.frames.size()) != layer.frameCount)
        warnings.push_back("asset " + assetPath + ": sub-layer " + group.id + " lacks some of its frame groups " + group.id + "-1 to " + group.id
            + "-" + std::to_string(layer.frameCount) + "; those frames draw nothing");
    return layer;
}

std::shared_ptr<const Asset> parseAsset(const std::string& file, const std::string& assetPath, std::string& error)
{
    auto doc = render::SvgDocument::fromFile(file, error);
    if (!doc)
        return nullptr;
    auto asset = std::make_shared<Asset>();
    asset->name = baseName(assetPath);

    bool item = std::any_of(doc->groups().begin(), doc->groups().end(), [](auto& g) { return isSubLayer(g.id); });
    if (item) {
        asset->kind = Asset::Kind::Item;
        for (const auto& group : doc->groups()) {
            bool seen = std::any_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.id == group.id; });
            if (isSubLayer(group.id) && !seen)
                asset->layers.push_back(layerOf(doc, group, asset->warnings, assetPath));
        }
        int common = 1;
        for (const auto& layer : asset->layers)
            common = std::max(common, layer.frameCount);
        bool unequal = std::any_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.frameCount != common; });
        if (unequal) {
            std::string counts;
            for (const auto& layer : asset->layers)
                counts += (counts.empty() ? "" : ", ") + layer.id + " " + std::to_string(layer.frameCount);
            asset->warnings.push_back("asset " + assetPath + ": sub-layers have unequal frame counts (" + counts + "); each keeps its own");
        }
        for (std::string_view id : kSubLayers) {
            if (std::none_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.id == id; })) {
                asset->layers.push_back({ std::string(id), common, {} });
                asset->warnings.push_back("asset " + assetPath + ": no sub-layer group " + std::string(id) + "; it draws nothing");
            }
        }
        return asset;
    }

    Asset::Layer frames { {}, 1, {} };
    for (const auto& group : doc->groups()) {
        int k = thumbnailFrame(group.id);
        bool seen = std::any_of(frames.frames.begin(), frames.frames.end(), [&](auto& f) { return f.first == k; });
        if (k && !seen)
            frames.frames.emplace_back(k, std::make_shared<render::SvgPicture>(doc, group.id, group.inkBounds));
    }
    if (frames.frames.empty()) {
        error = file + ": neither sub-layer groups (mcCor1 ... mcLinha3) nor frame groups (frame-1, ...) at the top level";
        return nullptr;
    }
    std::sort(frames.frames.begin(), frames.frames.end(), [](auto& a, auto& b) { return a.first < b.first; });
    frames.frameCount = frames.frames.back().first;
    if (int(frames.frames.size()) != frames.frameCount)
        asset->warnings.push_back("asset " + assetPath + ": lacks some of its frame groups frame-1 to frame-" + std::to_string(frames.frameCount)
            + "; those frames draw nothing");
    asset->kind = Asset::Kind::Thumbnail;
    asset->layers.push_back(std::move(frames));
    return asset;
}

void addFrames(engine::Clip& clip, const Asset::Layer& layer)
{
    for (const auto& [frame, picture] : layer.frames)
        clip.addFrameChild(std::make_unique<engine::Shape>(picture, picture->elementId()), frame);
    clip.gotoAndStop(1);
}

std::unique_ptr<engine::Node> instantiate(const Asset& asset)
{
    if (asset.kind == Asset::Kind::Thumbnail) {
        auto root = std::make_unique<engine::Clip>(asset.name, asset.layers.front().frameCount);
        addFrames(*root, asset.layers.front());
        return root;
    }
    auto root = std::make_unique<engine::Clip>(asset.name, 1);
    for (const auto& layer : asset.layers)
        addFrames(root->add<engine::Clip>(layer.id, layer.frameCount), layer);
    return root;
}

}

SvgAssetLoader::SvgAssetLoader(std::string root, Log& log, int threads)
    : m_root(std::move(root))
    , m_log(log)
{
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    threads = std::clamp(threads, 1, 4);
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { work(); });
}

SvgAssetLoader::~SvgAssetLoader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void SvgAssetLoader::work()
{
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            slot = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::string error;
        auto asset = parseAsset(slot->file, slot->assetPath, error);
        {
            std::lock_guard lock(m_mutex);
            slot->asset = std::move(asset);
            slot->error = std::move(error);
            slot->done = true;
            ++m_parsedFiles;
        }
        m_parsed.notify_all();
    }
}

std::shared_ptr<SvgAssetLoader::Slot> SvgAssetLoader::slotFor(const std::string& path)
{
    auto relative = relativePath(path);
    if (!relative) {
        auto refused = std::make_shared<Slot>();
        refused->assetPath = path;
        refused->done = true;
        refused->error = "refused: the path is absolute or leaves the asset folder";
        return refused;
    }
    std::string file = m_root + "/" + *relative + ".svg";
    std::lock_guard lock(m_mutex);
    auto& slot = m_slots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
        slot->assetPath = path;
        slot->file = file;
        m_queue.push_back(slot);
        m_wake.notify_one();
    }
    return slot;
}

AssetLoader::Ticket SvgAssetLoader::load(const std::string& path, Completion completion)
{
    Ticket ticket = m_next++;
    m_loads.push_back({ ticket, path, slotFor(path), std::move(completion) });
    return ticket;
}

void SvgAssetLoader::cancel(Ticket ticket)
{
    std::erase_if(m_loads, [ticket](const Load& l) { return l.ticket == ticket; });
}

bool SvgAssetLoader::pending() const { return !m_loads.empty(); }

int SvgAssetLoader::parsedFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_parsedFiles;
}

std::unique_ptr<engine::Node> SvgAssetLoader::deliver(Load& load)
{
    std::shared_ptr<const Asset> asset;
    std::string error;
    {
        std::lock_guard lock(m_mutex);
        asset = load.slot->asset;
        error = load.slot->error;
    }
    if (!asset) {
        m_log.line("asset " + load.path + ": " + error);
        return nullptr;
    }
    if (!load.slot->warningsLogged) {
        load.slot->warningsLogged = true;
        for (const auto& warning : asset->warnings)
            m_log.line(warning);
    }
    return instantiate(*asset);
}

int SvgAssetLoader::deliverCompleted()
{
    int delivered = 0;
    // Loads that completions start now wait for the next call, as new work should.
    for (std::size_t n = m_loads.size(); n > 0 && !m_loads.empty(); --n) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_loads.front().slot->done)
                break;
        }
        Load load = std::move(m_loads.front());
        m_loads.pop_front();
        auto node = deliver(load);
        ++delivered;
        if (load.completion)
            load.completion(std::move(node));
    }
    return delivered;
}

int SvgAssetLoader::finishAll()
{
    int delivered = 0;
    while (!m_loads.empty()) {
        {
            std::unique_lock lock(m_mutex);
            m_parsed.wait(lock, [&] { return m_loads.front().slot->done; });
        }
        delivered += deliverCompleted();
    }
    return delivered;
}

}
