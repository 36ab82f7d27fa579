/*
 * Takes bounds and hit answers from a shared picture; without one, the content is empty and hits
 * depend on hitsBounds. Swapping the picture raises the revision.
 */
#include "engine/Shape.h"

namespace orv::engine {

Shape::Shape(std::shared_ptr<const Picture> picture, std::string name)
    : Node(std::move(name))
    , m_picture(std::move(picture))
{
}

void Shape::setPicture(std::shared_ptr<const Picture> picture)
{
    m_picture = std::move(picture);
    touch();
}

Rect Shape::contentBounds() const { return m_picture ? m_picture->bounds() : Rect {}; }

bool Shape::hitsSelf(Point local) const
{
    if (hitsBounds())
        return localBounds().contains(local);
    return m_picture && m_picture->covers(local);
}

}
