// A chart needs nothing but its own session: two documents drawn on two
// threads at the same time give the frames they give one after the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "charts/chart_session.h"
#include "document/document_slots.h"

namespace charvo {
namespace {

class QuietUser final : public ChartUser {
  public:
    void Write(std::string_view) override {}
    void WriteLine() override {}
    void Beep() override {}
    void WaitAnyKey() override {}
};

// A full document of the type: six sets of sixty values, names, labels,
// titles and every annotation, so that every part of the renderer runs.
std::unique_ptr<ChartSession> FullSession(char type) {
    auto session = std::make_unique<ChartSession>();
    ChartDocument& doc = session->doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = std::string(1, type);
    for (int a = 1; a <= kAnnotationCount; ++a)
        doc[slots::AnnotationMode(Annotation(a))] = "4";
    doc[slots::TitleText(Title::First)] = "Two at once";
    doc[slots::NoteText(1)] = "a note";
    doc[slots::NoteX(1)] = "300";
    doc[slots::NoteY(1)] = "30";
    for (int k = 1; k <= kSetCount; ++k) {
        doc[slots::SetLabel(k)] = "Set " + std::to_string(k);
        for (int i = 1; i <= kItemCount; ++i)
            doc[slots::Value(k, i)] = std::to_string((i * 37 + k * 11) % 90 - 20);
    }
    for (int i = 1; i <= kItemCount; ++i)
        doc[slots::ItemName(i)] = "I" + std::to_string(i);
    return session;
}

GraphicsFrame Drawn(char type) {
    auto session = FullSession(type);
    QuietUser user;
    EXPECT_EQ(DrawSessionChart(*session, user), ChartOutcome::Drawn);
    return session->graphics.frame();
}

TEST(ConcurrentDrawTest, TwoThreadsDrawWhatOneDrawsAlone) {
    const std::string types = "CIKH";
    std::vector<std::unique_ptr<GraphicsFrame>> alone;
    for (char type : types)
        alone.push_back(std::make_unique<GraphicsFrame>(Drawn(type)));

    // Each thread draws its documents several times while the others draw theirs.
    constexpr int kRounds = 4;
    std::vector<std::vector<std::unique_ptr<GraphicsFrame>>> together(types.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < types.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                together[t].push_back(std::make_unique<GraphicsFrame>(Drawn(types[t])));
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
