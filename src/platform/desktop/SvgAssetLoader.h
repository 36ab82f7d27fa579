#pragma once

#include "platform/AssetLoader.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace orv::platform {

class Log;

// Loads the SVG assets. The root given is the asset folder itself (the built itens/
// folder): the asset "itens/magoF/pele" is the file <root>/magoF/pele.svg; a path without
// the leading "itens/" is taken from the root as well. Paths that are absolute or climb out
// of the root with ".." are refused.
//
// A few worker threads parse files (librsvg, plus a structure scan for the groups); each
// file is parsed once for the life of the loader and its parsed document is shared by
// every later load, concurrent loads of one path included. Instances are built on the app
// thread at delivery, each a fresh tree of clips whose leaves share the parsed pictures:
// - an item asset: a clip named after the file holding the sub-layer clips mcCor1..3 and
//   mcLinha1..3 in file order, each with one frame per frame group and stopped on frame 1.
//   A missing sub-layer becomes an empty clip with the others' frame count; sub-layers
//   with unequal frame counts keep their own;
// - a thumbnail asset: a clip named after the file with one frame per frame-k group.
// Frame groups numbered past kMaxAssetFrames are left out. What is wrong with a file that
// still loads is logged in one line, once per file.
// A missing, unreadable or malformed file, one that is not a regular file (a folder, a FIFO,
// a device: refused before it is opened for reading, so nothing blocks on it), one larger
// than kMaxAssetFileBytes, or one with neither kind of group, delivers null and logs one
// line, once per file however often it is loaded.
//
// A file that a worker has been reading and parsing for longer than giveUpAfter is given
// up: its loads deliver null with a log line, and a fresh worker takes the stuck one's
// place. The workers share nothing with the loader but their queue, so the loader's
// destructor never waits for one: a worker still busy finishes on its own and leaves.
class SvgAssetLoader final : public AssetLoader {
public:
    static constexpr std::chrono::milliseconds kDefaultGiveUpAfter { 15000 };

    SvgAssetLoader(std::string root, Log& log, int threads = 2, std::chrono::milliseconds giveUpAfter = kDefaultGiveUpAfter);
    ~SvgAssetLoader() override;
    SvgAssetLoader(const SvgAssetLoader&) = delete;
    SvgAssetLoader& operator=(const SvgAssetLoader&) = delete;

    // Lays a folder over the root: an asset whose file the folder holds (by the same path
    // below it) is read from there, every other from the root. Before the first load.
    void layerOver(std::string folder);

    Ticket load(const std::string& path, Completion completion) override;
    // Builds the one frame's picture alone, however many frames the thumbnail has.
    Ticket loadFrame(const std::string& path, int frame, Completion completion) override;
    void cancel(Ticket ticket) override;
    int deliverCompleted() override;
    bool pending() const override;
    int finishAll() override;

    // How many files have been parsed (or failed to parse) so far.
    int parsedFiles() const;

    struct Asset;
    struct Slot;
    struct Shared;

private:
    struct Load {
        Ticket ticket { 0 };
        std::string path;
        std::shared_ptr<Slot> slot;
        Completion completion;
        // A thumbnail's one frame to build; 0 for all of them.
        int frame { 0 };
    };

    std::shared_ptr<Slot> slotFor(const std::string& path);
    std::unique_ptr<engine::Node> deliver(Load& load);

    std::string m_root;
    std::string m_overlay;
    Log& m_log;
    std::chrono::milliseconds m_giveUpAfter;
    std::shared_ptr<Shared> m_shared;
    std::map<std::string, std::shared_ptr<Slot>> m_slots;

    // App thread only.
    std::deque<Load> m_loads;
    Ticket m_next { 1 };
};

}
