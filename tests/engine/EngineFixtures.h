#pragma once

#include "engine/Backend.h"
#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/VectorPicture.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

namespace orv::engine::testing {

// Installs a backend for the life of a test and puts the previous one back afterwards,
// so no fake outlives the test that made it.
class ScopedBackend {
public:
    explicit ScopedBackend(Backend b)
        : m_saved(backend())
    {
        installBackend(b);
    }
    ~ScopedBackend() { installBackend(m_saved); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Backend m_saved;
};

// Stands in for the rasteriser's alpha test: each registered picture says which of its
// points carry ink. Pictures never registered are transparent everywhere, which makes a
// forgotten registration fail loudly instead of passing on the bounding box.
class FakeCoverage final : public CoverageTester {
public:
    using Ink = std::function<bool(Point)>;
    void paint(const Picture& picture, Ink ink) { m_ink[picture.id()] = std::move(ink); }
    bool covers(const Picture& picture, Point local) override
    {
        ++m_queries;
        auto it = m_ink.find(picture.id());
        return it != m_ink.end() && it->second(local);
    }
    int queries() const { return m_queries; }

private:
    std::unordered_map<std::uint64_t, Ink> m_ink;
    int m_queries { 0 };
};

inline std::shared_ptr<const VectorPicture> rectPicture(double w, double h)
{
    return PictureBuilder().fillRect(0, 0, w, h, Rgba { 255, 255, 255, 255 }).build();
}

// A solid rectangle w x h whose top left corner sits at (x, y) of its parent.
inline std::unique_ptr<Shape> box(std::string name, double x, double y, double w, double h)
{
    auto s = std::make_unique<Shape>(rectPicture(w, h), std::move(name));
    s->setPosition(x, y);
    return s;
}

inline std::string formatNumber(double v)
{
    std::ostringstream out;
    out << (std::abs(v) < 1e-9 ? 0.0 : v);
    return out.str();
}

inline std::string formatRect(const Rect& r)
{
    if (r.isEmpty())
        return "empty";
    return formatNumber(r.x) + "," + formatNumber(r.y) + " " + formatNumber(r.width) + "x" + formatNumber(r.height);
}

namespace detail {
inline void dumpInto(std::ostringstream& out, const Node& n, int depth)
{
    out << std::string(std::size_t(depth) * 2, ' ') << (n.name().empty() ? "?" : n.name()) << " [" << formatRect(n.bounds()) << "]";
    if (auto* clip = dynamic_cast<const Clip*>(&n))
        out << " frame=" << clip->currentFrame();
    if (n.hasTint()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", unsigned(n.tint()));
        out << " tint=#" << hex;
    }
    out << "\n";
    for (auto& c : n.children()) {
        if (n.showsChild(*c))
            dumpInto(out, *c, depth + 1);
    }
}
}

// The shown part of a subtree, one node a line: name, bounds in the parent's coordinates,
// the frame of clips and any tint; children indented below their parent.
inline std::string dumpTree(const Node& root)
{
    std::ostringstream out;
    detail::dumpInto(out, root, 0);
    return out.str();
}

// The names of the direct children, bottom to top.
inline std::string childNames(const Node& n)
{
    std::string out;
    for (auto& c : n.children())
        out += (out.empty() ? "" : " ") + c->name();
    return out;
}

}
