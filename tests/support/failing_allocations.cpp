#include "support/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that a test's failures never reach another thread's work.
thread_local bool armed = false;
thread_local std::size_t left = 0;
thread_local bool refused = false;

void* Allocate(std::size_t size) {
    if (armed) {
        if (left == 0) {
            refused = true;
            throw std::bad_alloc();
        }
        --left;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace charvo::test {

FailingAllocations::FailingAllocations(std::size_t allowed) {
    armed = true;
    left = allowed;
    refused = false;
}

FailingAllocations::~FailingAllocations() {
    armed = false;
}

bool FailingAllocations::Refused() const {
    return refused;
}

}  // namespace charvo::test

// The aligned forms keep the library's own; the test's code allocates with
// these. The nothrow forms too (std::stable_sort's buffer takes one), so
// that every block these deletes free came from malloc.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
