// What the fuzz targets share: the entry point every target defines, and the
// check that ends the run when a property fails, so that the fuzzer reports
// the input as a crash (and the replay test fails) instead of carrying on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace charvo::fuzz {

[[noreturn]] inline void Failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace charvo::fuzz

// Not assert(): the replay runs in builds without assertions too.
#define FUZZ_CHECK(condition, what) \
    ((condition) ? static_cast<void>(0) : ::charvo::fuzz::Failed(what, __FILE__, __LINE__))
