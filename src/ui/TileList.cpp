#include "ui/TileList.h"

#include "ui/Looks.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {
// Room between a tile's source and the edge of its cell, so the ring never covers it.
constexpr double kInset = 3;
// The badge's diameter as a share of the cell's shorter side.
constexpr double kBadgeShare = 0.3;
}

// One cell of the grid: it takes every press inside its rectangle, whatever its source
// draws there, and keeps the source under a holder that does the fitting, so the source's
// own position and scale stay the app's.
class TileList::Cell : public engine::Node {
public:
    Cell(TileList& list, std::unique_ptr<engine::Node> source)
        : Node("tile")
        , m_list(list)
    {
        m_slot = &add<engine::Shape>(nullptr, "slot");
        m_slot->setTappable(false);
        m_holder = &add<engine::Node>("fit");
        m_holder->setTappable(false);
        m_source = &m_holder->addChild(std::move(source));
        onTap([this](engine::TapEvent&) { m_list.setSelectedIndex(m_index); });
    }

    engine::Node& source() const { return *m_source; }
    void setIndex(int index) { m_index = index; }
    void setCellSize(engine::Size size)
    {
        if (size == m_cellSize)
            return;
        m_cellSize = size;
        m_slot->setPicture(looks::tileSlot(size.width, size.height));
        fit();
    }
    bool needsFit() const { return m_source->revision() != m_fittedRevision; }
    // The selected tile shows the list's highlight through where its slot would be.
    void setSelected(bool selected) { m_slot->setVisible(!selected); }

    void fit()
    {
        m_fittedRevision = m_source->revision();
        engine::Rect b = m_source->bounds();
        double w = std::max(1.0, m_cellSize.width - 2 * kInset), h = std::max(1.0, m_cellSize.height - 2 * kInset);
        if (b.isEmpty()) {
            m_holder->setScale(1);
            m_holder->setPosition(kInset, kInset);
            return;
        }
        double s = std::min(w / b.width, h / b.height);
        m_holder->setScale(s);
        m_holder->setPosition(m_cellSize.width / 2 - s * (b.x + b.width / 2), m_cellSize.height / 2 - s * (b.y + b.height / 2));
    }

    engine::Rect contentBounds() const override { return { 0, 0, m_cellSize.width, m_cellSize.height }; }
    bool hitsSelf(engine::Point local) const override { return contentBounds().contains(local); }

private:
    TileList& m_list;
    engine::Shape* m_slot { nullptr };
    engine::Node* m_holder { nullptr };
    engine::Node* m_source { nullptr };
    engine::Size m_cellSize;
    int m_index { 0 };
    std::uint64_t m_fittedRevision { 0 };
};

TileList::TileList(std::string name, double width, double height)
    : Node(std::move(name))
    , m_size { width, height }
{
    m_pane = &add<ScrollPane>("scroll", width, height);
    m_pane->setHorizontalScroll(ScrollPolicy::Off);
    // The highlight lies under the tiles and the ring over them, each once: a tile joins
    // the tiles' own layer and nothing has to move above it.
    auto grid = std::make_unique<engine::Node>("grid");
    m_highlight = &grid->add<engine::Shape>(nullptr, "highlight");
    m_grid = &grid->add<engine::Node>("tiles");
    m_ring = &grid->add<engine::Shape>(nullptr, "ring");
    m_badge = &grid->add<engine::Shape>(nullptr, "badge");
    m_highlight->setTappable(false);
    m_badge->setTappable(false);
    m_ring->setTappable(false);
    m_pane->setContent(std::move(grid));
    layoutCells();
}

TileList::~TileList() = default;

void TileList::setSize(double width, double height)
{
    m_size = { width, height };
    m_pane->setViewportSize(width, height);
    layoutCells();
}

void TileList::setColumnWidth(double width)
{
    m_columnWidth = std::max(1.0, width);
    layoutCells();
}

void TileList::setRowHeight(double height)
{
    m_rowHeight = std::max(1.0, height);
    layoutCells();
}

void TileList::setTileScale(double scale)
{
    m_tileScale = std::max(0.01, scale);
    // The scroll pane's content: the tiles' layer with the marks around it.
    m_grid->parent()->setScale(m_tileScale);
    layoutCells();
}

int TileList::columnCount() const { return std::max(1, int(std::floor(m_size.width / (m_columnWidth * m_tileScale) + 1e-9))); }

// The columns sit centred across the list's width; in the list's coordinates.
double TileList::gridLeft() const { return std::max(0.0, (m_size.width - columnCount() * m_columnWidth * m_tileScale) / 2); }

// In the grid's own coordinates, where a cell is column width by row height.
engine::Point TileList::cellOrigin(int index) const
{
    int columns = columnCount();
    return { gridLeft() / m_tileScale + (index % columns) * m_columnWidth, (index / columns) * m_rowHeight };
}

int TileList::addItem(std::unique_ptr<engine::Node> source)
{
    auto owned = std::make_unique<Cell>(*this, std::move(source));
    Cell& cell = *owned;
    m_grid->addChild(std::move(owned));
    int index = int(m_cells.size());
    m_cells.push_back(&cell);
    cell.setIndex(index);
    cell.setCellSize({ m_columnWidth, m_rowHeight });
    engine::Point at = cellOrigin(index);
    cell.setPosition(at.x, at.y);
    cell.fit();
    // The tiles before it stay where they are: only the content's height can change, so a
    // list of n tiles costs n placements, not n squared.
    updateContentSize();
    if (index == m_badged)
        placeBadge();
    return index;
}

void TileList::clearItems()
{
    // The tiles' layer holds the tiles only; the stage releases them after the event.
    m_grid->removeAllChildren();
    m_cells.clear();
    m_marked = nullptr;
    m_selected = -1;
    m_badged = -1;
    m_pane->setScrollPosition({ 0, 0 });
    layoutCells();
}

engine::Node* TileList::itemAt(int index) const
{
    if (index < 0 || index >= itemCount())
        return nullptr;
    return &m_cells[std::size_t(index)]->source();
}

void TileList::setSelectedIndex(int index)
{
    m_selected = index >= 0 && index < itemCount() ? index : -1;
    placeMarks();
}

int TileList::indexAt(engine::Point local) const
{
    if (!contentBounds().contains(local))
        return -1;
    double x = (local.x - gridLeft()) / m_tileScale;
    double y = (local.y + m_pane->scrollPosition().y) / m_tileScale;
    if (x < 0 || y < 0)
        return -1;
    int column = int(x / m_columnWidth), row = int(y / m_rowHeight);
    if (column >= columnCount())
        return -1;
    int index = row * columnCount() + column;
    return index < itemCount() ? index : -1;
}

void TileList::layoutCells()
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        Cell& cell = *m_cells[i];
        cell.setIndex(int(i));
        cell.setCellSize({ m_columnWidth, m_rowHeight });
        engine::Point at = cellOrigin(int(i));
        cell.setPosition(at.x, at.y);
    }
    updateContentSize();
    placeMarks();
    placeBadge();
}

void TileList::updateContentSize()
{
    int rows = (itemCount() + columnCount() - 1) / columnCount();
    // In the grid's own coordinates: the pane applies the grid's scale.
    m_pane->setContentSize(engine::Size { m_size.width / m_tileScale, rows * m_rowHeight });
}

void TileList::setBadgedIndex(int index)
{
    m_badged = std::max(-1, index);
    placeBadge();
}

void TileList::placeBadge()
{
    bool shown = m_badged >= 0 && m_badged < itemCount();
    m_badge->setVisible(shown);
    touch();
    if (!shown)
        return;
    double d = std::min(m_columnWidth, m_rowHeight) * kBadgeShare;
    if (!m_badge->picture() || m_badge->picture()->bounds().width != d)
        m_badge->setPicture(looks::tileBadge(d));
    // In the cell's upper right corner, clear of the ring along the edge.
    engine::Point at = cellOrigin(m_badged);
    m_badge->setPosition(at.x + m_columnWidth - d - 0.5, at.y + 0.5);
}

void TileList::placeMarks()
{
    if (m_marked)
        m_marked->setSelected(false);
    m_marked = m_selected >= 0 ? m_cells[std::size_t(m_selected)] : nullptr;
    if (m_marked)
        m_marked->setSelected(true);
    bool shown = m_selected >= 0;
    m_highlight->setVisible(shown);
    m_ring->setVisible(shown);
    touch();
    if (!shown)
        return;
    engine::Size cell { m_columnWidth, m_rowHeight };
    if (cell != m_markSize) {
        m_markSize = cell;
        m_highlight->setPicture(looks::tileHighlight(cell.width, cell.height));
        m_ring->setPicture(looks::tileRing(cell.width, cell.height));
    }
    engine::Point at = cellOrigin(m_selected);
    m_highlight->setPosition(at.x, at.y);
    m_ring->setPosition(at.x, at.y);
}

void TileList::refit()
{
    for (Cell* cell : m_cells)
        cell->fit();
}

void TileList::advance(double)
{
    for (Cell* cell : m_cells) {
        if (cell->needsFit())
            cell->fit();
    }
}

}
