#include "platform/deferred_start.h"

#include <mutex>

// The bounds of the moved constructors' table, which only the static link's
// script defines: weak, so that in every other program they are null and
// the table is empty.
extern "C" {
using DeferredStart = void (*)();
// NOLINTBEGIN(readability-identifier-naming): the linker script's names
extern const DeferredStart charvo_deferred_starts_begin[] __attribute__((weak));
extern const DeferredStart charvo_deferred_starts_end[] __attribute__((weak));
// NOLINTEND(readability-identifier-naming)
}

namespace charvo {

void StartDeferredLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The script takes only constructors that want no arguments.
        for (const DeferredStart* start = charvo_deferred_starts_begin;
             start != charvo_deferred_starts_end; ++start)
            (*start)();
    });
}

}  // namespace charvo
