/*
 * Keeps one set of layer objects and reloads their contents whenever a model is assembled. The
 * constructor makes the layers, the group keys and the address table; assemble then cancels old
 * loads, requests one asset per stacked layer and puts the layers on the stage. Each load's
 * callback fills its layer and lowers the in-flight count, and when that reaches zero the actions
 * queued by whenComplete run.
 */
#include "catalogue/Figure.h"

#include <iterator>
#include <utility>

namespace orv::catalogue {

Figure::Figure(platform::AssetLoader& loader)
    : m_loader(loader)
{
    createLayers();
    prepareAddresses();
}

Figure::~Figure()
{
    // The load callbacks capture this, so loads still on their way are cancelled before the
    // members go.
    for (auto t : m_tickets) {
        if (t)
            m_loader.cancel(t);
    }
}

void Figure::createLayers()
{
    for (auto& info : layers()) {
        auto owned = std::make_unique<Desenho>(info.layer);
        m_layers[std::size_t(info.layer)] = owned.get();
        m_offStage[std::size_t(info.layer)] = std::move(owned);
    }
    for (auto& g : groups()) {
        if (g.bothSides)
            m_ownKeys[std::size_t(g.group)] = std::make_unique<engine::Node>(std::string(g.keyObject));
    }
    m_noGroup = std::make_unique<engine::Node>(std::string(kNoGroupObject));
    // A tappable group is held open by the layer object of its own id.
    for (auto& g : groups()) {
        // A both-sides group already has its own key here, so the layer search leaves it alone.
        const engine::Node* k = m_ownKeys[std::size_t(g.group)].get();
        for (auto& l : layers()) {
            if (!k && l.object == g.keyObject)
                k = m_layers[std::size_t(l.layer)];
        }
        m_keys[std::size_t(g.group)] = k ? k : m_noGroup.get();
    }
}

void Figure::prepareAddresses()
{
    for (auto& m : models()) {
        for (auto& l : layers())
            m_addresses[std::size_t(m.model)][std::size_t(l.layer)] = assetPath(m.model, l.layer);
    }
}

const std::string& Figure::address(ModelId model, LayerId layer) const
{
    return m_addresses[std::size_t(model)][std::size_t(layer)];
}

const engine::Node& Figure::key(GroupId group) const { return *m_keys[std::size_t(group)]; }

std::optional<GroupId> Figure::groupOfKey(const engine::Node* k) const
{
    // Groups without a matching layer share the no-group key, so it is ruled out before the
    // search.
    if (!k || k == m_noGroup.get())
        return std::nullopt;
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        if (m_keys[i] == k)
            return GroupId(i);
    }
    return std::nullopt;
}

void Figure::assemble(ModelId model, engine::Node& palco)
{
    for (auto& t : m_tickets) {
        if (t)
            m_loader.cancel(t);
        t = 0;
    }
    m_inFlight = 0;
    m_whenComplete.clear();
    m_model = model;
    for (LayerId id : catalogue::model(model).stacking) {
        Desenho& d = layer(id);
        d.beginLoad();
        ++m_inFlight;
        auto index = std::size_t(id);
        m_tickets[index] = m_loader.load(address(model, id), [this, index](std::unique_ptr<engine::Node> content) {
            m_tickets[index] = 0;
            --m_inFlight;
            m_layers[index]->setContent(std::move(content));
            if (onArrival)
                onArrival();
            if (complete()) {
                // The queue is emptied first because an action may call assemble, which clears
                // m_whenComplete; the actions still to run survive in the local list.
                auto waiting = std::exchange(m_whenComplete, {});
                for (std::size_t i = 0; i < waiting.size(); ++i) {
                    waiting[i]();
                    // With three actions waiting, if the first starts a new assembly, the second
                    // and third are moved to the new queue.
                    if (!complete()) {
                        // The action started a new assembly: the actions after it wait for
                        // that figure, behind those the action asked for.
                        m_whenComplete.insert(m_whenComplete.end(), std::make_move_iterator(waiting.begin() + std::ptrdiff_t(i + 1)),
                            std::make_move_iterator(waiting.end()));
                        break;
                    }
                }
            }
        });
        // The first assembly hands the layer to the stage, leaving this pointer null; later ones
        // only raise it. Raising each in stacking order leaves the last one topmost.
        if (auto& owned = m_offStage[index])
            palco.addChild(std::move(owned));
        else
            palco.moveChildToTop(d);
    }
}

void Figure::whenComplete(std::function<void()> action)
{
    if (complete())
        action();
    else
        m_whenComplete.push_back(std::move(action));
}

}
