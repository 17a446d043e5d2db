// Where cairo writes a document made in memory: onto the end of a byte
// vector, for the chart PDFs and the paper pictures alike.
#pragma once

#include <cairo.h>

namespace charvo {

// A cairo write function whose closure is a std::vector<std::uint8_t>. A
// failed allocation is cairo's no-memory status, since no exception may
// leave through cairo's own frames.
cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length);

}  // namespace charvo
