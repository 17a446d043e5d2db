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

}  // namespace charvo
