#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/EditorLayout.h"
#include "editing/Zoom.h"
#include "engine/Clip.h"
#include "engine/TextField.h"
#include "platform/AssetLoader.h"

#include <array>
#include <deque>
#include <optional>
#include <vector>
#include <functional>
#include <string>

namespace orv::ui {
class TileList;
}

namespace orv::editing {

// The side panel's two faces: the group menu, and the item browser that lists one
// thumbnail tile per variant of the open group, loading the thumbnail asset once per
// variant, one load after the other. The tile of the variant the figure wears carries a
// badge.
//
// While the open group's parts wear any tint, each tile shows its variant as the figure
// would wear it: the item pictures of that variant of every layer the group drives, in
// the figure's stacking order, each sub-layer tinted as the figure's is (untinted ones as
// drawn), fitted by their ink into the thumbnail's box. The pictures are the figure's own,
// shared; a tile that draws nothing in them (an empty variant) and every tile of an
// untinted group show the designed thumbnail.
class ItemBrowser {
public:
    // Attaches the 49 group buttons, the back button and the taps on the figure's layers
    // (each opens its layer's group); the group list scrolls vertically only. The open
    // group starts as none.
    ItemBrowser(catalogue::EditorState& state, catalogue::Figure& figure, catalogue::Animations& animations, Zoom& zoom,
        platform::AssetLoader& loader, const EditorElements& elements);
    ~ItemBrowser();

    // A group's selection handler (btnPeleClick ... btnCenarioClick), from its button or
    // from a tap on one of its layers.
    void selectGroup(catalogue::GroupId group, engine::TapEvent& event);
    // Builds the thumbnail list of the open group.
    void carregarLista();
    // The back button.
    void btnItensAbrirClick(engine::TapEvent& event);

    // The grid's tap handler, attached once the first thumbnail of any list has arrived.
    std::function<void(engine::TapEvent&)> onGridTap;

    // Moves the badge (and a selection) to the tile of the variant the open group's layer
    // wears now, whatever changed it: the dice, an undo, a loaded slot or code, a dropped
    // picture. Cheap when nothing did, so it can run every frame.
    void follow();

    // Whether the current list still waits for thumbnails.
    bool listLoading() const { return !m_tickets.empty(); }
    // Whether some tiles still wait to be shown in the tints the group wears (a few are
    // made each frame, so a first pick never holds a frame up).
    bool dressing() const { return m_dressed.size() < m_tiles.size() && m_tinted; }

    // The side of the box a tinted tile's pictures are fitted into, and their margin.
    static constexpr double kTileBox = 64;
    static constexpr double kTileMargin = 3;

private:
    std::string thumbnailsOfOpenGroup() const;
    void startLoad();
    void loadTile(int frame);
    void onCompleteHandler(std::unique_ptr<engine::Node> clip);
    void stopList();
    // Badges the tile of the variant the open group's layer wears.
    void markWornVariant();

    // What the open group's driven layers hold and wear, in the figure's stacking order.
    struct Worn {
        catalogue::Desenho* layer;
        const engine::Clip* content;
        std::array<std::optional<engine::Rgb>, 6> tints;
        bool operator==(const Worn&) const = default;
    };
    std::vector<Worn> wornByOpenGroup() const;
    // Follows the open group's tints on the tiles: dresses, retints or undresses them.
    void followTints();
    // Shows tile i in the worn tints; false when its variant draws nothing there.
    bool dress(std::size_t i);
    void undressAll();
    void retint();

    // One tile in the tints worn: its sub-layer copies and the figure sub-layer each follows.
    struct Dressed {
        engine::Node* dress { nullptr };
        std::vector<std::pair<engine::Node*, std::pair<catalogue::Desenho*, catalogue::SubLayer>>> subLayers;
    };

    catalogue::EditorState& m_state;
    catalogue::Figure& m_figure;
    Zoom& m_zoom;
    platform::AssetLoader& m_loader;
    const EditorElements& m_elements;
    engine::Tween& m_desapareceMenuGrupos;
    engine::Tween& m_apareceMenuGrupos;
    engine::Tween& m_desapareceMenuInserir;
    engine::Tween& m_apareceMenuInserir;
    // The thumbnail asset of the list being built, or empty.
    std::string m_listPath;
    // The list's loads still to arrive, oldest first: the first tile's alone, then, once
    // it tells how many there are, every other tile's at once (they arrive in order, as
    // many in a frame as have loaded).
    std::deque<platform::AssetLoader::Ticket> m_tickets;
    bool m_gridTapAttached { false };
    // The grid's tiles in order (the thumbnail clips the grid holds).
    std::vector<engine::Clip*> m_tiles;
    // The tiles looked at for dressing, in order: the first m_dressed.size() ones.
    std::vector<Dressed> m_dressed;
    std::vector<Worn> m_worn;
    bool m_tinted { false };
};

}
