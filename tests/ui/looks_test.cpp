#include "engine/Shape.h"
#include "render/Backend.h"
#include "render/Offscreen.h"
#include "ui/Looks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;
using ui::looks::PageMark;

namespace {

constexpr engine::Rgba kWhite { 255, 255, 255, 255 };
constexpr PageMark kMarks[] = { PageMark::Website, PageMark::Community, PageMark::Photos, PageMark::Messages, PageMark::Videos };

// The mark drawn alone at 100 x 100, on nothing, so uncovered pixels stay clear.
render::Image draw(PageMark mark)
{
    render::installDefaultBackend();
    engine::Shape shape(ui::looks::pageMark(mark, 100, kWhite));
    return render::renderToImage(shape, 100, 100, {});
}

bool covered(const render::Image& image, int x, int y) { return image.pixel(x, y).a > 200; }

}

TEST(PageMark, EachStaysInItsSquareAndTheyDiffer)
{
    std::vector<std::vector<std::uint8_t>> seen;
    for (PageMark mark : kMarks) {
        SCOPED_TRACE(int(mark));
        auto picture = ui::looks::pageMark(mark, 100, kWhite);
        engine::Rect b = picture->bounds();
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.right(), 100);
        EXPECT_LE(b.bottom(), 100);
        render::Image image = draw(mark);
        // Legible on a small button: a fair share of the square is ink, yet not a blot.
        int ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ink += covered(image, x, y);
        EXPECT_GT(ink, 1000);
        EXPECT_LT(ink, 6000);
        for (const auto& other : seen)
            EXPECT_NE(image.rgba, other);
        seen.push_back(image.rgba);
    }
}

TEST(PageMark, CutOutPartsShowTheFaceBeneath)
{
    // The speech bubble's dots and the clapperboard's stripes are holes in a filled
    // shape, so they take the button's colour whatever it is.
    struct Probe {
        PageMark mark;
        int x, y;
        bool ink;
    };
    const Probe probes[] = {
        { PageMark::Messages, 50, 45, false }, // the middle dot
        { PageMark::Messages, 42, 45, true },  // between two dots
        { PageMark::Messages, 30, 75, true },  // the tail
        { PageMark::Videos, 50, 70, true },    // the slate
        { PageMark::Videos, 49, 49, false },   // a stripe of the band
        { PageMark::Photos, 50, 50, false },   // the sky inside the frame
        { PageMark::Photos, 50, 65, true },    // the hills
        { PageMark::Website, 50, 50, true },   // where the equator meets the meridian
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << int(p.mark) << " at " << p.x << "," << p.y);
        EXPECT_EQ(covered(draw(p.mark), p.x, p.y), p.ink);
    }
}
