// A PNG that png_writer.h wrote, read back with libpng; a file of its own,
// so that a program that only writes PNGs does not load libpng.
#pragma once

#include <string>

#include "platform/graphics_frame.h"

namespace charvo {

// Reads a PNG that WritePng wrote (any 640x350 palette PNG of at most 16
// colours, or one a whole `scale` times as large whose blocks are each of
// one colour) back into pixels and colours: each palette entry's colour is
// matched to the PC colour of the same RGB value. For tests and checks of
// exported files.
bool ReadPng(const std::string& path, GraphicsFrame* frame, std::string* error,
             int* scale = nullptr);

}  // namespace charvo
