#pragma once

#include "engine/Node.h"
#include "engine/Picture.h"

#include <memory>

namespace orv::engine {

// A drawn leaf: one immutable picture, shared between every instance that shows it.
class Shape : public Node {
public:
    explicit Shape(std::shared_ptr<const Picture> picture = nullptr, std::string name = {});

    const std::shared_ptr<const Picture>& picture() const { return m_picture; }
    void setPicture(std::shared_ptr<const Picture> picture);

    Rect contentBounds() const override;
    bool hitsSelf(Point local) const override;
    const Shape* asShape() const override { return this; }

private:
    std::shared_ptr<const Picture> m_picture;
};

}
