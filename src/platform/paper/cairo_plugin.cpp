// The plugin charvo-cairo.so: this build's cairo writers behind the one
// entry that FindCairoWriters (cairo_loader.cpp) looks up.
#include "platform/paper/cairo_writers.h"

extern "C" __attribute__((visibility("default"))) const void* CharvoCairoWriters() {
    return &charvo::LinkedCairoWriters();
}
