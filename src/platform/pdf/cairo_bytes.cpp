/*
 * Gathers a document that cairo writes piece by piece, each piece after the last.
 */
#include "platform/pdf/cairo_bytes.h"

#include <cstdint>
#include <new>
#include <vector>

namespace charvo {

cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        // Cairo passes `closure` through untyped, so nothing checks this type.
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

}  // namespace charvo
