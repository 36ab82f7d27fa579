#pragma once

#include "engine/Picture.h"
#include "render/SvgDocument.h"

#include <memory>
#include <mutex>
#include <string>

namespace orv::render {

// One element of a parsed SVG document, drawn in the document's units. Made once per
// element and shared by every instance of the asset, so caches keyed by the picture's
// id serve them all.
class SvgPicture final : public engine::Picture {
public:
    SvgPicture(std::shared_ptr<const SvgDocument> document, std::string elementId, engine::Rect bounds);
    // Measured in the document the first time its bounds are asked for, on whichever thread
    // asks first; a thread that asks meanwhile waits for that measurement.
    SvgPicture(std::shared_ptr<const SvgDocument> document, std::string elementId);

    engine::Rect bounds() const override;
    const SvgDocument& document() const { return *m_document; }
    const std::shared_ptr<const SvgDocument>& sharedDocument() const { return m_document; }
    const std::string& elementId() const { return m_elementId; }

private:
    std::shared_ptr<const SvgDocument> m_document;
    std::string m_elementId;
    mutable engine::Rect m_bounds;
    bool m_given { false };
    mutable std::once_flag m_measured;
};

}
