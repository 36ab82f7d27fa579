#pragma once

#include "engine/Geometry.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _RsvgHandle RsvgHandle;

namespace orv::render {

// One SVG file, parsed once and immutable afterwards, shared by every picture drawn from
// it. Besides the librsvg handle it knows the file's structure as the assets use it: the
// groups that are direct children of the root element, each with its frame groups (its
// direct child groups whose id is the group's id, a dash and a frame number), and the ink
// bounds of the groups drawn whole. Other elements, Inkscape's metadata among them, are
// ignored. Frames are measured when asked (inkBounds): an item's file holds hundreds of
// them, each measurement walks the whole document, and few of them ever show.
//
// Each group and frame is drawn and measured from a document of its own, made when first
// asked for: the root element, the file's shared definitions (defs and style), the frame's
// parent group and the frame. librsvg's cost of drawing or measuring one element by id
// grows with the whole document (an item's file holds every frame of six sub-layers); the
// piece costs what its own element does, and gives the same pixels, as its ancestors and
// what it may refer to come with it. A file that reuses elements (use) is drawn whole.
//
// Parsing may run on any thread. Drawing and measuring may too: the document lets one
// thread at a time into its own librsvg handles (which are not to be used by two at once),
// so a worker can paint pictures of it while the app thread rasterises others; renderAlone
// draws from a handle made for the call, so any thread may call it at any time without
// waiting for the others.
class SvgDocument {
public:
    struct Frame {
        std::string id;
        int number { 0 };
    };
    struct Group {
        std::string id;
        // Measured for groups without frame groups only (a thumbnail's frames): a group
        // with frames is drawn frame by frame.
        engine::Rect inkBounds;
        // Ordered by frame number; numbers may have gaps in a hand-edited file.
        std::vector<Frame> frames;
    };

    // Null with a reason in error when the file cannot be read or is not a usable SVG.
    static std::shared_ptr<const SvgDocument> fromFile(const std::string& path, std::string& error);
    static std::shared_ptr<const SvgDocument> fromData(std::string_view data, std::string& error);

    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The size of the view box: the units that element bounds and drawing are in.
    engine::Size size() const { return m_size; }
    const std::vector<Group>& groups() const { return m_groups; }
    const Group* group(std::string_view id) const;

    // The ink bounds of an element in document units; empty when there is no such element
    // or it draws nothing.
    engine::Rect inkBounds(const std::string& elementId) const;
    // Draws one element by id in document units onto the context's current transform.
    bool render(cairo_t* cr, const std::string& elementId) const;
    // The same pixels as render(), from a handle made for this call and released after:
    // it reads only what parsing left and nothing changes afterwards, so it is safe on
    // any thread, beside the owner's drawing. It pays for parsing the element's piece
    // (or the whole file, where the element has none) each time.
    bool renderAlone(cairo_t* cr, const std::string& elementId) const;

private:
    SvgDocument() = default;
    // The handle that draws an element: its piece's, or the whole file's.
    RsvgHandle* handleFor(const std::string& elementId) const;
    RsvgHandle* wholeHandle() const;
    bool renderWith(RsvgHandle* handle, cairo_t* cr, const std::string& elementId) const;
    // Finds the groups and frames of the source that can be drawn from pieces.
    void findPieces();

    // Where an element that gets a piece of its own lies in the source.
    struct Span {
        std::size_t begin { 0 };
        std::size_t end { 0 };
        // Its parent group's start tag and name, for a frame; empty for a top-level group.
        std::size_t parentTagBegin { 0 };
        std::size_t parentTagEnd { 0 };
        std::string parentName;
    };

    // The markup of a piece: the root, the shared definitions, the parent and the element.
    std::string pieceOf(const Span& span) const;

    std::string m_source;
    // The root's start tag and name, and the file's definitions, as the source has them.
    std::string m_rootTag;
    std::string m_rootName;
    std::string m_shared;
    // Empty when the file must be drawn whole.
    std::unordered_map<std::string, Span> m_spans;
    // Held while a handle is made or used.
    mutable std::mutex m_mutex;
    mutable RsvgHandle* m_handle { nullptr };
    mutable std::unordered_map<std::string, RsvgHandle*> m_pieces;
    engine::Size m_size;
    std::vector<Group> m_groups;
};

}
