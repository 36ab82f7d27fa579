#include "generate.hpp"

#include "catalogue.hpp"
#include "check.hpp"
#include "outfit.hpp"
#include "parts.hpp"
#include "svgfile.hpp"

#include <cmath>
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

// The layers a group's thumbnails picture, painted back to front: the parts behind the body,
// the main layer (with the skin's fingers), then what lies over it.
std::vector<L> thumbLayers(cat::GroupId group)
{
    const cat::GroupInfo& g = cat::group(group);
    std::vector<L> back, main, front;
    for (L l : g.drives) {
        std::string_view id = cat::layer(l).id;
        if (l == g.thumbnailLayer || group == cat::GroupId::Pele)
            main.push_back(l);
        else if (id.back() == 't')
            back.push_back(l);
        else
            front.push_back(l);
    }
    back.insert(back.end(), main.begin(), main.end());
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

Drawn draw(const Pose& p, L layer, int v, bool nothing)
{
    Canvas c;
    if (!nothing)
        drawLayer(p, layer, v, c);
    return { c.resolve(), c.colours };
}

// The model in its signature outfit, every layer in the model's stacking order, cropped around
// the figure with a small margin and never narrower than half its height.
std::string modelPicture(const cat::ModelInfo& model, const Pose& p, const std::map<L, std::vector<Drawn>>& drawn)
{
    std::vector<Drawn> layers;
    Box box;
    for (L l : model.stacking) {
        if (l == L::cenario)
            continue;
        int v = outfitVariant(p, cat::layer(l).tappedGroup);
        const Drawn& d = drawn.at(l).at(static_cast<size_t>(v - 1));
        if (d.empty())
            continue;
        layers.push_back(d);
        box.add(d.r.box);
    }
    box.grow(12);
    double w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (w < h / 2) {
        box.x0 -= (h / 2 - w) / 2;
        box.x1 = box.x0 + h / 2;
    }
    Box view { std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1) };
    return pictureFile(layers, view);
}

} // namespace

std::vector<std::string> generate(const fs::path& out)
{
    for (const cat::ModelInfo& model : cat::models()) {
        const Pose& p = pose(model.model);
        std::map<L, std::vector<Drawn>> drawn;
        for (L l : figureLayers()) {
            const ArtGroup& g = artOf(l);
            auto& frames = drawn[l];
            for (int v = 1; v <= g.variants; ++v)
                frames.push_back(draw(p, l, v, g.optional && v == 1));
            writeFile(out / itemFileName(model.model, l), itemFile(frames));
        }
        for (const ArtGroup& g : artGroups()) {
            if (g.group == cat::GroupId::Cenario)
                continue;
            std::vector<ThumbFrame> frames(static_cast<size_t>(g.variants));
            for (int v = 1; v <= g.variants; ++v)
                for (L layer : thumbLayers(g.group))
                    if (!drawn[layer][static_cast<size_t>(v - 1)].empty())
                        frames[static_cast<size_t>(v - 1)].layers.push_back(drawn[layer][static_cast<size_t>(v - 1)]);
            writeFile(out / thumbFileName(model.model, g.group), thumbFile(frames));
        }
        writeFile(out / pictureFileName(model.model), modelPicture(model, p, drawn));
    }

    const ArtGroup& bg = art(cat::GroupId::Cenario);
    std::vector<std::string> pictures;
    std::vector<ThumbFrame> thumbs;
    for (int v = 1; v <= bg.variants; ++v) {
        pictures.push_back(v == 1 ? std::string() : backgroundFrame(v));
        ThumbFrame t;
        t.raw = pictures.back();
        if (!t.raw.empty()) {
            t.rawBox.add(Pt { 0, 0 });
            t.rawBox.add(Pt { 640, 960 });
        }
        thumbs.push_back(t);
    }
    // Any model names the one shared background.
    cat::ModelId anyModel = cat::models().front().model;
    writeFile(out / itemFileName(anyModel, L::cenario), backgroundFile(pictures));
    writeFile(out / thumbFileName(anyModel, cat::GroupId::Cenario), thumbFile(thumbs));

    std::vector<std::string> faults = checkFolder(out);
    // The folder agrees with itself; it must also hold the variant counts the app was built for.
    for (const cat::ModelInfo& model : cat::models())
        for (const ArtGroup& g : artGroups()) {
            std::string rel = thumbFileName(model.model, g.group);
            std::vector<std::string> ignored;
            int n = checkThumbFile(out / rel, rel, ignored);
            if (n >= 0 && n != g.variants)
                faults.push_back(rel + ": " + std::to_string(n) + " frames, the catalogue offers " + std::to_string(g.variants));
        }
    return faults;
}

} // namespace itemgen
