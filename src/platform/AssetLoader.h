#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv::platform {

// Loads asset files by a path relative to the app's installed files, without extension
// ("itens/magoF/pele"). Every load gives a fresh, independent instance; instances of
// one file share its parsed, immutable data. Parsing may happen on worker threads, but
// every completion is delivered on the app thread from deliverCompleted(), in the order
// the loads were started.
//
// An item asset arrives as a Clip holding the six sub-layer clips mcCor1..3 and
// mcLinha1..3, each with one frame per variant; a thumbnail asset as a Clip with one
// frame per variant. A load that fails delivers null and logs one line.
class AssetLoader {
public:
    using Completion = std::function<void(std::unique_ptr<engine::Node>)>;
    using Ticket = std::uint64_t;

    virtual ~AssetLoader() = default;
    virtual Ticket load(const std::string& path, Completion completion) = 0;
    // One frame of a thumbnail asset: the Clip of all its frames, stopped on that one and
    // holding that frame's picture alone (a tile of a list shows one variant). Loaders
    // that can build the one frame alone do; this one builds the whole clip and drops the
    // rest. Another kind of asset arrives as load() gives it.
    virtual Ticket loadFrame(const std::string& path, int frame, Completion completion)
    {
        return load(path, [frame, completion = std::move(completion)](std::unique_ptr<engine::Node> node) {
            auto* clip = dynamic_cast<engine::Clip*>(node.get());
            if (clip && !clip->children().empty() && dynamic_cast<engine::Clip*>(clip->children().front().get()) == nullptr)
                clip->keepOnlyFrame(frame);
            if (completion)
                completion(std::move(node));
        });
    }
    // Forget a load: its completion will not be called.
    virtual void cancel(Ticket ticket) = 0;
    // Calls the completions of every load that has finished, oldest first, stopping at
    // the first one still running. Returns how many it delivered.
    virtual int deliverCompleted() = 0;
    // Whether any load has been started and not yet delivered (or cancelled).
    virtual bool pending() const = 0;
    // Blocks until every started load has finished, then delivers them all (tests, the
    // driver, and export-style work that must not show a half-loaded figure).
    virtual int finishAll() = 0;
};

}
