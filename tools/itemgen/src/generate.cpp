#include "generate.hpp"

#include "catalogue.hpp"
#include "check.hpp"
#include "parts.hpp"
#include "svgfile.hpp"

#include <fstream>
#include <map>
#include <stdexcept>

namespace itemgen {

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// The layers a group's thumbnails picture, painted back to front.
std::vector<std::string_view> thumbLayers(std::string_view group)
{
    std::vector<std::string_view> back, main, front;
    for (const LayerInfo& l : figureLayers()) {
        if (l.group != group)
            continue;
        if (l.id == group)
            main.push_back(l.id);
        else if (l.id.back() == 't')
            back.push_back(l.id);
        else if (group == "pele")
            main.push_back(l.id);
        else
            front.push_back(l.id);
    }
    back.insert(back.end(), main.begin(), main.end());
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

Drawn draw(const Pose& p, std::string_view layer, int v, bool nothing)
{
    Canvas c;
    if (!nothing)
        drawLayer(p, layer, v, c);
    return { c.resolve(), c.colours };
}

} // namespace

std::vector<std::string> generate(const fs::path& out)
{
    for (std::string_view model : modelIds()) {
        const Pose& p = pose(model);
        std::map<std::string_view, std::vector<Drawn>> drawn;
        for (const LayerInfo& l : figureLayers()) {
            const GroupInfo* g = findGroup(l.group);
            auto& frames = drawn[l.id];
            for (int v = 1; v <= g->variants; ++v)
                frames.push_back(draw(p, l.id, v, g->optional && v == 1));
            writeFile(out / std::string(model) / (std::string(l.id) + ".svg"), itemFile(frames));
        }
        for (const GroupInfo& g : groups()) {
            if (g.id == kBackground)
                continue;
            std::vector<ThumbFrame> frames(static_cast<size_t>(g.variants));
            for (int v = 1; v <= g.variants; ++v)
                for (std::string_view layer : thumbLayers(g.id))
                    if (!drawn[layer][static_cast<size_t>(v - 1)].empty())
                        frames[static_cast<size_t>(v - 1)].layers.push_back(drawn[layer][static_cast<size_t>(v - 1)]);
            writeFile(out / std::string(model) / (std::string(g.id) + "_T.svg"), thumbFile(frames));
        }
    }

    const GroupInfo* bg = findGroup(kBackground);
    std::vector<std::string> pictures;
    std::vector<ThumbFrame> thumbs;
    for (int v = 1; v <= bg->variants; ++v) {
        pictures.push_back(v == 1 ? std::string() : backgroundFrame(v));
        ThumbFrame t;
        t.raw = pictures.back();
        if (!t.raw.empty()) {
            t.rawBox.add(Pt { 0, 0 });
            t.rawBox.add(Pt { 640, 960 });
        }
        thumbs.push_back(t);
    }
    writeFile(out / (std::string(kBackground) + ".svg"), backgroundFile(pictures));
    writeFile(out / (std::string(kBackground) + "_T.svg"), thumbFile(thumbs));

    std::vector<std::string> faults = checkFolder(out);
    // The folder agrees with itself; it must also hold the variant counts the app was built for.
    for (std::string_view model : modelIds())
        for (const GroupInfo& g : groups()) {
            std::string rel = g.id == kBackground ? std::string(g.id) + "_T.svg" : std::string(model) + "/" + std::string(g.id) + "_T.svg";
            std::vector<std::string> ignored;
            int n = checkThumbFile(out / rel, rel, ignored);
            if (n >= 0 && n != g.variants)
                faults.push_back(rel + ": " + std::to_string(n) + " frames, the catalogue offers " + std::to_string(g.variants));
        }
    return faults;
}

} // namespace itemgen
