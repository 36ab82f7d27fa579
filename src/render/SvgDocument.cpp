#include "render/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace orv::render {

namespace {

// A file larger than this is no asset; reading it whole would only waste memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;

std::string_view localName(std::string_view element)
{
    // Elements of a file that spells the SVG namespace with a prefix ("svg:g").
    if (element.starts_with("svg:"))
        element.remove_prefix(4);
    return element;
}

const char* idOf(const gchar** names, const gchar** values)
{
    for (int i = 0; names[i]; ++i) {
        if (std::string_view(names[i]) == "id")
            return values[i];
    }
    return nullptr;
}

// The number after "<group>-", or 0 when the id is not a frame id of that group.
int frameNumber(std::string_view id, std::string_view group)
{
    if (id.size() <= group.size() + 1 || !id.starts_with(group) || id[group.size()] != '-')
        return 0;
    std::string_view digits = id.substr(group.size() + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1)
        return 0;
    return n;
}

struct Scan {
    int depth { 0 };
    bool rootIsSvg { false };
    std::vector<SvgDocument::Group> groups;
    // Whether the element open at depth 1 is a group that was recorded.
    bool inGroup { false };
};

void startElement(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values, gpointer data, GError**)
{
    auto& scan = *static_cast<Scan*>(data);
    std::string_view name = localName(element);
    if (scan.depth == 0) {
        scan.rootIsSvg = name == "svg";
    } else if (scan.depth == 1) {
        scan.inGroup = false;
        const char* id = idOf(names, values);
        if (name == "g" && id && *id) {
            scan.groups.push_back({ id, {}, {} });
            scan.inGroup = true;
        }
    } else if (scan.depth == 2 && scan.inGroup && name == "g") {
        if (const char* id = idOf(names, values)) {
            auto& group = scan.groups.back();
            if (int n = frameNumber(id, group.id))
                group.frames.push_back({ id, n });
        }
    }
    ++scan.depth;
}

void endElement(GMarkupParseContext*, const gchar*, gpointer data, GError**) { --static_cast<Scan*>(data)->depth; }

engine::Rect inkBoundsOf(RsvgHandle* handle, const std::string& id, const RsvgRectangle& viewport)
{
    RsvgRectangle ink {}, logical {};
    GError* error = nullptr;
    std::string ref = "#" + id;
    if (!rsvg_handle_get_geometry_for_layer(handle, ref.c_str(), &viewport, &ink, &logical, &error)) {
        g_clear_error(&error);
        return {};
    }
    return { ink.x, ink.y, ink.width, ink.height };
}

}

std::shared_ptr<const SvgDocument> SvgDocument::fromFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    auto length = in.tellg();
    if (length < 0 || std::size_t(length) > kMaxFileBytes) {
        error = "cannot read " + path + (length < 0 ? "" : " (larger than 64 MB)");
        return nullptr;
    }
    in.seekg(0);
    std::string bytes(std::size_t(length), '\0');
    if (!in.read(bytes.data(), length)) {
        error = "cannot read " + path;
        return nullptr;
    }
    auto doc = fromData(bytes, error);
    if (!doc)
        error = path + ": " + error;
    return doc;
}

std::shared_ptr<const SvgDocument> SvgDocument::fromData(std::string_view data, std::string& error)
{
    GError* gerror = nullptr;
    // Made from memory without a base address, librsvg resolves no outside references:
    // an asset cannot pull other files into what it draws.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), gsize(data.size()), &gerror);
    if (!handle) {
        error = std::string("not a valid SVG: ") + (gerror ? gerror->message : "unknown error");
        g_clear_error(&gerror);
        return nullptr;
    }
    std::shared_ptr<SvgDocument> doc(new SvgDocument);
    doc->m_handle = handle;

    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width {}, height {};
    RsvgRectangle viewBox {};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        doc->m_size = { viewBox.width, viewBox.height };
    } else {
        double w = 0, h = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
            error = "the SVG has neither a view box nor a size";
            return nullptr;
        }
        doc->m_size = { w, h };
    }

    Scan scan;
    GMarkupParser parser {};
    parser.start_element = startElement;
    parser.end_element = endElement;
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &scan, nullptr);
    bool parsed = g_markup_parse_context_parse(context, data.data(), gssize(data.size()), &gerror)
        && g_markup_parse_context_end_parse(context, &gerror);
    g_markup_parse_context_free(context);
    if (!parsed || !scan.rootIsSvg) {
        error = parsed ? "the root element is not <svg>" : std::string("malformed XML: ") + gerror->message;
        g_clear_error(&gerror);
        return nullptr;
    }

    RsvgRectangle viewport { 0, 0, doc->m_size.width, doc->m_size.height };
    for (auto& group : scan.groups) {
        std::sort(group.frames.begin(), group.frames.end(), [](auto& a, auto& b) { return a.number < b.number; });
        // A repeated frame number keeps its first group, as the file order gives it.
        group.frames.erase(std::unique(group.frames.begin(), group.frames.end(), [](auto& a, auto& b) { return a.number == b.number; }),
            group.frames.end());
        // Measuring a group measures all its frames again: only groups drawn whole get it.
        if (group.frames.empty())
            group.inkBounds = inkBoundsOf(handle, group.id, viewport);
    }
    doc->m_groups = std::move(scan.groups);
    return doc;
}

SvgDocument::~SvgDocument()
{
    if (m_handle)
        g_object_unref(m_handle);
}

const SvgDocument::Group* SvgDocument::group(std::string_view id) const
{
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == id; });
    return it == m_groups.end() ? nullptr : &*it;
}

engine::Rect SvgDocument::inkBounds(const std::string& elementId) const
{
    return inkBoundsOf(m_handle, elementId, { 0, 0, m_size.width, m_size.height });
}

bool SvgDocument::render(cairo_t* cr, const std::string& elementId) const
{
    RsvgRectangle viewport { 0, 0, m_size.width, m_size.height };
    std::string ref = "#" + elementId;
    GError* error = nullptr;
    bool ok = rsvg_handle_render_layer(m_handle, cr, ref.c_str(), &viewport, &error);
    g_clear_error(&error);
    return ok;
}

}
