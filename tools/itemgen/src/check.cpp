/*
 * Checks asset files by streaming their XML through GLib's markup parser and then judging the
 * frames it collected. onStart and onEnd fill a Reader with one file's ids and frames and report
 * faults that depend on the place in the tree. After the parse, itemFrameCount or rootFrameCount
 * checks the frame names and counts. Faults go to a list that may already hold those of other
 * files, so a file's check notes the list's size before parsing and returns a count only if it has
 * not grown. checkFolder then compares these counts between files.
 */
#include "check.hpp"

#include "catalogue.hpp"
#include "platform/AssetLimits.h"

#include <glib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace itemgen {

namespace {

constexpr std::array<const char*, 6> kSubLayers { "mcCor1", "mcCor2", "mcCor3", "mcLinha1", "mcLinha2", "mcLinha3" };

enum class Kind { Item, Thumb, Picture };

// State of one pass over one file, handed to the GLib callbacks as their user data. It keeps the
// fault list by reference, so the list must outlive it. Nothing resets the ids, frames or depth,
// so every file needs a fresh Reader.
struct Reader {
    Kind kind;
    std::string label;
    std::vector<std::string>& faults;
    // Number of elements open at the moment. onStart uses the value from before its own element is
    // added, so the root is at 0, a sub-layer at 1 and an item's frame at 2.
    int depth { 0 };
    bool sawRoot { false };
    std::set<std::string> ids;
    // Item files: frames per sub-layer, in file order. Thumbnails: frames under the root.
    std::map<std::string, std::vector<std::string>> frames;
    std::vector<std::string> rootFrames;
    std::string current; // the sub-layer being read, empty outside one

    Reader(Kind k, std::string l, std::vector<std::string>& f)
        : kind(k)
        , label(std::move(l))
        , faults(f)
    {
    }

    void fault(const std::string& what) { faults.push_back(label + ": " + what); }
};

std::string attr(const gchar** names, const gchar** values, const char* key)
{
    for (int i = 0; names[i]; ++i)
        if (std::strcmp(names[i], key) == 0)
            return values[i];
    return {};
}

bool hidden(const gchar** names, const gchar** values)
{
    if (attr(names, values, "display") == "none")
        return true;
    // Spaces are dropped before the search, so "display : none" inside a style is found as well.
    std::string style;
    for (char ch : attr(names, values, "style"))
        if (ch != ' ')
            style += ch;
    return style.find("display:none") != std::string::npos;
}

bool isSubLayer(const std::string& id)
{
    for (const char* s : kSubLayers)
        if (id == s)
            return true;
    return false;
}

bool isViewBox(const std::string& text)
{
    std::istringstream in(text);
    double x, y, w, h;
    std::string rest;
    // Reading into rest has to fail: a fifth value after the four numbers, as in "0 0 10 10 5",
    // makes the text invalid.
    return bool(in >> x >> y >> w >> h) && !(in >> rest) && w > 0 && h > 0;
}

void onStart(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
    gpointer data, GError**)
{
    auto& r = *static_cast<Reader*>(data);
    std::string el = element;
    std::string id = attr(names, values, "id");
    // insert reports false for an id already seen on whatever element, so ids must be unique in
    // the whole file and not just among frames. Elements without an id are passed over.
    if (!id.empty() && !r.ids.insert(id).second)
        r.fault("the id \"" + id + "\" is used twice");
    // Count the element before any of the returns below, because onEnd takes one off for every
    // element, whether it was of interest or not.
    int depth = r.depth++;
    if (depth == 0) {
        r.sawRoot = true;
        if (el != "svg") {
            r.fault("the root element is <" + el + ">, not <svg>");
            return;
        }
        std::string vb = attr(names, values, "viewBox");
        std::string norm;
        // Commas become spaces, so "0,0,640,960" passes. For items and thumbnails the result is
        // compared as text, not as numbers, so "0 0 640.0 960" is a fault.
        for (char ch : vb)
            norm += ch == ',' ? ' ' : ch;
        if (r.kind == Kind::Picture) {
            if (!isViewBox(norm))
                r.fault("the viewBox \"" + vb + "\" is not four numbers with a positive width and height");
            return;
        }
        std::string want = r.kind == Kind::Item ? "0 0 640 960" : "0 0 64 64";
        if (norm != want)
            r.fault("the viewBox is \"" + vb + "\", not \"" + want + "\"");
        return;
    }
    // From here on only groups matter. Other elements still count towards the depth but can be
    // neither sub-layers nor frames.
    if (el != "g")
        return;
    if (depth == 1) {
        if (r.kind != Kind::Item) {
            // The id is recorded even when it is wrong or empty, so that countFrames can quote it
            // with its position.
            r.rootFrames.push_back(id);
            if (hidden(names, values))
                r.fault("the frame \"" + id + "\" is hidden (display:none)");
            return;
        }
        if (!isSubLayer(id)) {
            r.fault("the top-level group \"" + id + "\" is not one of the six sub-layers");
            return;
        }
        r.current = id;
        r.frames[id]; // present, even with no frames
        if (!attr(names, values, "transform").empty())
            r.fault("the sub-layer " + id + " carries a transform");
        if (hidden(names, values))
            r.fault("the sub-layer " + id + " is hidden (display:none)");
        return;
    }
    // current is set only inside a known sub-layer, so groups within a stray top-level group are
    // not taken for frames. Groups nested deeper than this belong to the drawing and are not
    // examined, apart from their ids.
    if (depth == 2 && !r.current.empty()) {
        r.frames[r.current].push_back(id);
        if (hidden(names, values))
            r.fault("the frame \"" + id + "\" is hidden (display:none)");
    }
}

void onEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**)
{
    auto& r = *static_cast<Reader*>(data);
    // A depth of 1 after the decrement means a child of the root has just closed. Closing a frame
    // goes from 3 to 2 and keeps the sub-layer current for the next frame.
    if (--r.depth == 1)
        r.current.clear();
}

// Frame ids must run prefix-1 ... prefix-N in order; returns N or -1.
int countFrames(Reader& r, const std::string& where, const std::string& prefix, const std::vector<std::string>& ids)
{
    // Stops at the first mismatch, since one missing frame shifts all later numbers: the ids x-1,
    // x-3, x-4 give a single fault, at frame 2. An empty list returns 0, which the callers judge.
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string want = prefix + "-" + std::to_string(i + 1);
        if (ids[i] != want) {
            r.fault(where + ": frame " + std::to_string(i + 1) + " is \"" + ids[i] + "\", expected \"" + want + "\"");
            return -1;
        }
    }
    return static_cast<int>(ids.size());
}

// The frame count, or -1 after a fault when it passes what the app's loader takes.
int withinFrameLimit(Reader& r, const std::string& where, int frames)
{
    if (frames <= orv::platform::kMaxAssetFrames)
        return frames;
    r.fault(where + ": " + std::to_string(frames) + " frames, more than the " + std::to_string(orv::platform::kMaxAssetFrames) + " an asset may hold");
    return -1;
}

// Faults added by the callbacks stay in the list even if the parse fails later. True means only
// that the XML is well formed, so callers must still look for new faults.
bool parseText(std::string_view text, Reader& r)
{
    GMarkupParser parser {};
    parser.start_element = onStart;
    parser.end_element = onEnd;
    GMarkupParseContext* ctx = g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &r, nullptr);
    GError* err = nullptr;
    // The first call accepts text that stops with elements still open, as more could follow;
    // end_parse is what reports it. It is skipped once the first call has failed, so err is not
    // set a second time.
    bool ok = g_markup_parse_context_parse(ctx, text.data(), static_cast<gssize>(text.size()), &err)
        && g_markup_parse_context_end_parse(ctx, &err);
    if (!ok) {
        r.fault(std::string("not well-formed XML: ") + (err ? err->message : "unknown error"));
        g_clear_error(&err);
    }
    g_markup_parse_context_free(ctx);
    if (ok && !r.sawRoot)
        r.fault("no root element");
    return ok;
}

bool parse(const std::filesystem::path& file, Reader& r)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        r.fault(std::filesystem::exists(file, error) ? "not a regular file" : "missing file");
        return false;
    }
    // Tested before reading, so that an oversized file is not loaded into memory. The shift by 20
    // turns bytes into units of 1,048,576 for the message.
    if (std::filesystem::file_size(file, error) > orv::platform::kMaxAssetFileBytes) {
        r.fault("larger than " + std::to_string(orv::platform::kMaxAssetFileBytes >> 20) + " MB");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.fault("cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseText(ss.str(), r);
}

} // namespace

namespace {

// The first sub-layer with valid frame names sets the count and the others are held against it:
// with 8 frames in mcCor1 and 7 in mcCor2, the fault names mcCor2. A sub-layer that is missing,
// misnumbered or too long has its own fault by then and takes no part in the comparison.
int itemFrameCount(Reader& r, size_t before)
{
    int n = -1;
    std::string first;
    for (const char* s : kSubLayers) {
        auto it = r.frames.find(s);
        if (it == r.frames.end()) {
            r.fault(std::string("missing sub-layer ") + s);
            continue;
        }
        int k = countFrames(r, s, s, it->second);
        if (k > orv::platform::kMaxAssetFrames)
            k = withinFrameLimit(r, s, k);
        if (k < 0)
            continue;
        if (n < 0) {
            n = k;
            first = s;
        } else if (k != n) {
            r.fault(std::string(s) + " holds " + std::to_string(k) + " frames, " + first + " holds " + std::to_string(n));
        }
    }
    if (n == 0)
        r.fault("the sub-layers hold no frames");
    // before dates from ahead of the parse, so a fault raised in the callbacks, such as a wrong
    // viewBox, also gives -1 even when all six counts agree.
    return r.faults.size() == before ? n : -1;
}

} // namespace

int checkItemFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults)
{
    size_t before = faults.size();
    Reader r { Kind::Item, label, faults };
    if (!parse(file, r))
        return -1;
    return itemFrameCount(r, before);
}

int checkItemText(std::string_view text, const std::string& label, std::vector<std::string>& faults)
{
    size_t before = faults.size();
    Reader r { Kind::Item, label, faults };
    if (!parseText(text, r))
        return -1;
    return itemFrameCount(r, before);
}

namespace {

// The frames frame-1 ... frame-N directly under the root of a thumbnail or picture file.
int rootFrameCount(Reader& r, size_t before)
{
    Kind kind = r.kind;
    int n = countFrames(r, kind == Kind::Thumb ? "thumbnails" : "picture", "frame", r.rootFrames);
    if (n > orv::platform::kMaxAssetFrames)
        n = withinFrameLimit(r, "thumbnails", n);
    // A count of -1 has been reported by countFrames or withinFrameLimit, so only 0 and, for a
    // picture, more than one frame still need a fault.
    if (n == 0)
        r.fault("no frame groups frame-1 ... frame-N");
    else if (kind == Kind::Picture && n > 1)
        r.fault("holds " + std::to_string(n) + " frames, a model picture holds exactly frame-1");
    return r.faults.size() == before ? n : -1;
}

int rootFrameCount(Kind kind, const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults)
{
    size_t before = faults.size();
    Reader r { kind, label, faults };
    if (!parse(file, r))
        return -1;
    return rootFrameCount(r, before);
}

} // namespace

int checkThumbFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults)
{
    return rootFrameCount(Kind::Thumb, file, label, faults);
}

int checkThumbText(std::string_view text, const std::string& label, std::vector<std::string>& faults)
{
    size_t before = faults.size();
    Reader r { Kind::Thumb, label, faults };
    if (!parseText(text, r))
        return -1;
    return rootFrameCount(r, before);
}

int checkPictureFile(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& faults)
{
    return rootFrameCount(Kind::Picture, file, label, faults);
}

std::vector<std::string> checkFolder(const std::filesystem::path& dir)
{
    std::vector<std::string> faults;
    auto item = [&](const std::string& rel) { return checkItemFile(dir / rel, rel, faults); };
    auto thumb = [&](const std::string& rel) { return checkThumbFile(dir / rel, rel, faults); };
    auto agree = [&](const std::string& a, int na, const std::string& b, int nb, const char* why) {
        // A count of -1 means the file already has a fault of its own; comparing it would report
        // the same trouble twice.
        if (na >= 0 && nb >= 0 && na != nb)
            faults.push_back(a + ": " + std::to_string(na) + " frames, but " + b + " has " + std::to_string(nb) + " (" + why + ")");
    };

    // The background is one file for every model.
    cat::ModelId anyModel = cat::models().front().model;
    std::string bgFile = itemFileName(anyModel, cat::LayerId::cenario);
    std::string bgThumbs = thumbFileName(anyModel, cat::GroupId::Cenario);
    agree(bgFile, item(bgFile), bgThumbs, thumb(bgThumbs), "one frame per thumbnail");

    for (const cat::ModelInfo& model : cat::models()) {
        std::map<cat::GroupId, int> thumbFrames;
        std::map<cat::LayerId, int> layerFrames;
        // Thumbnails are read first because the layer loop below looks up their counts. Both-sides
        // groups are left out, as their two sides are checked as groups of their own, and the
        // background is done above.
        for (const cat::GroupInfo& g : cat::groups())
            if (!g.bothSides && g.group != cat::GroupId::Cenario)
                thumbFrames[g.group] = thumb(thumbFileName(model.model, g.group));
        for (cat::LayerId l : figureLayers()) {
            std::string rel = itemFileName(model.model, l);
            int n = item(rel);
            layerFrames[l] = n;
            cat::GroupId owner = cat::layer(l).tappedGroup;
            agree(rel, n, thumbFileName(model.model, owner), thumbFrames[owner], "one frame per thumbnail of its group");
        }
        // The count is not needed here, since a picture is not compared with other files; its
        // faults reach the list all the same.
        checkPictureFile(dir / pictureFileName(model.model), pictureFileName(model.model), faults);
        for (SidePair pair : sidePairs()) {
            // One layer per side is enough, as every layer has been compared with its own group's
            // thumbnails above. This finds sides that are consistent in themselves but differ from
            // each other, such as 6 frames on the right and 5 on the left.
            cat::LayerId right = cat::group(pair.right).thumbnailLayer, left = cat::group(pair.left).thumbnailLayer;
            agree(itemFileName(model.model, left), layerFrames[left], itemFileName(model.model, right), layerFrames[right],
                "both sides number their variants alike");
        }
    }
    return faults;
}

} // namespace itemgen
