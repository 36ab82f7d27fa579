#pragma once

#include "engine/Picture.h"

#include <functional>

typedef struct _cairo cairo_t;

namespace orv::render {

// Draws a picture in its own units onto the context's current transform, in its own
// colours: vector display lists op by op, SVG elements through librsvg, bitmaps pixel for
// pixel (smoothed where the transform scales them). Pictures of a kind
// this layer does not know draw nothing.
void paintPicture(cairo_t* cr, const engine::Picture& picture);

// What paintPicture draws, as a painter that any thread may run while the picture's own
// thread goes on drawing it, and that keeps what it draws from alive; an empty function
// for pictures that only their own thread may draw (vector display lists, which cost
// little to draw anyway).
std::function<void(cairo_t*)> painterForAnyThread(const engine::Picture& picture);

// Whether a picture is sure to leave every pixel transparent: a vector display list of
// transparent paint only (an empty area that gives a container its bounds).
bool paintsNothing(const engine::Picture& picture);

}
