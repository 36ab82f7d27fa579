#pragma once

#include "catalogue/Animations.h"
#include "catalogue/EditorState.h"
#include "catalogue/Figure.h"
#include "editing/EditorLayout.h"
#include "editing/Zoom.h"
#include "engine/Clip.h"
#include "engine/TextField.h"
#include "platform/AssetLoader.h"

#include <deque>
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

private:
    std::string thumbnailsOfOpenGroup() const;
    void startLoad();
    void loadTile(int frame);
    void onCompleteHandler(std::unique_ptr<engine::Node> clip);
    void stopList();
    // Badges the tile of the variant the open group's layer wears.
    void markWornVariant();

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
};

}
