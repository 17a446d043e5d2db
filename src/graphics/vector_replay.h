// A display list replayed as shapes: lines as lines, arcs and slices as
// curves, fills in their patterns, texts as their glyphs' strokes or pixel
// blocks and as text. The formats that keep a chart sharp at any size are
// written from it.
#pragma once

#include "graphics/display_list.h"
#include "platform/vector_picture.h"

namespace charvo {

// The picture the list draws, with the palette its last call left.
//
// A flood fill fills the shape its renderer told the kernel just before
// (OutlinedPolygon, OutlinedSlice); only one told nothing is traced, as the
// pixels it changed. The console's scrolling on the graphics screen (which
// no chart export draws) turns what is there into pixels as well.
VectorPicture VectorReplay(const DisplayList& list);

}  // namespace charvo
