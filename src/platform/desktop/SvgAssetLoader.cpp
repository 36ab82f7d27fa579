#include "platform/desktop/SvgAssetLoader.h"

#include "engine/Clip.h"
#include "engine/Shape.h"
#include "platform/AssetLimits.h"
#include "platform/Services.h"
#include "render/SvgDocument.h"
#include "render/SvgPicture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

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
    // The whole rest must be one positive number: "frame-12" gives 12, while "frame-12b",
    // "frame-0", "frame--3" and a number too big for an int all give 0.
    return ec == std::errc() && end == id.data() + id.size() && n > 0 ? n : 0;
}

// The asset's path below the root, or nothing for a path that could leave it.
std::optional<std::string> relativePath(std::string_view path)
{
    // Stripped once at most, so "itens/magoF/pele" and "magoF/pele" come out as the same relative
    // path.
    if (path.starts_with(kAssetFolder))
        path.remove_prefix(kAssetFolder.size());
    if (path.empty() || path.front() == '/')
        return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // Checked part by part, so "a..b" is a fine name while "a/../b" is refused. An empty part
        // means a doubled slash. A NUL would cut the name short when it reaches open() as a C
        // string.
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos)
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash + 1);
        // With "magoF/" the rest is now empty and the loop would end as if the path were complete,
        // so a trailing slash is refused here.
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

// Reads a whole asset file. The file is opened without blocking and checked to be a regular
// file of a sane size before a byte is read: a FIFO or a device put where an asset belongs
// would otherwise hold a worker forever, and a folder would pass for a file of any size.
bool readAssetFile(const std::string& file, std::string& bytes, std::string& error)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + file + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Closes the descriptor on every return below, failures included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer { fd };
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "refused " + file + ": not a regular file";
        return false;
    }
    if (std::size_t(info.st_size) > kMaxAssetFileBytes) {
        error = "refused " + file + ": larger than " + std::to_string(kMaxAssetFileBytes >> 20) + " MB";
        return false;
    }
    bytes.resize(std::size_t(info.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is cut at the size it had when it was opened.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A signal interrupted the read before any byte arrived; nothing is lost by asking again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read " + file + " (" + std::strerror(errno) + ")";
            return false;
        }
        // The file has shrunk since fstat. The resize after the loop drops the unread tail, which
        // would otherwise stay in the buffer as zero bytes.
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return true;
}

}

// The parsed form of one file. Once parseAsset returns it is held as const and shared by every
// instance built from it, so nothing may change it later.
struct SvgAssetLoader::Asset {
    enum class Kind { Item, Thumbnail };
    struct Layer {
        std::string id;
        // The highest frame number present, not the number of pictures: frames 1, 2 and 4 give 4.
        int frameCount { 1 };
        // Pairs of frame number and picture. Code that takes back() as the highest number needs
        // them in ascending order.
        std::vector<std::pair<int, std::shared_ptr<const render::SvgPicture>>> frames;
    };

    Kind kind { Kind::Item };
    std::string name;
    // An item's sub-layers; a thumbnail's frames are the one layer's.
    std::vector<Layer> layers;
    std::vector<std::string> warnings;
};

// The state of one file, shared by the loader, the queue and the worker parsing it. The two paths
// are set before the slot is queued and stay fixed, so a worker reads them without the lock.
struct SvgAssetLoader::Slot {
    std::string assetPath;
    std::string file;
    // Written under the shared mutex: by a worker, or by the app thread giving up.
    bool done { false };
    // Set while a worker holds the slot. It tells a file being parsed from one still queued, for
    // which the started time means nothing yet.
    bool parsing { false };
    std::chrono::steady_clock::time_point started;
    std::shared_ptr<const Asset> asset;
    std::string error;
    // App thread only.
    // Whether what is wrong with the file has been logged: once per file, however often
    // it is loaded.
    bool logged { false };
};

// What the workers hold. It outlives the loader while a worker is still busy, so a worker
// never touches the loader itself.
struct SvgAssetLoader::Shared {
    std::mutex mutex;
    // The first condition wakes workers when there is work or the loader is going; the second
    // wakes finishAll() when a parse ends.
    std::condition_variable wake;
    std::condition_variable parsed;
    std::deque<std::shared_ptr<Slot>> queue;
    int parsedFiles { 0 };
    // Workers to retire as their parse ends: as many as were replaced after a give-up.
    int surplus { 0 };
    bool stopping { false };
};

namespace {

using Asset = SvgAssetLoader::Asset;

// Builds one sub-layer from its group, adding to the warnings whatever is missing or left out. It
// never fails: a group without usable frames gives a layer that draws nothing, with a frame count
// of 1.
Asset::Layer layerOf(const std::shared_ptr<const render::SvgDocument>& doc, const render::SvgDocument::Group& group, std::vector<std::string>& warnings)
{
    Asset::Layer layer { group.id, 1, {} };
    for (const auto& frame : group.frames) {
        if (frame.number <= kMaxAssetFrames)
            layer.frames.emplace_back(frame.number, std::make_shared<render::SvgPicture>(doc, frame.id));
    }
    if (layer.frames.size() < group.frames.size())
        warnings.push_back("sub-layer " + group.id + " numbers frame groups past " + group.id + "-"
            + std::to_string(kMaxAssetFrames) + "; those are left out");
    // The frame an instance starts on is measured here, off the app thread; the others
    // when they first show.
    if (!layer.frames.empty() && layer.frames.front().first == 1)
        layer.frames.front().second->bounds();
    if (layer.frames.empty()) {
        warnings.push_back("sub-layer " + group.id + " has no frame groups (" + group.id + "-1, ...); it draws nothing");
        return layer;
    }
    // Relies on the group listing its frames in ascending order. With frames 1, 2 and 4 the count
    // is 4 but only 3 pictures exist, so the gap is warned about.
    layer.frameCount = layer.frames.back().first;
    if (int(layer.frames.size()) != layer.frameCount)
        warnings.push_back("sub-layer " + group.id + " lacks some of its frame groups " + group.id + "-1 to " + group.id
            + "-" + std::to_string(layer.frameCount) + "; those frames draw nothing");
    return layer;
}

// Runs on a worker without the lock. Returns null with the error set if the file cannot be used;
// lesser defects become warnings on an asset that still loads.
std::shared_ptr<const Asset> parseAsset(const std::string& file, const std::string& assetPath, std::string& error)
{
    std::string bytes;
    if (!readAssetFile(file, bytes, error))
        return nullptr;
    auto doc = render::SvgDocument::fromData(bytes, error);
    if (!doc) {
        error = file + ": " + error;
        return nullptr;
    }
    auto asset = std::make_shared<Asset>();
    asset->name = baseName(assetPath);
    // An oversized canvas is only warned about; the asset loads all the same.
    if (engine::Size canvas = doc->size(); canvas.width > kMaxAssetCanvas || canvas.height > kMaxAssetCanvas)
        asset->warnings.push_back("its canvas of " + std::to_string((long long)canvas.width) + " x " + std::to_string((long long)canvas.height) + " passes "
            + std::to_string(int(kMaxAssetCanvas)) + " on a side");

    // A single sub-layer group makes the file an item, and any frame-k groups beside it are then
    // ignored.
    bool item = std::any_of(doc->groups().begin(), doc->groups().end(), [](auto& g) { return isSubLayer(g.id); });
    if (item) {
        asset->kind = Asset::Kind::Item;
        for (const auto& group : doc->groups()) {
            // If an id occurs twice, the first group wins and the later one is dropped without a
            // warning.
            bool seen = std::any_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.id == group.id; });
            if (isSubLayer(group.id) && !seen)
                asset->layers.push_back(layerOf(doc, group, asset->warnings));
        }
        // The largest count among the layers found. Counts of 3, 3 and 1 give 3 and a warning, and
        // the third layer still keeps its 1.
        int common = 1;
        for (const auto& layer : asset->layers)
            common = std::max(common, layer.frameCount);
        bool unequal = std::any_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.frameCount != common; });
        if (unequal) {
            std::string counts;
            for (const auto& layer : asset->layers)
                counts += (counts.empty() ? "" : ", ") + layer.id + " " + std::to_string(layer.frameCount);
            asset->warnings.push_back("sub-layers have unequal frame counts (" + counts + "); each keeps its own");
        }
        for (std::string_view id : kSubLayers) {
            if (std::none_of(asset->layers.begin(), asset->layers.end(), [&](auto& l) { return l.id == id; })) {
                asset->layers.push_back({ std::string(id), common, {} });
                asset->warnings.push_back("no sub-layer group " + std::string(id) + "; it draws nothing");
            }
        }
        return asset;
    }

    Asset::Layer frames { {}, 1, {} };
    bool pastLimit = false;
    for (const auto& group : doc->groups()) {
        int k = thumbnailFrame(group.id);
        pastLimit = pastLimit || k > kMaxAssetFrames;
        // Two ids can give one number, such as "frame-2" and "frame-02"; the first in the file is
        // kept.
        bool seen = std::any_of(frames.frames.begin(), frames.frames.end(), [&](auto& f) { return f.first == k; });
        if (k && k <= kMaxAssetFrames && !seen)
            frames.frames.emplace_back(k, std::make_shared<render::SvgPicture>(doc, group.id, group.inkBounds));
    }
    if (pastLimit)
        asset->warnings.push_back("numbers frame groups past frame-" + std::to_string(kMaxAssetFrames) + "; those are left out");
    if (frames.frames.empty()) {
        error = file + ": neither sub-layer groups (mcCor1 ... mcLinha3) nor frame groups (frame-1, ...) at the top level";
        return nullptr;
    }
    // Groups may come in any order, but the next line takes the last as the highest. For frame-3
    // then frame-1 the sort gives 1, 3, a count of 3 and a warning that one is lacking.
    std::sort(frames.frames.begin(), frames.frames.end(), [](auto& a, auto& b) { return a.first < b.first; });
    frames.frameCount = frames.frames.back().first;
    if (int(frames.frames.size()) != frames.frameCount)
        asset->warnings.push_back("lacks some of its frame groups frame-1 to frame-" + std::to_string(frames.frameCount)
            + "; those frames draw nothing");
    asset->kind = Asset::Kind::Thumbnail;
    asset->layers.push_back(std::move(frames));
    return asset;
}

// Puts each picture on its own frame as a new Shape around the shared picture. A frame number
// without a picture gets no child, which is why it draws nothing.
void addFrames(engine::Clip& clip, const Asset::Layer& layer)
{
    for (const auto& [frame, picture] : layer.frames)
        clip.addFrameChild(std::make_unique<engine::Shape>(picture, picture->elementId()), frame);
    clip.gotoAndStop(1);
}

// frame: a thumbnail's one frame to build (0 for all), the clip stopped on it.
std::unique_ptr<engine::Node> instantiate(const Asset& asset, int frame)
{
    if (asset.kind == Asset::Kind::Thumbnail) {
        const Asset::Layer& layer = asset.layers.front();
        auto root = std::make_unique<engine::Clip>(asset.name, layer.frameCount);
        if (frame <= 0) {
            addFrames(*root, layer);
            return root;
        }
        // The frames are sorted by number.
        auto at = std::lower_bound(layer.frames.begin(), layer.frames.end(), frame, [](const auto& f, int k) { return f.first < k; });
        if (at != layer.frames.end() && at->first == frame)
            root->addFrameChild(std::make_unique<engine::Shape>(at->second, at->second->elementId()), frame);
        root->gotoAndStop(frame);
        return root;
    }
    auto root = std::make_unique<engine::Clip>(asset.name, 1);
    for (const auto& layer : asset.layers)
        addFrames(root->add<engine::Clip>(layer.id, layer.frameCount), layer);
    return root;
}

}

namespace {

using Shared = SvgAssetLoader::Shared;
using Slot = SvgAssetLoader::Slot;

// The body of a worker thread. It takes the shared state by value, so its own reference keeps the
// mutex and queue alive even if the loader is destroyed in the middle of a parse.
void work(std::shared_ptr<Shared> shared)
{
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
            // Tested before the queue is touched, because stopping also ends the wait when the
            // queue is empty.
            if (shared->stopping)
                return;
            slot = std::move(shared->queue.front());
            shared->queue.pop_front();
            slot->parsing = true;
            // Set under the same lock as the parsing flag, so the overdue check never sees the
            // flag with a stale time.
            slot->started = std::chrono::steady_clock::now();
        }
        std::string error;
        // Parsed with the lock released, so other workers can take files and the app thread can
        // look at slots meanwhile.
        auto asset = parseAsset(slot->file, slot->assetPath, error);
        bool retire = false;
        {
            std::lock_guard lock(shared->mutex);
            // A slot given up meanwhile keeps its failure: its loads were already answered.
            if (!slot->done) {
                slot->asset = std::move(asset);
                slot->error = std::move(error);
                slot->done = true;
            }
            slot->parsing = false;
            ++shared->parsedFiles;
            if (shared->surplus > 0) {
                --shared->surplus;
                retire = true;
            }
        }
        shared->parsed.notify_all();
        if (retire)
            return;
    }
}

// Detached, so nothing ever joins a worker and the destructor need not wait for one.
void startWorker(const std::shared_ptr<Shared>& shared) { std::thread(work, shared).detach(); }

// Under the shared mutex: gives up a slot that a worker has held too long, and puts a fresh
// worker in the stuck one's place so that the files queued behind it still get parsed.
bool giveUpIfOverdue(const std::shared_ptr<Shared>& shared, Slot& slot, std::chrono::milliseconds limit)
{
    // Only time spent parsing counts. With a limit of 15000 ms, a file that queued for 20 s and
    // has been parsed for 1 s is not overdue.
    if (slot.done || !slot.parsing || std::chrono::steady_clock::now() - slot.started < limit)
        return false;
    // Marking the slot done makes the worker discard its late result. The asset stays null, so
    // this file's loads deliver null from now on.
    slot.done = true;
    slot.error = "gave up on " + slot.file + " after " + std::to_string(limit.count()) + " ms of reading and parsing";
    ++shared->surplus;
    startWorker(shared);
    return true;
}

}

SvgAssetLoader::SvgAssetLoader(std::string root, Log& log, int threads, std::chrono::milliseconds giveUpAfter)
    : m_root(std::move(root))
    , m_log(log)
    , m_giveUpAfter(std::max(giveUpAfter, std::chrono::milliseconds(1)))
    , m_shared(std::make_shared<Shared>())
{
    // Keeps a lone "/" as the root, while "assets//" becomes "assets".
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    threads = std::clamp(threads, 1, 4);
    for (int i = 0; i < threads; ++i)
        startWorker(m_shared);
}

SvgAssetLoader::~SvgAssetLoader()
{
    {
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up. Clearing the queue abandons files that no worker has taken.
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->queue.clear();
    }
    m_shared->wake.notify_all();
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
    if (!m_overlay.empty()) {
        // Anything by that name counts, so that a broken replacement shows as broken
        // rather than as the built-in file.
        std::string replaced = m_overlay + "/" + *relative + ".svg";
        std::error_code error;
        if (std::filesystem::symlink_status(replaced, error).type() != std::filesystem::file_type::not_found && !error)
            file = std::move(replaced);
    }
    auto& slot = m_slots[file];
    if (!slot) {
        slot = std::make_shared<Slot>();
        slot->assetPath = path;
        slot->file = file;
        std::lock_guard lock(m_shared->mutex);
        m_shared->queue.push_back(slot);
        m_shared->wake.notify_one();
    }
    return slot;
}

void SvgAssetLoader::layerOver(std::string folder) { m_overlay = std::move(folder); }

AssetLoader::Ticket SvgAssetLoader::load(const std::string& path, Completion completion)
{
    Ticket ticket = m_next++;
    // The completion is only stored here, even if the file is already parsed or refused; it runs
    // from a later delivery call.
    m_loads.push_back({ ticket, path, slotFor(path), std::move(completion) });
    return ticket;
}

AssetLoader::Ticket SvgAssetLoader::loadFrame(const std::string& path, int frame, Completion completion)
{
    Ticket ticket = m_next++;
    m_loads.push_back({ ticket, path, slotFor(path), std::move(completion), std::max(1, frame) });
    return ticket;
}

void SvgAssetLoader::cancel(Ticket ticket)
{
    // Drops the request alone. The file is still parsed and its slot serves later loads; an
    // unknown ticket changes nothing.
    std::erase_if(m_loads, [ticket](const Load& l) { return l.ticket == ticket; });
}

bool SvgAssetLoader::pending() const { return !m_loads.empty(); }

int SvgAssetLoader::parsedFiles() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->parsedFiles;
}

std::unique_ptr<engine::Node> SvgAssetLoader::deliver(Load& load)
{
    std::shared_ptr<const Asset> asset;
    std::string error;
    {
        std::lock_guard lock(m_shared->mutex);
        asset = load.slot->asset;
        error = load.slot->error;
    }
    // One line for all that is wrong with a file, so each broken file is named once.
    bool first = !std::exchange(load.slot->logged, true);
    if (!asset) {
        if (first)
            m_log.line("asset " + load.path + ": " + error);
        return nullptr;
    }
    if (first && !asset->warnings.empty()) {
        std::string line = "asset " + load.path + ": ";
        for (std::size_t i = 0; i < asset->warnings.size(); ++i)
            line += (i ? "; " : "") + asset->warnings[i];
        m_log.line(line);
    }
    return instantiate(*asset, load.frame);
}

int SvgAssetLoader::deliverCompleted()
{
    int delivered = 0;
    // Loads that completions start now wait for the next call, as new work should.
    for (std::size_t n = m_loads.size(); n > 0 && !m_loads.empty(); --n) {
        {
            std::lock_guard lock(m_shared->mutex);
            Slot& slot = *m_loads.front().slot;
            // Stops at the first load that is not ready. If A is still being parsed and B is done,
            // B waits, which keeps the answers in request order.
            if (!slot.done && !giveUpIfOverdue(m_shared, slot, m_giveUpAfter))
                break;
        }
        // Moved out of the queue, with the mutex released, before the completion runs: a
        // completion may call load() or cancel(), which change m_loads, and load() may lock the
        // mutex.
        Load load = std::move(m_loads.front());
        m_loads.pop_front();
        auto node = deliver(load);
        ++delivered;
        if (load.completion)
            load.completion(std::move(node));
    }
    return delivered;
}

// Blocks until no request is left, including those that completions add on the way.
int SvgAssetLoader::finishAll()
{
    int delivered = 0;
    while (!m_loads.empty()) {
        {
            std::unique_lock lock(m_shared->mutex);
            Slot& slot = *m_loads.front().slot;
            // Woken now and then to see whether the file has become overdue.
            while (!slot.done && !giveUpIfOverdue(m_shared, slot, m_giveUpAfter))
                m_shared->parsed.wait_for(lock, std::min(m_giveUpAfter, std::chrono::milliseconds(50)));
        }
        // Called after the lock's scope has closed, since it locks the same non-recursive mutex.
        // The front load is done by now, so each round delivers at least one.
        delivered += deliverCompleted();
    }
    return delivered;
}

}
