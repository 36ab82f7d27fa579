#include "generate.hpp"

#include "catalogue.hpp"
#include "check.hpp"
#include "catalogue/Wardrobe.h"
#include "parts.hpp"
#include "svgfile.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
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

// How a group's thumbnails frame their piece where the piece as it is worn would read poorly at
// 30 x 30: paired features of the face show one side, the face shape half the face from the eyes
// down, a belt or a circlet its middle, the bare skin one side of the upper body and an arm,
// gloves the fist they are worn on, and long things lie along the diagonal.
struct ThumbView {
    Box crop;
    bool turn { false };
    std::optional<Side> fist; // painted under the piece
    bool plain() const { return !crop.valid() && !turn && !fist; }
};

ThumbView thumbView(const Pose& p, cat::GroupId g)
{
    using G = cat::GroupId;
    constexpr double kFar = 1e4;
    ThumbView t;
    // Body pieces are cut where the fitted body stands, head pieces about the head's own middle.
    Affine fit = bodyFit(p);
    double headX = head(p).joint.x;
    switch (g) {
    case G::Olhos:
    case G::Sobrancelhas:
    case G::Orelhas:
        t.crop = { -kFar, -kFar, headX, kFar };
        break;
    case G::Cintura:
        t.crop = { fit(Pt { p.cx - 46, 0 }).x, -kFar, fit(Pt { p.cx + 46, 0 }).x, kFar };
        break;
    case G::Testa:
        t.crop = { headX - head(p).u(30), -kFar, headX + head(p).u(30), kFar };
        break;
    case G::Maod:
        t.fist = Side::Right;
        break;
    case G::Maoe:
        t.fist = Side::Left;
        break;
    case G::Pele:
        // One side and the middle of the chest, where the marks that tell the skins apart lie.
        t.crop = { -kFar, fit(Pt { 0, p.neck.y - 34 }).y, fit(Pt { p.cx + 14, 0 }).x, fit(Pt { 0, std::max(p.right.wrist.y, p.left.wrist.y) + 12 }).y };
        break;
    case G::Rosto:
        // The face's shapes differ in the cheek, jaw and chin: half the face from the eyes down
        // (the side that carries the scar) shows them nearly twice as large.
        t.crop = { headX - head(p).u(6), head(p).at(0, -62).y, kFar, kFar };
        break;
    case G::Itemd:
    case G::Iteme:
    case G::Costas:
        t.turn = true;
        break;
    default:
        break;
    }
    return t;
}

// The fitting scale of a box in the thumbnail's 58-unit span.
double fitScale(const Box& b) { return std::min(58 / std::max(b.x1 - b.x0, 1.0), 58 / std::max(b.y1 - b.y0, 1.0)); }

// Turns the pieces by the multiple of 15 degrees that shows them largest; a turn must gain a
// sixth in size over the piece as worn.
void turnToFit(std::vector<Canvas>& pieces)
{
    auto extent = [&](const std::vector<Canvas>& cs) {
        Box b;
        for (const Canvas& c : cs)
            b.add(c.bounds());
        return b;
    };
    double best = fitScale(extent(pieces)) * 7.0 / 6.0;
    double bestTurn = 0;
    for (int deg = -75; deg <= 90; deg += 15) {
        if (deg == 0)
            continue;
        std::vector<Canvas> turned = pieces;
        for (Canvas& c : turned)
            c.transform(Affine::rotate(deg));
        double s = fitScale(extent(turned));
        if (s > best) {
            best = s;
            bestTurn = deg;
        }
    }
    if (bestTurn != 0)
        for (Canvas& c : pieces)
            c.transform(Affine::rotate(bestTurn));
}

// A thumbnail frame drawn afresh for its view.
ThumbFrame framedThumb(const Pose& p, const std::vector<L>& layers, int v, bool nothing, const ThumbView& view)
{
    ThumbFrame t;
    if (nothing)
        return t;
    std::vector<Canvas> pieces;
    if (view.fist) {
        pieces.emplace_back();
        parts::bareFist(p, *view.fist, pieces.back());
        pieces.back().transform(bodyFit(p));
    }
    for (L l : layers) {
        Canvas c;
        drawLayer(p, l, v, c);
        pieces.push_back(view.crop.valid() ? c.cropped(view.crop) : c);
    }
    if (view.turn)
        turnToFit(pieces);
    for (const Canvas& c : pieces) {
        Drawn d { c.resolve(), c.colours };
        if (!d.empty())
            t.layers.push_back(d);
    }
    return t;
}

// The model as a fresh figure wears it (frame 1 of every layer, the outfit of its class), every
// layer in the model's stacking order, cropped around the figure with a small margin and never
// narrower than half its height.
std::string modelPicture(const cat::ModelInfo& model, const std::map<L, std::vector<Drawn>>& drawn)
{
    std::vector<Drawn> layers;
    Box box;
    for (L l : model.stacking) {
        if (l == L::cenario)
            continue;
        const Drawn& d = drawn.at(l).front();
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

bool thumbsShareOneScale(cat::GroupId group)
{
    using G = cat::GroupId;
    return group == G::Rosto || group == G::Nariz;
}

std::vector<std::string> generate(const fs::path& out)
{
    for (const cat::ModelInfo& model : cat::models()) {
        const Pose& p = pose(model.model);
        std::map<L, std::vector<Drawn>> drawn;
        for (L l : figureLayers()) {
            const ArtGroup& g = artOf(l);
            auto& frames = drawn[l];
            for (int v = 1; v <= g.variants; ++v) {
                int design = cat::designOfFrame(model.model, g.group, v, g.variants);
                frames.push_back(draw(p, l, design, g.optional && design == 1));
            }
            writeFile(out / itemFileName(model.model, l), itemFile(frames));
        }
        for (const ArtGroup& g : artGroups()) {
            if (g.group == cat::GroupId::Cenario)
                continue;
            std::vector<ThumbFrame> frames(static_cast<size_t>(g.variants));
            std::vector<L> layers = thumbLayers(g.group);
            ThumbView view = thumbView(p, g.group);
            for (int v = 1; v <= g.variants; ++v) {
                ThumbFrame& t = frames[static_cast<size_t>(v - 1)];
                if (!view.plain()) {
                    int design = cat::designOfFrame(model.model, g.group, v, g.variants);
                    t = framedThumb(p, layers, design, g.optional && design == 1, view);
                    continue;
                }
                for (L layer : layers)
                    if (!drawn[layer][static_cast<size_t>(v - 1)].empty())
                        t.layers.push_back(drawn[layer][static_cast<size_t>(v - 1)]);
            }
            if (thumbsShareOneScale(g.group)) {
                double common = 0;
                for (const ThumbFrame& t : frames)
                    if (double s = thumbFitScale(t); s > 0)
                        common = common > 0 ? std::min(common, s) : s;
                for (ThumbFrame& t : frames)
                    t.scale = common;
            }
            writeFile(out / thumbFileName(model.model, g.group), thumbFile(frames));
        }
        writeFile(out / pictureFileName(model.model), modelPicture(model, drawn));
    }

    const ArtGroup& bg = art(cat::GroupId::Cenario);
    std::vector<std::string> pictures;
    std::vector<ThumbFrame> thumbs;
    for (int v = 1; v <= bg.variants; ++v) {
        pictures.push_back(v == 1 ? std::string() : backgroundFrame(v));
        ThumbFrame t;
        if (v > 1) {
            t.rawBox = backgroundThumbView(v);
            t.raw = backgroundFrame(v, t.rawBox);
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
