/*
 * Encodes the whole frame in memory before the output step, whose result is returned unchanged.
 */
#include "platform/png/png_writer.h"

#include "platform/output_file.h"
#include "platform/png/png_encoder.h"

namespace charvo {

bool WritePng(const GraphicsFrame& frame, const std::string& path, std::string* error, int scale) {
    return WriteOutputFile(path, EncodePng(frame, scale), error);
}

}  // namespace charvo
