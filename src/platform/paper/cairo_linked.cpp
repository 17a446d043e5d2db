// The static build and the tests: cairo is linked in.
#include "platform/paper/cairo_writers.h"

namespace charvo {

const CairoWriters* FindCairoWriters(std::string& /*error*/) {
    return &LinkedCairoWriters();
}

}  // namespace charvo
