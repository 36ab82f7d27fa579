#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "render/Image.h"

namespace orv::render {

// Renders a display subtree with cairo into a transparent width x height image, with
// the same semantics as the window (visibility and frames, alpha, tints, clips, text).
// The transform maps the root's own coordinates to image pixels and takes the place of
// the root's position and scale, so a container renders at its own coordinates whatever
// its parents and the window do: exporting the figure container is
// renderToImage(container, 640, 960, {}). Pixels outside everything drawn stay
// transparent. App thread only (text and SVG drawing).
Image renderToImage(const engine::Node& root, int width, int height, const engine::Affine& transform);

}
