// A chart needs nothing but its own session: two documents drawn on two
// threads at the same time give the frames they give one after the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "charts/chart_test_support.h"

namespace charvo {
namespace {

using test::DrawnFullDocument;

TEST(ConcurrentDrawTest, TwoThreadsDrawWhatOneDrawsAlone) {
    const std::string types = "CIKH";
    std::vector<std::unique_ptr<GraphicsFrame>> alone;
    for (char type : types)
        alone.push_back(std::make_unique<GraphicsFrame>(DrawnFullDocument(type)));

    // Each thread draws its documents several times while the others draw theirs.
    constexpr int kRounds = 4;
    std::vector<std::vector<std::unique_ptr<GraphicsFrame>>> together(types.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < types.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                together[t].push_back(std::make_unique<GraphicsFrame>(DrawnFullDocument(types[t])));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < types.size(); ++t) {
        ASSERT_EQ(together[t].size(), static_cast<std::size_t>(kRounds));
        for (const auto& frame : together[t])
            EXPECT_TRUE(*frame == *alone[t]) << "type " << types[t];
    }
    // The four types draw four different pictures, so a mix-up would show.
    EXPECT_FALSE(*alone[0] == *alone[1]);
}

}  // namespace
}  // namespace charvo
