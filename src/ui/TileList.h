#pragma once

#include "engine/Node.h"
#include "engine/Shape.h"
#include "ui/ScrollPane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui {

// A vertical grid of tiles, as many columns of the column width as the list's width holds,
// scrolling vertically when the rows overflow. Each tile shows its source (a display
// clip) scaled uniformly and centred to fit its cell; the selected tile sits on a gold
// highlight inside a ring.
//
// Every tap on the list reaches the list's tap listeners: a tap on a tile first makes it
// the selected one, a tap beside the tiles leaves the selection as it was. A drag scrolls
// and taps nothing.
//
// The cells keep their size in the grid's own coordinates while the grid may be shown
// enlarged (the tile scale): the columns are as many enlarged cells as the list's width
// holds, and the scroll indicator keeps its own size.
//
// One tile may carry a badge in its corner, apart from the selection (the app marks the
// variant in use with it).
class TileList : public engine::Node {
public:
    TileList(std::string name, double width, double height);
    ~TileList() override;

    engine::Size size() const { return m_size; }
    void setSize(double width, double height);
    double columnWidth() const { return m_columnWidth; }
    double rowHeight() const { return m_rowHeight; }
    void setColumnWidth(double width);
    void setRowHeight(double height);
    int columnCount() const;
    double tileScale() const { return m_tileScale; }
    void setTileScale(double scale);

    int badgedIndex() const { return m_badged; }
    // -1, or an index no tile has yet, shows no badge; a tile that arrives later at that
    // index shows it.
    void setBadgedIndex(int index);

    // Appends a tile and returns its index.
    int addItem(std::unique_ptr<engine::Node> source);
    // Empties the list; the selected index becomes -1. The tiles are released once any
    // event being handled is over, so a tap listener may clear the list that it hears.
    void clearItems();
    int itemCount() const { return int(m_cells.size()); }
    // The source of a tile, or null.
    engine::Node* itemAt(int index) const;

    int selectedIndex() const { return m_selected; }
    // -1, or an index outside the list, selects nothing. Tells no listener.
    void setSelectedIndex(int index);
    // The tile under a point of the list's own coordinates, or -1.
    int indexAt(engine::Point local) const;

    ScrollPane& pane() { return *m_pane; }
    // Fits every source into its cell again (the list does so by itself each frame for
    // sources that changed, such as a clip stopped at another frame).
    void refit();

    void advance(double dt) override;
    engine::Rect contentBounds() const override { return { 0, 0, m_size.width, m_size.height }; }

private:
    class Cell;

    engine::Point cellOrigin(int index) const;
    double gridLeft() const;
    void layoutCells();
    void updateContentSize();
    void placeMarks();
    void placeBadge();

    engine::Size m_size;
    double m_columnWidth { 30 };
    double m_rowHeight { 30 };
    ScrollPane* m_pane { nullptr };
    // The tiles' layer, between the highlight and the ring.
    engine::Node* m_grid { nullptr };
    engine::Shape* m_highlight { nullptr };
    engine::Shape* m_ring { nullptr };
    engine::Shape* m_badge { nullptr };
    std::vector<Cell*> m_cells;
    // The one tile drawn as selected (its slot hidden), so a new selection unmarks just it.
    Cell* m_marked { nullptr };
    engine::Size m_markSize;
    int m_selected { -1 };
    int m_badged { -1 };
    double m_tileScale { 1 };
};

}
