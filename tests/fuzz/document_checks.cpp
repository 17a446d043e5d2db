/*
 * Compares the text of each store line, counted from 1, with its slot's width; an exactly full
 * slot passes.
 */
#include "fuzz/document_checks.h"

#include "document/document_slots.h"
#include "fuzz/fuzz_check.h"

namespace charvo::fuzz {

void CheckSlotWidths(const ChartDocument& doc) {
    for (int k = 1; k <= kStoreLines; ++k)
        FUZZ_CHECK(static_cast<int>(StoreText(doc, k).size()) <= StoreSlot(k).Width(),
                   "a slot holds more than its width");
}

}  // namespace charvo::fuzz
