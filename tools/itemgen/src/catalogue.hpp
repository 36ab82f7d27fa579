// What the app expects to find in itens/: the figure layers, the groups that own their
// variants, how many variants each group offers, and which layers must agree on that number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace itemgen {


// The six pose models, in the app's order.
const std::vector<std::string_view>& modelIds();

struct LayerInfo {
    std::string_view id;
    std::string_view group; // the layer id of the group that a tap on this layer opens
};

// The 53 figure layers (every layer but the shared background), in the app's catalogue order.
const std::vector<LayerInfo>& figureLayers();

struct GroupInfo {
    std::string_view id;      // the group's own layer id; its thumbnails are <id>_T
    int variants;             // frames of every asset the group drives
    bool optional;            // variant 1 is "nothing"
};

// The 41 groups that own layers, background last.
const std::vector<GroupInfo>& groups();
const GroupInfo* findGroup(std::string_view id);

// Left and right layers that number their variants alike.
const std::vector<std::pair<std::string_view, std::string_view>>& sidePairs();

constexpr std::string_view kBackground = "cenario";

} // namespace itemgen
