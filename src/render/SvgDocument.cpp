/*
 * Parses SVG bytes into a document whose groups can be measured and drawn by id. fromData has
 * librsvg parse them, then goes over the source twice: a GMarkup pass records groups and numbered
 * frames, and findPieces records where elements that can stand alone lie. On first use handleFor
 * builds a small document from such a span and keeps it, or falls back to a handle for the whole
 * source. Source, spans and size stay fixed once fromData returns; the kept handles change under
 * m_mutex. findPieces has to run before any measuring, since the spans decide which handle is
 * used.
 */
#include "render/SvgDocument.h"

#include "render/CairoPtr.h"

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

// names and values run in parallel, and names ends with a null. The result belongs to the parser
// and lasts only for the callback, so callers copy it.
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
    // For group "run", the id "run-" has 4 characters against 3 + 1 and gives 0; "run-12" goes on
    // with the digits "12".
    if (id.size() <= group.size() + 1 || !id.starts_with(group) || id[group.size()] != '-')
        return 0;
    std::string_view digits = id.substr(group.size() + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be one positive int: "run-2b" stops early, "run--3" parses as -3 and a
    // number too large for int sets ec, so all give 0. Leading zeros pass, so "run-03" is frame 3.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1)
        return 0;
    return n;
}

// State of the GMarkup pass, given to the callbacks as user data. depth counts the elements
// already open: 0 at the root, 1 at its children, 2 at theirs.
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
        // Cleared for each child of the root, so that groups inside a later sibling such as defs
        // are not added to the group recorded before it.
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
    // Raised for recorded and ignored elements alike. GMarkup reports an empty element as a start
    // and an end, so endElement keeps the count balanced.
    ++scan.depth;
}

void endElement(GMarkupParseContext*, const gchar*, gpointer data, GError**) { --static_cast<Scan*>(data)->depth; }

// Callers pass a viewport of the document's own size, which keeps the result in document units. A
// failed lookup gives an empty rectangle.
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

// One piece of markup in the source: a start, end or empty element tag, or something
// else (a comment, CDATA, a processing instruction, a declaration).
struct Tag {
    enum class Kind { Start, End, Empty, Other };
    std::size_t begin { 0 };
    std::size_t end { 0 };
    std::string_view name;
    Kind kind { Kind::Other };
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The next tag at or after pos; false at the end or on markup it cannot follow (the
// source has been parsed as XML already, so that ends the pieces, not the document).
bool nextTag(std::string_view text, std::size_t& pos, Tag& tag)
{
    std::size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos || lt + 1 >= text.size())
        return false;
    // Finishes a piece without a name, up to and including closing. pos moves only on success.
    auto skipTo = [&](std::string_view closing) {
        std::size_t e = text.find(closing, lt + 2);
        if (e == std::string_view::npos)
            return false;
        tag = { lt, e + closing.size(), {}, Tag::Kind::Other };
        pos = tag.end;
        return true;
    };
    // Comments and CDATA are tried before the plain declaration, which starts with the same two
    // characters; taken as one, a comment would end at its first '>'.
    if (text.compare(lt, 4, "<!--") == 0)
        return skipTo("-->");
    if (text.compare(lt, 9, "<![CDATA[") == 0)
        return skipTo("]]>");
    if (text.compare(lt, 2, "<?") == 0)
        return skipTo("?>");
    if (text.compare(lt, 2, "<!") == 0) {
        // A declaration, with an internal subset in brackets or not.
        std::size_t bracket = text.find('[', lt), close = text.find('>', lt);
        // A bracket ahead of the first '>' means an internal subset, whose own declarations
        // contain '>'. With no bracket find gives npos, which is never below close.
        return bracket < close ? skipTo("]>") : skipTo(">");
    }
    const bool closing = text[lt + 1] == '/';
    std::size_t i = lt + (closing ? 2 : 1);
    const std::size_t nameBegin = i;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    tag.name = text.substr(nameBegin, i - nameBegin);
    // quote holds the open quote character, so a '>' inside a value such as label="a>b" does not
    // end the tag, nor does the other kind of quote end the value.
    for (char quote = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            break;
    }
    if (i >= text.size() || tag.name.empty())
        return false;
    tag.begin = lt;
    tag.end = i + 1;
    // i stands on the closing '>'. For an empty g element of four characters at offset 0, i is 3,
    // text[2] is the slash and end becomes 4.
    tag.kind = closing ? Tag::Kind::End : text[i - 1] == '/' ? Tag::Kind::Empty : Tag::Kind::Start;
    pos = tag.end;
    return true;
}

// The value of an attribute in a start tag, or nothing.
std::string_view attribute(std::string_view tag, std::string_view name)
{
    // A match counts only after white space and before an equals sign: looking for id in x:id="a"
    // id="b", the one after the colon is skipped and b is returned.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !isSpace(tag[at - 1]))
            continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            continue;
        std::size_t e = tag.find(tag[i], i + 1);
        if (e == std::string_view::npos)
            return {};
        return tag.substr(i + 1, e - i - 1);
    }
    return {};
}

// The caller owns the returned reference. Null means the data did not parse; the reason is
// dropped.
RsvgHandle* handleOf(std::string_view data)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), gsize(data.size()), &error);
    g_clear_error(&error);
    return handle;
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
    // The sign is tested first: tellg gives -1 on failure, which would be huge as a size_t. The
    // limit applies before the buffer is allocated.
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
    // From here the document owns the handle, so the early returns below release it through the
    // destructor.
    std::shared_ptr<SvgDocument> doc(new SvgDocument);
    doc->m_handle = handle;

    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width {}, height {};
    RsvgRectangle viewBox {};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    // A usable view box wins over width and height: at 200 by 100 with a view box of 100 by 50,
    // the size is 100 by 50.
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
    // end_parse reports markup that stops early, such as an element left open. Whichever call
    // fails sets gerror, which the message below relies on.
    bool parsed = g_markup_parse_context_parse(context, data.data(), gssize(data.size()), &gerror)
        && g_markup_parse_context_end_parse(context, &gerror);
    g_markup_parse_context_free(context);
    if (!parsed || !scan.rootIsSvg) {
        error = parsed ? "the root element is not <svg>" : std::string("malformed XML: ") + gerror->message;
        g_clear_error(&gerror);
        return nullptr;
    }

    doc->m_source.assign(data);
    doc->findPieces();
    // Drawn piece by piece, the whole file's tree (several times its size) is not kept.
    if (!doc->m_spans.empty()) {
        g_object_unref(doc->m_handle);
        doc->m_handle = nullptr;
    }

    for (auto& group : scan.groups) {
        std::sort(group.frames.begin(), group.frames.end(), [](auto& a, auto& b) { return a.number < b.number; });
        // A repeated frame number keeps its first group, as the file order gives it.
        group.frames.erase(std::unique(group.frames.begin(), group.frames.end(), [](auto& a, auto& b) { return a.number == b.number; }),
            group.frames.end());
        // Measuring a group measures all its frames again: only groups drawn whole get it.
        if (group.frames.empty())
            group.inkBounds = doc->inkBounds(group.id);
    }
    doc->m_groups = std::move(scan.groups);
    return doc;
}

SvgDocument::~SvgDocument()
{
    for (auto& [id, handle] : m_pieces) {
        if (handle)
            g_object_unref(handle);
    }
    if (m_handle)
        g_object_unref(m_handle);
}

const SvgDocument::Group* SvgDocument::group(std::string_view id) const
{
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == id; });
    return it == m_groups.end() ? nullptr : &*it;
}

void SvgDocument::findPieces()
{
    const std::string_view text = m_source;
    struct Open {
        Tag tag;
        std::string_view id;
        std::size_t depth { 0 };
    };
    std::vector<Open> open;
    std::size_t pos = 0;
    Tag tag;
    bool reuses = false;
    // Runs once an element's full extent is known, with the element itself not in open. emplace
    // keeps the first span stored for an id.
    auto close = [&](const Open& element, std::size_t end) {
        std::string_view name = localName(element.tag.name);
        if (element.depth == 1 && (name == "defs" || name == "style"))
            m_shared.append(text.substr(element.tag.begin, end - element.tag.begin));
        if ((element.depth == 1 || element.depth == 2) && name == "g" && !element.id.empty()) {
            Span span;
            span.begin = element.tag.begin, span.end = end;
            if (element.depth == 2) {
                // At depth 2 open holds just the root and the parent, so index 1 is the parent.
                const Tag& parent = open[1].tag;
                span.parentTagBegin = parent.begin, span.parentTagEnd = parent.end, span.parentName = std::string(parent.name);
            }
            m_spans.emplace(std::string(element.id), std::move(span));
        }
    };
    while (nextTag(text, pos, tag)) {
        if (tag.kind == Tag::Kind::Other)
            continue;
        if (tag.kind == Tag::Kind::End) {
            if (open.empty())
                break;
            Open element = open.back();
            open.pop_back();
            close(element, tag.end);
            continue;
        }
        reuses = reuses || localName(tag.name) == "use";
        // open.size() is read before the element is pushed, which makes it the depth: 0 for the
        // root, 1 for a group, 2 for a frame.
        Open element { tag, attribute(text.substr(tag.begin, tag.end - tag.begin), "id"), open.size() };
        if (open.empty()) {
            m_rootTag = std::string(text.substr(tag.begin, tag.end - tag.begin));
            m_rootName = std::string(tag.name);
        }
        if (tag.kind == Tag::Kind::Empty)
            close(element, tag.end);
        else
            open.push_back(element);
    }
    // Pieces need a root to stand in, and nothing drawn from elsewhere in the file.
    if (reuses || m_rootTag.empty() || m_rootTag.ends_with("/>"))
        m_spans.clear();
}

RsvgHandle* SvgDocument::wholeHandle() const
{
    // Makes the handle again after fromData released it. The caller must hold m_mutex.
    if (!m_handle)
        m_handle = handleOf(m_source);
    return m_handle;
}

RsvgHandle* SvgDocument::handleFor(const std::string& elementId) const
{
    // Callers hold m_mutex, which is not recursive, so nothing here may go through inkBounds or
    // render.
    auto span = m_spans.find(elementId);
    if (span == m_spans.end())
        return wholeHandle();
    // A null entry records a piece that failed to parse, so it is not tried again on each call.
    if (auto made = m_pieces.find(elementId); made != m_pieces.end())
        return made->second ? made->second : wholeHandle();
    // A piece that will not parse (entities the file declares, say) leaves the element to
    // the whole file.
    RsvgHandle* handle = handleOf(pieceOf(span->second));
    m_pieces.emplace(elementId, handle);
    return handle ? handle : wholeHandle();
}

std::string SvgDocument::pieceOf(const Span& s) const
{
    // Definitions come ahead of the element wherever the file had them. A top-level group has an
    // empty parentName and skips both parent steps. Closing names keep the source's spelling,
    // prefix included, or they would not match their start tags.
    std::string piece = m_rootTag + m_shared;
    if (!s.parentName.empty())
        piece.append(m_source, s.parentTagBegin, s.parentTagEnd - s.parentTagBegin);
    piece.append(m_source, s.begin, s.end - s.begin);
    if (!s.parentName.empty())
        piece += "</" + s.parentName + ">";
    piece += "</" + m_rootName + ">";
    return piece;
}

engine::Rect SvgDocument::inkBounds(const std::string& elementId) const
{
    std::lock_guard lock(m_mutex);
    RsvgHandle* handle = handleFor(elementId);
    return handle ? inkBoundsOf(handle, elementId, { 0, 0, m_size.width, m_size.height }) : engine::Rect {};
}

bool SvgDocument::render(cairo_t* cr, const std::string& elementId) const
{
    std::lock_guard lock(m_mutex);
    return renderWith(handleFor(elementId), cr, elementId);
}

bool SvgDocument::renderAlone(cairo_t* cr, const std::string& elementId) const
{
    // The handle render() would take, made from the same markup: the same pixels.
    GObjectPtr<RsvgHandle> handle;
    if (auto span = m_spans.find(elementId); span != m_spans.end())
        handle.reset(handleOf(pieceOf(span->second)));
    if (!handle)
        handle.reset(handleOf(m_source));
    return renderWith(handle.get(), cr, elementId);
}

bool SvgDocument::renderWith(RsvgHandle* handle, cairo_t* cr, const std::string& elementId) const
{
    RsvgRectangle viewport { 0, 0, m_size.width, m_size.height };
    std::string ref = "#" + elementId;
    GError* error = nullptr;
    // A null handle skips the draw and gives false, as does an id that librsvg cannot find.
    bool ok = handle && rsvg_handle_render_layer(handle, cr, ref.c_str(), &viewport, &error);
    g_clear_error(&error);
    return ok;
}

}
