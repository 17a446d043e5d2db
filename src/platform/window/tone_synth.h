// The PC speaker as samples: a square wave whose frequency changes at given
// sample positions. The window backend schedules the program's tones with
// the time they were started, so a 25 ms tone lasts 25 ms whatever the
// sound device's block size; the device's thread renders them.
#pragma once

#include <cstdint>
#include <deque>

namespace charvo::window {

class ToneSynth {
  public:
    explicit ToneSynth(int sampleRate, std::int16_t amplitude = 6000)
        : rate_(sampleRate), amplitude_(amplitude) {}

    // From sample `at` on, the speaker sounds `hertz` (0: silence). Changes
    // come in time order; one for a position already rendered applies at once.
    void Schedule(std::int64_t at, int hertz);

    // The next `count` samples.
    void Render(std::int16_t* out, int count);

    // Samples rendered so far.
    std::int64_t Position() const { return position_; }
    // Silent, with no change to come.
    bool Idle() const { return hertz_ == 0 && changes_.empty(); }
    int SampleRate() const { return rate_; }

  private:
    struct Change {
        std::int64_t at;
        int hertz;
    };
    void Apply(int hertz);

    int rate_;
    std::int16_t amplitude_;
    std::deque<Change> changes_;
    std::int64_t position_ = 0;
    int hertz_ = 0;
    // Where in the wave: counts up by 2 x hertz per sample; each time it
    // passes the sample rate the wave flips, so the frequency is exact on
    // average at any rate.
    std::int64_t phase_ = 0;
    bool high_ = true;
};

}  // namespace charvo::window
