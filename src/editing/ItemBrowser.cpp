#include "editing/ItemBrowser.h"

#include "ui/Button.h"
#include "ui/ScrollPane.h"
#include "ui/TileList.h"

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

ItemBrowser::~ItemBrowser() { stopList(); }

void ItemBrowser::selectGroup(GroupId group, engine::TapEvent&)
{
    auto& info = catalogue::group(group);
    m_state.desenhoAtual = &m_figure.key(group);
    m_desapareceMenuGrupos.start();
    m_apareceMenuInserir.start();
    m_elements.labelItens->setText(m_elements.groupButtons[std::size_t(group)]->label().text());
    if (info.zoom == catalogue::Zoom::In)
        m_zoom.zoomIn();
    else
        m_zoom.zoomOut();
    carregarLista();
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
    m_elements.tileItens->clearItems();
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
    m_elements.tileItens->setBadgedIndex(worn - 1);
}

void ItemBrowser::follow()
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    if (!group || m_state.menuLocal != 1)
        return;
    int worn = m_figure.layer(catalogue::group(*group).thumbnailLayer).variant();
    auto& grid = *m_elements.tileItens;
    if (grid.badgedIndex() != worn - 1)
        grid.setBadgedIndex(worn - 1);
    if (grid.selectedIndex() >= 0 && grid.selectedIndex() != worn - 1)
        grid.setSelectedIndex(worn - 1 < grid.itemCount() ? worn - 1 : -1);
}

std::string ItemBrowser::thumbnailsOfOpenGroup() const
{
    auto group = m_figure.groupOfKey(m_state.desenhoAtual);
    auto model = m_state.model();
    if (!group)
        return {};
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
        if (!m_tickets.empty())
            m_tickets.pop_front();
        onCompleteHandler(std::move(clip));
    }));
}

void ItemBrowser::onCompleteHandler(std::unique_ptr<engine::Node> loaded)
{
    auto* clip = dynamic_cast<engine::Clip*>(loaded.get());
    if (!clip) {
        // A failed load ends the list at the tiles that arrived.
        stopList();
        m_state.contadorList = 1;
        m_elements.popCarregando->setVisible(false);
        return;
    }
    int n = clip->totalFrames();
    clip->gotoAndStop(int(m_state.contadorList));
    m_elements.tileItens->addItem(std::move(loaded));
    if (!m_gridTapAttached) {
        m_gridTapAttached = true;
        m_elements.tileItens->onTap([this](engine::TapEvent& e) {
            if (onGridTap)
                onGridTap(e);
            // The badge follows the variant the figure now wears.
            markWornVariant();
        });
    }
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

}
