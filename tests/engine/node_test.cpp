/*
 * Checks the node tree without a stage: who owns a child and in what order children are kept, how
 * names and dotted paths are looked up, and how bounds and tint are worked out. Two fixtures build
 * small trees, and their references stay usable for as long as some owner keeps the node alive.
 * The bounds and tint tests run tables of small setup functions, with a new node for each row.
 */
#include "engine/Node.h"

#include "EngineFixtures.h"

#include <gtest/gtest.h>

namespace orv::engine {
namespace {

using testing::box;
using testing::childNames;
using testing::formatRect;

// The root owns the four nodes, so it must be declared before the references that are initialised
// from it.
struct FourChildren : ::testing::Test {
    Node root { "root" };
    Node& a = root.add<Node>("a");
    Node& b = root.add<Node>("b");
    Node& c = root.add<Node>("c");
    Node& d = root.add<Node>("d");
};

TEST_F(FourChildren, AddPutsOnTopAndMoveToTopKeepsTheOthersInOrder)
{
    EXPECT_EQ(childNames(root), "a b c d");
    EXPECT_EQ(b.parent(), &root);

    root.moveChildToTop(b);
    EXPECT_EQ(childNames(root), "a c d b");
    root.moveChildToTop(b);
    EXPECT_EQ(childNames(root), "a c d b");
    root.moveChildToTop(a);
    EXPECT_EQ(childNames(root), "c d b a");

    Node stranger { "stranger" };
    root.moveChildToTop(stranger);
    EXPECT_EQ(childNames(root), "c d b a");
}

TEST_F(FourChildren, RemoveHandsBackOwnership)
{
    // The token tells whether the node still exists without touching the node, which matters once
    // it has been deleted.
    auto life = b.lifeToken();
    std::unique_ptr<Node> owned = root.removeChild(b);
    ASSERT_EQ(owned.get(), &b);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(childNames(root), "a c d");
    EXPECT_FALSE(life.expired());

    EXPECT_EQ(root.removeChild(b), nullptr);

    // This deletes the node, so from here on the reference b dangles and only the token may be
    // asked.
    owned.reset();
    EXPECT_TRUE(life.expired());
}

TEST_F(FourChildren, AddingElsewhereReparents)
{
    Node other { "other" };
    other.add<Node>("x");

    other.addChild(root.removeChild(b));
    EXPECT_EQ(b.parent(), &other);
    EXPECT_EQ(childNames(root), "a c d");
    EXPECT_EQ(childNames(other), "x b");

    // Adopting a node that its parent still owns: the old parent lets go without deleting,
    // so the node lives on (the sanitizer build catches a double delete here).
    auto life = c.lifeToken();
    other.addChild(std::unique_ptr<Node>(&c));
    EXPECT_EQ(c.parent(), &other);
    EXPECT_EQ(childNames(root), "a d");
    EXPECT_EQ(childNames(other), "x b c");
    EXPECT_FALSE(life.expired());
}

// root
//   a
//     a1
//       x   (deep, first in depth-first order)
//   b
//     x   (shallow)
//     y
//       x
struct NamedTree : ::testing::Test {
    Node root { "root" };
    Node& a = root.add<Node>("a");
    Node& a1 = a.add<Node>("a1");
    Node& deepX = a1.add<Node>("x");
    Node& b = root.add<Node>("b");
    Node& shallowX = b.add<Node>("x");
    Node& y = b.add<Node>("y");
    Node& yX = y.add<Node>("x");
};

TEST_F(NamedTree, FindIsBreadthFirst)
{
    // The x under b is two levels down and the one under a1 is three, so the shallow one wins
    // although a comes before b. A depth-first search would return deepX.
    EXPECT_EQ(root.find("x"), &shallowX);
    EXPECT_EQ(a.find("x"), &deepX);
    EXPECT_EQ(root.find("y"), &y);
    EXPECT_EQ(root.find("root"), nullptr) << "a node is not its own descendant";
    EXPECT_EQ(root.find("missing"), nullptr);
    EXPECT_EQ(root.child("x"), nullptr) << "child looks at direct children only";
    EXPECT_EQ(root.child("b"), &b);
}

TEST_F(NamedTree, FindPathFollowsDotChainsAtAnyDepth)
{
    // Each part is searched for at any depth below the node the previous part found. "a.x"
    // therefore skips over a1, while "a.y" fails because y exists only under b.
    struct Case {
        const char* path;
        Node* expected;
    } cases[] = {
        { "x", &shallowX },
        { "a.x", &deepX },
        { "a.a1.x", &deepX },
        { "b.x", &shallowX },
        { "y.x", &yX },
        { "b.y.x", &yX },
        { "a1", &a1 },
        { "a.y", nullptr },
        { "b.missing", nullptr },
        { "missing.x", nullptr },
    };
    for (auto& c : cases)
        EXPECT_EQ(root.findPath(c.path), c.expected) << c.path;
}

TEST_F(NamedTree, PathNamesTheChainBelowTheRootAndLeadsBack)
{
    EXPECT_EQ(deepX.path(), "a.a1.x");
    EXPECT_EQ(yX.path(), "b.y.x");
    EXPECT_EQ(root.path(), "");
    // Three nodes share the name x, so the full chain has to tell them apart. The root is left out
    // because its path is empty.
    for (Node* n : { &a, &a1, &deepX, &b, &shallowX, &y, &yX })
        EXPECT_EQ(root.findPath(n->path()), n) << n->path();
}

TEST(NodeBounds, CoverShownChildrenWithPositionAndScaleApplied)
{
    struct Case {
        const char* what;
        std::function<void(Node&)> build;
        const char* bounds;
    } cases[] = {
        { "no children", [](Node&) { }, "empty" },
        { "children united",
            [](Node& n) {
                n.addChild(box("p", 10, 10, 20, 20));
                n.addChild(box("q", 50, 0, 10, 40));
            },
            "10,0 50x40" },
        { "hidden child left out",
            [](Node& n) {
                n.addChild(box("p", 10, 10, 20, 20));
                n.addChild(box("q", 50, 0, 10, 40)).setVisible(false);
            },
            "10,10 20x20" },
        { "scaled about own origin, then moved",
            [](Node& n) {
                n.addChild(box("p", 10, 10, 20, 20));
                n.setScale(2);
                // The position is in the parent's coordinates and is not scaled: the edges 10 and
                // 30 become 20 and 60, then 120 and 160 across, 70 and 110 down.
                n.setPosition(100, 50);
            },
            "120,70 40x40" },
        { "per-axis scale",
            [](Node& n) {
                n.addChild(box("p", 0, 0, 20, 20));
                n.setScaleX(3);
                n.setScaleY(0.5);
            },
            "0,0 60x10" },
        { "negative scale mirrors about the origin",
            [](Node& n) {
                n.addChild(box("p", 10, 0, 20, 20));
                // The edges 10 and 30 turn into -10 and -30, so the left edge is now -30 and the
                // width stays positive.
                n.setScaleX(-1);
            },
            "-30,0 20x20" },
        { "nested scales multiply",
            [](Node& n) {
                auto& inner = n.add<Node>("inner");
                inner.addChild(box("p", 0, 0, 10, 10));
                inner.setScale(2);
                inner.setX(5);
                // The outer scale also applies to the inner node's offset: 0 to 10 becomes 5 to 25
                // inside n, then 15 to 75 outside it, which is 60 wide.
                n.setScale(3);
            },
            "15,0 60x60" },
        { "clip rect cuts the content",
            [](Node& n) {
                n.addChild(box("p", 0, 0, 100, 100));
                n.setClipRect(Rect { 10, 20, 30, 40 });
            },
            "10,20 30x40" },
        { "clip rect beside the content leaves nothing",
            [](Node& n) {
                n.addChild(box("p", 0, 0, 100, 100));
                n.setClipRect(Rect { 200, 0, 30, 40 });
            },
            "empty" },
        { "stroke reaches half its width past the path",
            [](Node& n) {
                // Half of the width 4 is added at the ends of the line as well as at its sides: x
                // runs from -2 to 42 and y from 8 to 12.
                n.add<Shape>(PictureBuilder().stroke(Path().moveTo(0, 10).lineTo(40, 10), Rgba {}, 4).build(), "line");
            },
            "-2,8 44x4" },
    };
    for (auto& c : cases) {
        Node n { "n" };
        c.build(n);
        EXPECT_EQ(formatRect(n.bounds()), c.bounds) << c.what;
    }
}

TEST(NodeBounds, WidthAndHeightAreOfTheScaledNode)
{
    Node n;
    n.addChild(box("p", 0, 0, 80, 30));
    n.setScaleX(0.5);
    n.setScaleY(2);
    // A large offset would show up at once if the size were measured from the parent's origin.
    n.setX(1000);
    EXPECT_DOUBLE_EQ(n.width(), 40);
    EXPECT_DOUBLE_EQ(n.height(), 60);
}

TEST(NodeTint, ReadsBackTheColourLastSet)
{
    // tint() gives 0 both for black and for no tint, so hasTint() is what tells them apart. Only
    // the low 24 bits are kept: 0xFF00FF00 reads back as 0x00FF00.
    struct Case {
        const char* what;
        std::function<void(Node&)> apply;
        Rgb tint;
        bool hasTint;
    } cases[] = {
        { "never set", [](Node&) { }, 0, false },
        { "a colour", [](Node& n) { n.setTint(0xFF8000); }, 0xFF8000, true },
        { "black is a real tint", [](Node& n) { n.setTint(0); }, 0, true },
        { "the last one set", [](Node& n) { n.setTint(0x123456), n.setTint(0xABCDEF); }, 0xABCDEF, true },
        { "bits above 24 dropped", [](Node& n) { n.setTint(0xFF00FF00); }, 0x00FF00, true },
        { "cleared", [](Node& n) { n.setTint(0x123456), n.clearTint(); }, 0, false },
    };
    for (auto& c : cases) {
        Node n;
        c.apply(n);
        EXPECT_EQ(n.tint(), c.tint) << c.what;
        EXPECT_EQ(n.hasTint(), c.hasTint) << c.what;
    }
}

}
}
