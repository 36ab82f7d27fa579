#pragma once

#include "render/DrawList.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace orv::render {

// Paints flattened leaves as vectors onto a cairo context in device pixels. A tinted
// leaf is drawn into a group used as a mask for the tint colour; a translucent one is
// painted from a group with its alpha.
void paintDrawItems(cairo_t* cr, const std::vector<DrawItem>& items);

}
