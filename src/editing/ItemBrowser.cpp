/*
 * Fills the side panel's grid with one thumbnail per variant of the open group and keeps those
 * tiles in step with the figure. The open group is whatever key m_state.desenhoAtual points to, so
 * a selection sets it first and then rebuilds the list. The first thumbnail to arrive tells how
 * many variants there are, and that starts the remaining loads. A separate path, driven by
 * repeated calls to follow, compares the figure with what the tiles last showed and moves the
 * badge, recolours tiles or dresses them anew. Tiles and their dressings are kept in parallel
 * lists, matched by index.
 */
#include "editing/ItemBrowser.h"

#include "catalogue/Models.h"
#include "engine/StillCopy.h"
#include "ui/Button.h"
#include "ui/ScrollPane.h"
#include "ui/TileList.h"

#include <algorithm>
#include <chrono>

namespace orv::editing {

using catalogue::GroupId;

ItemBrowser::ItemBrowser(catalogue::EditorState& state, catalogue::Figure& figure, catalogue::Animations& animations,
    Zoom& zoom, platform::AssetLoader& loader, const EditorElements& elements)
    : m_state(state)
    , m_figure(figure)
    , m_zoom(zoom)
    , m_loader(loader)
    , m_elements(elements)
    , m_desapareceMenuGrupos(animations.require("desapareceMenuGrupos"))
    , m_apareceMenuGrupos(animations.require("apareceMenuGrupos"))
    , m_desapareceMenuInserir(animations.require("desapareceMenuInserir"))
    , m_apareceMenuInserir(animations.require("apareceMenuInserir"))
{
    m_state.desenhoAtual = &m_figure.noGroup();
    m_elements.scrollGrupos->setHorizontalScroll(ui::ScrollPolicy::Off);
    m_elements.scrollGrupos->setContent(*m_elements.grupos);
    for (const auto& g : catalogue::groups()) {
        GroupId id = g.group;
        // The array is indexed by the group's own number, so the ids must run in the catalogue
        // order the buttons are stored in.
        m_elements.groupButtons[std::size_t(id)]->onTap([this, id](engine::TapEvent& e) { selectGroup(id, e); });
    }
    m_elements.tileItens->setColumnWidth(30);
    m_elements.tileItens->setRowHeight(30);
    m_elements.btnItens->onTap([this](engine::TapEvent& e) { btnItensAbrirClick(e); });
    // A tap on a layer of the figure (mcPeleClick ... mcCenarioClick) opens the group
    // that layer belongs to.
    for (const auto& l : catalogue::layers()) {
        GroupId g = l.tappedGroup;
        m_figure.layer(l.layer).onTap([this, g](engine::TapEvent& e) { selectGroup(g, e); });
    }
}

// The load callbacks capture this, so loads still on their way are cancelled before the members
// go.
ItemBrowser::~ItemBrowser() { stopList(); }

void ItemBrowser::selectGroup(GroupId group, engine::TapEvent&)
{
    auto& info = catalogue::group(group);
    // Has to come before carregarLista, which finds both the thumbnail folder and the worn variant
    // through this key.
    m_state.desenhoAtual = &m_figure.key(group);
    m_desapareceMenuGrupos.start();
    m_apareceMenuInserir.start();
    m_elements.labelItens->setText(m_elements.groupButtons[std::size_t(group)]->label().text());
    if (info.zoom == catalogue::Zoom::In)
        m_zoom.zoomIn();
    else
        m_zoom.zoomOut();
    carregarLista();
    // With 1 here follow starts to act and the back button responds; at 0 both return at once.
    m_state.menuLocal = 1;
}

void ItemBrowser::stopList()
{
    for (auto ticket : m_tickets)
        m_loader.cancel(ticket);
    m_tickets.clear();
}

void ItemBrowser::carregarLista()
{
    m_elements.btnItens->gotoAndStop("algum");
    // The grid holds the tiles, while m_tiles and m_dressed keep plain pointers into them, so all
    // three are emptied together. Emptying m_worn as well makes the next followTints see the new
    // group's parts as a change and judge its tints afresh.
    m_elements.tileItens->clearItems();
    m_tiles.clear();
    m_dressed.clear();
    m_worn.clear();
    m_tinted = false;
    // A list still arriving belongs to the group that was open before: its loads are
    // dropped, so no tile of another group or out of variant order can reach the grid.
    stopList();
    m_state.contadorList = 1;
    m_elements.popCarregando->setVisible(false);
    m_listPath = thumbnailsOfOpenGroup();
    markWornVariant();
    startLoad();
}

void ItemBrowser::markWornVariant()
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    int worn = group ? m_figure.layer(catalogue::group(*group).thumbnailLayer).variant() : 0;
    // Variants count from 1 and tiles from 0: variant 3 badges tile 2, and with no open group 0
    // gives -1, which matches no tile.
    m_elements.tileItens->setBadgedIndex(worn - 1);
}

void ItemBrowser::follow()
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group || m_state.menuLocal != 1)
        return;
    followTints();
    int worn = m_figure.layer(catalogue::group(*group).thumbnailLayer).variant();
    auto& grid = *m_elements.tileItens;
    if (grid.badgedIndex() != worn - 1)
        grid.setBadgedIndex(worn - 1);
    // A selection is moved but not created here. If the worn tile has not arrived yet, it is
    // dropped: variant 9 with five tiles in the grid gives index 8, so the selection becomes -1.
    if (grid.selectedIndex() >= 0 && grid.selectedIndex() != worn - 1)
        grid.setSelectedIndex(worn - 1 < grid.itemCount() ? worn - 1 : -1);
}

std::string ItemBrowser::thumbnailsOfOpenGroup() const
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    auto model = m_state.model();
    if (!group)
        return {};
    // The scenery is listed from this one model's folder whichever model is chosen, and even when
    // none is.
    if (group == GroupId::Cenario)
        return catalogue::thumbnailPath(catalogue::ModelId::GuerreiroM, *group);
    // No model chosen: there is no folder to list from.
    return model ? catalogue::thumbnailPath(*model, *group) : std::string {};
}

void ItemBrowser::startLoad()
{
    // The list goes on from the asset it began with: the clean view closes the open group
    // while the list still arrives, and the list must still end (and its indicator go).
    if (m_listPath.empty())
        return;
    loadTile(int(m_state.contadorList));
}

void ItemBrowser::loadTile(int frame)
{
    // A tile holds its own variant's picture alone, so a list of n tiles is n pictures.
    m_tickets.push_back(m_loader.loadFrame(m_listPath, frame, [this](std::unique_ptr<engine::Node> clip) {
        // The ticket at the front belongs to this load because loads arrive in the order they were
        // asked for. It goes before the handler runs, which tests for an empty queue.
        if (!m_tickets.empty())
            m_tickets.pop_front();
        onCompleteHandler(std::move(clip));
    }));
}

void ItemBrowser::onCompleteHandler(std::unique_ptr<engine::Node> loaded)
{
    // A null result fails this cast just as a node of another type does, so both end the list
    // below.
    auto* clip = dynamic_cast<engine::Clip*>(loaded.get());
    if (!clip) {
        // A failed load ends the list at the tiles that arrived.
        stopList();
        m_state.contadorList = 1;
        m_elements.popCarregando->setVisible(false);
        return;
    }
    int n = clip->totalFrames();
    // Loads arrive in order, so the counter is this tile's variant. The clip stays on that frame,
    // and dress later reads the variant back from it.
    clip->gotoAndStop(int(m_state.contadorList));
    // The plain pointer is kept before ownership passes to the grid on the next line.
    m_tiles.push_back(clip);
    m_elements.tileItens->addItem(std::move(loaded));
    if (!m_gridTapAttached) {
        m_gridTapAttached = true;
        m_elements.tileItens->onTap([this](engine::TapEvent& e) {
            // The callback runs first, since it may change the variant that the badge is then read
            // from.
            if (onGridTap)
                onGridTap(e);
            // The badge follows the variant the figure now wears.
            markWornVariant();
        });
    }
    // With n = 3, the first arrival queues frames 2 and 3 and moves the counter to 2, the second
    // moves it to 3, and the third fails this test, resets it to 1 and hides the indicator. With n
    // = 1 the first arrival already ends the list.
    if (m_state.contadorList <= n - 1) {
        // The first tile tells how many follow: their loads start together.
        if (m_state.contadorList == 1 && m_tickets.empty()) {
            for (int frame = 2; frame <= n; ++frame)
                loadTile(frame);
        }
        m_state.contadorList += 1;
        m_elements.popCarregando->setVisible(true);
    } else {
        m_state.contadorList = 1;
        m_elements.popCarregando->setVisible(false);
    }
}

void ItemBrowser::btnItensAbrirClick(engine::TapEvent&)
{
    if (m_state.menuLocal == 0)
        return;
    m_state.menuLocal = 0;
    m_apareceMenuGrupos.start();
    m_desapareceMenuInserir.start();
    m_state.desenhoAtual = &m_figure.noGroup();
    m_zoom.zoomOut();
    m_elements.btnItens->gotoAndStop("nenhum");
    // The list of the group just closed stops arriving; the tiles that came stay.
    stopList();
    m_state.contadorList = 1;
    m_elements.popCarregando->setVisible(false);
}

std::vector<ItemBrowser::Worn> ItemBrowser::wornByOpenGroup() const
{
    std::vector<Worn> out;
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    auto model = m_figure.model();
    if (!group || !model)
        return out;
    auto drives = catalogue::group(*group).drives;
    // Walks the model's stacking and filters by the driven layers, not the reverse, so the result
    // comes out in drawing order.
    for (catalogue::LayerId id : catalogue::model(*model).stacking) {
        if (std::find(drives.begin(), drives.end(), id) == drives.end())
            continue;
        auto& layer = m_figure.layer(id);
        Worn w { &layer, layer.content(), {} };
        for (auto s : catalogue::kSubLayers) {
            if (auto* sub = layer.subLayer(s); sub && sub->hasTint())
                w.tints[std::size_t(s)] = sub->tint();
        }
        out.push_back(w);
    }
    return out;
}

void ItemBrowser::followTints()
{
    auto worn = wornByOpenGroup();
    if (worn != m_worn) {
        // Compared before m_worn is replaced. With the same contents only tints or their absence
        // can differ, so the existing copies are recoloured; another content means the copies show
        // the wrong parts and must be rebuilt.
        bool sameParts = worn.size() == m_worn.size()
            && std::equal(worn.begin(), worn.end(), m_worn.begin(), [](const Worn& a, const Worn& b) { return a.content == b.content; });
        m_worn = std::move(worn);
        m_tinted = std::any_of(m_worn.begin(), m_worn.end(), [](const Worn& w) {
            return std::any_of(w.tints.begin(), w.tints.end(), [](auto& t) { return t.has_value(); });
        });
        if (!m_tinted || !sameParts)
            undressAll();
        else
            retint();
    }
    if (!m_tinted)
        return;
    // The first pick on a group dresses its tiles a few a frame: each needs its pictures
    // measured, which a large grid cannot have in one frame.
    constexpr auto kBudget = std::chrono::milliseconds(4);
    auto start = std::chrono::steady_clock::now();
    // The size of m_dressed is the cursor: dress adds one entry per call, even for an empty
    // variant, so the loop moves on. The clock is read after the work, so each call dresses at
    // least one waiting tile, and tiles that arrive later are picked up by later calls.
    while (m_dressed.size() < m_tiles.size()) {
        dress(m_dressed.size());
        if (std::chrono::steady_clock::now() - start > kBudget)
            break;
    }
}

// Builds a copy of the driven layers as a small node tree, with the pictures of the tile's own
// variant rather than the one the figure wears, then fits it into the box and swaps it for the
// designed thumbnail.
bool ItemBrowser::dress(std::size_t i)
{
    engine::Clip& tile = *m_tiles[i];
    int variant = tile.currentFrame();
    Dressed dressed;
    auto dress = std::make_unique<engine::Node>("tinta");
    auto& piece = dress->add<engine::Node>("peca");
    auto copyPlace = [](const engine::Node& from, engine::Node& to) {
        to.setPosition(from.x(), from.y());
        to.setScaleX(from.scaleX());
        to.setScaleY(from.scaleY());
        to.setAlpha(from.alpha());
    };
    for (const Worn& w : m_worn) {
        if (!w.content || !w.layer->visible())
            continue;
        auto& layerCopy = piece.add<engine::Node>(w.layer->name());
        copyPlace(*w.layer, layerCopy);
        auto& contentCopy = layerCopy.add<engine::Node>(w.content->name());
        copyPlace(*w.content, contentCopy);
        // The sub-layers in the asset's own order: fills first, outlines over them.
        for (const auto& child : w.content->children()) {
            auto* sub = dynamic_cast<const engine::Clip*>(child.get());
            if (!sub || !sub->visible())
                continue;
            auto& subCopy = contentCopy.add<engine::Node>(sub->name());
            copyPlace(*sub, subCopy);
            for (const auto& frame : sub->children()) {
                if (frame->visible() && sub->showsChildOn(*frame, variant))
                    subCopy.addChild(engine::stillCopy(*frame));
            }
            for (auto s : catalogue::kSubLayers) {
                if (w.layer->subLayer(s) != sub)
                    continue;
                // Remembers the layer and slot, not the clip, so retint can ask the figure for the
                // current tint. A child that fills no slot is still drawn, but untinted.
                dressed.subLayers.push_back({ &subCopy, { w.layer, s } });
                if (auto& t = w.tints[std::size_t(s)])
                    subCopy.setTint(*t);
            }
        }
    }
    engine::Rect ink = piece.localBounds();
    if (ink.isEmpty() || ink.width <= 0 || ink.height <= 0) {
        // An empty variant keeps its designed picture (the ring with a slash).
        m_dressed.push_back({});
        return false;
    }
    // The longer side fills 64 - 2 * 3 = 58. Ink 116 wide and 58 high from x = 10 gets scale 0.5
    // and x position 32 - 0.5 * 68 = -2, so it spans 3 to 61 across and is centred in height.
    double scale = (kTileBox - 2 * kTileMargin) / std::max(ink.width, ink.height);
    piece.setScale(scale);
    piece.setPosition(kTileBox / 2 - scale * (ink.x + ink.width / 2), kTileBox / 2 - scale * (ink.y + ink.height / 2));
    // Done before the dress is added, or the dress would be hidden too.
    for (const auto& child : tile.children())
        child->setVisible(false);
    dressed.dress = &tile.addChild(std::move(dress));
    tile.touch();
    m_dressed.push_back(std::move(dressed));
    return true;
}

void ItemBrowser::retint()
{
    // Entries of empty variants hold no copies and pass through untouched.
    for (auto& dressed : m_dressed) {
        for (auto& [copy, from] : dressed.subLayers) {
            const engine::Clip* sub = from.first->subLayer(from.second);
            if (sub && sub->hasTint())
                copy->setTint(sub->tint());
            else
                copy->clearTint();
        }
    }
}

void ItemBrowser::undressAll()
{
    for (std::size_t i = 0; i < m_dressed.size(); ++i) {
        if (!m_dressed[i].dress)
            continue;
        engine::Clip& tile = *m_tiles[i];
        // The dress comes off first, so the loop below shows just the tile's own children again.
        static_cast<void>(tile.removeChild(*m_dressed[i].dress));
        for (const auto& child : tile.children())
            child->setVisible(true);
        tile.touch();
    }
    // Also sets the cursor back to the first tile, so followTints dresses the whole grid again if
    // the group is still tinted.
    m_dressed.clear();
}

}
