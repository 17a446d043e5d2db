// The speaker's square waves: frequencies, lengths and silence, sample-exact.
#include "platform/window/tone_synth.h"

#include <gtest/gtest.h>

#include <vector>

namespace charvo::window {
namespace {

std::vector<std::int16_t> Render(ToneSynth& synth, int count, int block = 512) {
    std::vector<std::int16_t> samples(count);
    for (int at = 0; at < count; at += block)
        synth.Render(samples.data() + at, std::min(block, count - at));
    return samples;
}

// Sign changes in [from, to): two per period of the wave.
int Flips(const std::vector<std::int16_t>& s, int from, int to) {
    int flips = 0;
    for (int i = from + 1; i < to; ++i)
        flips += (s[i] > 0) != (s[i - 1] > 0) && s[i] != 0 && s[i - 1] != 0;
    return flips;
}

TEST(ToneSynth, TheBeepIsTwoToneLengthsOfSquareWaveThenSilence) {
    // Beep: 2000 Hz for 25 ms, 1000 Hz for 25 ms, silence; at 48 kHz.
    ToneSynth synth(48000, 1000);
    synth.Schedule(100, 2000);
    synth.Schedule(100 + 1200, 1000);
    synth.Schedule(100 + 2400, 0);
    const std::vector<std::int16_t> s = Render(synth, 4000, 333);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(s[i], 0) << i;
    for (int i = 100; i < 2500; ++i)
        ASSERT_TRUE(s[i] == 1000 || s[i] == -1000) << i;
    for (int i = 2500; i < 4000; ++i)
        ASSERT_EQ(s[i], 0) << i;
    // 2000 Hz: a half period of 12 samples; 50 periods in 25 ms.
    EXPECT_EQ(s[100], 1000);
    EXPECT_EQ(s[111], 1000);
    EXPECT_EQ(s[112], -1000);
    EXPECT_EQ(Flips(s, 100, 1300), 99);
    // 1000 Hz from its own start, on the high half: 25 periods.
    EXPECT_EQ(s[1300], 1000);
    EXPECT_EQ(s[1323], 1000);
    EXPECT_EQ(s[1324], -1000);
    EXPECT_EQ(Flips(s, 1300, 2500), 49);
    EXPECT_TRUE(synth.Idle());
    EXPECT_EQ(synth.Position(), 4000);
}

TEST(ToneSynth, FrequenciesThatDoNotDivideTheRateAreRightOnAverage) {
    ToneSynth synth(44100);
    synth.Schedule(0, 400);  // the error line's tone
    const std::vector<std::int16_t> s = Render(synth, 44100);
    EXPECT_EQ(Flips(s, 0, 44100), 799);  // 400 periods in one second
    EXPECT_FALSE(synth.Idle());
}

TEST(ToneSynth, ChangesForThePastApplyAtOnceAndToneRunsUntilTheNext) {
    ToneSynth synth(8000);
    Render(synth, 1000);
    synth.Schedule(10, 1000);  // already rendered: starts now
    std::vector<std::int16_t> s = Render(synth, 800);
    EXPECT_EQ(s[0], 6000);
    EXPECT_EQ(Flips(s, 0, 800), 199);  // and keeps sounding
    synth.Schedule(synth.Position(), 0);
    s = Render(synth, 10);
    EXPECT_EQ(s, std::vector<std::int16_t>(10, 0));
    EXPECT_TRUE(synth.Idle());
}

TEST(ToneSynth, ToneTooHighForTheRateIsSilent) {
    ToneSynth synth(8000);
    synth.Schedule(0, 4001);
    EXPECT_EQ(Render(synth, 100), std::vector<std::int16_t>(100, 0));
}

}  // namespace
}  // namespace charvo::window
