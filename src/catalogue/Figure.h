#pragma once

#include "catalogue/Desenho.h"
#include "catalogue/Models.h"
#include "platform/AssetLoader.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::catalogue {

// The figure: the 54 layer objects (created once and kept for the life of the app), the
// group keys, the prepared asset address of every model and layer, and the assembly of a
// model's figure on the stage container.
class Figure {
public:
    // Creates the 54 layer objects, empty and off the stage, the both-sides groups' own keys
    // and the key of no group, and prepares the 324 asset addresses. Loads nothing.
    explicit Figure(platform::AssetLoader& loader);
    ~Figure();
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    const std::string& address(ModelId model, LayerId layer) const;

    Desenho& layer(LayerId id) const { return *m_layers[std::size_t(id)]; }
    // The key by which a group is held open.
    const engine::Node& key(GroupId group) const;
    const engine::Node& noGroup() const { return *m_noGroup; }
    // The group a key stands for; nothing for the key of no group or any other object.
    std::optional<GroupId> groupOfKey(const engine::Node* key) const;

    // Starts loading model m's 54 assets and stacks the layers on the stage container in
    // the model's order, on top of whatever it holds of its own. Loads of an earlier
    // choice that are still on their way are dropped.
    void assemble(ModelId model, engine::Node& palco);
    // The model of the last assembly; none before the first.
    std::optional<ModelId> model() const { return m_model; }
    // Whether every load of the last assembly has arrived (or failed).
    bool complete() const { return m_inFlight == 0; }
    int arrivedCount() const { return int(kLayerCount) - m_inFlight; }
    // Called after each arrival of the current assembly.
    std::function<void()> onArrival;
    // Runs an action once every load of the current assembly has arrived: at once when
    // they have. Actions run in the order they were asked for. A new assembly drops the
    // actions still waiting, which belonged to the figure it replaces; but one that an
    // action itself starts as the figure arrives (a refused code giving the figure back)
    // hands the actions after it on to the figure it builds.
    void whenComplete(std::function<void()> action);

private:
    void createLayers();
    // Model by model, layers in catalogue order.
    void prepareAddresses();

    platform::AssetLoader& m_loader;
    std::array<Desenho*, kLayerCount> m_layers {};
    // Layers not yet on the stage are owned here; the stage container owns them after.
    std::array<std::unique_ptr<Desenho>, kLayerCount> m_offStage;
    std::array<std::unique_ptr<engine::Node>, kGroupCount> m_ownKeys;
    std::unique_ptr<engine::Node> m_noGroup;
    std::array<const engine::Node*, kGroupCount> m_keys {};
    std::array<std::array<std::string, kLayerCount>, kModelCount> m_addresses;
    std::array<platform::AssetLoader::Ticket, kLayerCount> m_tickets {};
    int m_inFlight { 0 };
    std::optional<ModelId> m_model;
    std::vector<std::function<void()>> m_whenComplete;
};

}
