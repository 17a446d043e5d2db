// Whether two documents are the same, slot for slot.
#pragma once

#include <gtest/gtest.h>

#include "document/chart_document.h"

namespace charvo::test {

// Every slot holds the same text in both; where not, the first line of the
// store order that differs, with both texts.
inline ::testing::AssertionResult SameDocument(const ChartDocument& a, const ChartDocument& b) {
    for (int k = 1; k <= kStoreLines; ++k) {
        if (StoreText(a, k) != StoreText(b, k)) {
            return ::testing::AssertionFailure() << "line " << k << ": \"" << StoreText(a, k)
                                                 << "\" against \"" << StoreText(b, k) << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace charvo::test
