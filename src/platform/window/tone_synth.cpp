#include "platform/window/tone_synth.h"

#include <algorithm>

namespace charvo::window {

void ToneSynth::Schedule(std::int64_t at, int hertz) {
    changes_.push_back({std::max(at, position_), std::max(hertz, 0)});
}

// A new tone starts on the high half of its wave, as the speaker's timer did
// when it was loaded.
void ToneSynth::Apply(int hertz) {
    if (hertz != hertz_) {
        phase_ = 0;
        high_ = true;
    }
    hertz_ = hertz;
}

void ToneSynth::Render(std::int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        while (!changes_.empty() && changes_.front().at <= position_) {
            Apply(changes_.front().hertz);
            changes_.pop_front();
        }
        if (hertz_ == 0 || 2 * hertz_ > rate_) {
            // Silence, or a tone above what the rate can carry.
            out[i] = 0;
        } else {
            out[i] = high_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
            phase_ += 2 * static_cast<std::int64_t>(hertz_);
            if (phase_ >= rate_) {
                phase_ -= rate_;
                high_ = !high_;
            }
        }
        ++position_;
    }
}

}  // namespace charvo::window
