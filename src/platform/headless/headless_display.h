// The display of headless runs and tests: keys and clicks come from a script, the
// screen is kept in memory, sounds are recorded and delays only advance a
// virtual clock, so nothing ever waits for real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace charvo {

struct ToneEvent {
    std::int64_t atMs;  // virtual time
    int hertz;          // 0 = silence
    bool operator==(const ToneEvent&) const = default;
};

class HeadlessDisplay : public Display {
  public:
    explicit HeadlessDisplay(const std::vector<KeyEvent>& keys = {}) { AddKeys(keys); }
    explicit HeadlessDisplay(std::vector<InputEvent> events) : events_(std::move(events)) {}

    void Present(const TextScreen& screen, const CursorState& cursor) override;
    void PresentGraphics(const GraphicsFrame& frame) override;
    InputEvent ReadInput() override;
    bool InputWaiting() override { return next_ < events_.size(); }
    void Tone(int hertz) override { tones_.push_back({clockMs_, hertz}); }
    void Silence() override { tones_.push_back({clockMs_, 0}); }
    void Delay(int milliseconds) override { clockMs_ += milliseconds; }

    void AddKeys(const std::vector<KeyEvent>& keys) {
        for (const KeyEvent& k : keys)
            events_.push_back(InputEvent::Of(k));
    }
    void AddInput(const std::vector<InputEvent>& events) {
        events_.insert(events_.end(), events.begin(), events.end());
    }
    std::size_t KeysRead() const { return next_; }
    const TextScreen& PresentedScreen() const { return screen_; }
    const CursorState& PresentedCursor() const { return cursor_; }
    int PresentCount() const { return presents_; }
    // The graphics frame as last presented, and how often one was.
    const GraphicsFrame& PresentedFrame() const { return frame_; }
    int GraphicsPresentCount() const { return graphicsPresents_; }
    const std::vector<ToneEvent>& Tones() const { return tones_; }
    std::int64_t ClockMs() const { return clockMs_; }

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    TextScreen screen_{};
    CursorState cursor_{};
    int presents_ = 0;
    GraphicsFrame frame_{};
    int graphicsPresents_ = 0;
    std::vector<ToneEvent> tones_;
    std::int64_t clockMs_ = 0;
};

}  // namespace charvo
