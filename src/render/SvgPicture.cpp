/*
 * Gives the bounds of one document element, either as handed to the constructor or measured on
 * first request and kept.
 */
#include "render/SvgPicture.h"

namespace orv::render {

SvgPicture::SvgPicture(std::shared_ptr<const SvgDocument> document, std::string elementId, engine::Rect bounds)
    : m_document(std::move(document))
    , m_elementId(std::move(elementId))
    , m_bounds(bounds)
    , m_given(true)
{
}

SvgPicture::SvgPicture(std::shared_ptr<const SvgDocument> document, std::string elementId)
    : m_document(std::move(document))
    , m_elementId(std::move(elementId))
{
}

engine::Rect SvgPicture::bounds() const
{
    // Concurrent first callers wait here until the single measurement has been stored.
    if (!m_given)
        std::call_once(m_measured, [this] { m_bounds = m_document->inkBounds(m_elementId); });
    return m_bounds;
}

}
