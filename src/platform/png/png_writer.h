// The graphics frame as a PNG file: 640x350, indexed colour, one palette
// entry per frame palette entry showing the PC colour it is set to.
#pragma once

#include <string>

#include "platform/graphics_frame.h"

namespace charvo {

// Writes the frame to `path` as WriteOutputFile puts an output in place. On
// failure returns false, leaves no partial file and, when `error` is given,
// says why in one line.
bool WritePng(const GraphicsFrame& frame, const std::string& path, std::string* error,
              int scale = 1);

// Reads a PNG that WritePng wrote (any 640x350 palette PNG of at most 16
// colours) back into pixels and colours: each palette entry's colour is
// matched to the PC colour of the same RGB value. For tests and checks of
// exported files.
bool ReadPng(const std::string& path, GraphicsFrame* frame, std::string* error);

}  // namespace charvo
