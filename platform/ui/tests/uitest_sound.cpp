// Sound: synchronous clips block for their length on the platform clock, one sound at a
// time, missing files are silent, and without an audio device the timing stays.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Clock.h"
#include "platform/ui/Sound.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/TempDir.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApplication();
        SetClock(&clock);
    }
    void TearDown() override {
        StopSound();
        SetClock(nullptr);
    }
    static std::string WriteClip(const std::string& name, std::uint32_t ms) {
        std::ofstream(name, std::ios::binary) << MakeWave(ms);
        return name;
    }
    TempCurrentDir folder;  // the clips written to be played
    TManualClock clock{5000};
};

TEST_F(SoundTest, SynchronousClipBlocksForItsLength) {
    TRecordingSound rec;
    const std::string file = WriteClip("uitest_mend.wav", 750);
    PlaySound(file, SND_SYNC | SND_NODEFAULT);
    EXPECT_EQ(timeGetTime(), 5750u);
    EXPECT_FALSE(SoundPlaying());
    ASSERT_EQ(rec.Events().size(), 2u);
    EXPECT_TRUE(rec.Events()[0].start);
    EXPECT_EQ(rec.Events()[0].source, file);
    EXPECT_EQ(rec.Events()[0].durationMs, 750u);
    EXPECT_EQ(rec.Events()[1].at, 5750u);

    TMemoryStream whistle(MakeWave(400));
    EXPECT_TRUE(PlaySound(whistle, SND_MEMORY | SND_NODEFAULT));
    EXPECT_EQ(timeGetTime(), 6150u);
    EXPECT_EQ(rec.Started(), (std::vector<std::string>{file, ""}));
}

TEST_F(SoundTest, NewSoundStopsTheLast) {
    TRecordingSound rec;
    TMemoryStream post(MakeWave(1000));
    PlaySound(post, SND_ASYNC | SND_MEMORY);
    EXPECT_EQ(timeGetTime(), 5000u);  // asynchronous: no wait
    clock.Advance(200);
    EXPECT_TRUE(SoundPlaying());
    PlaySound(WriteClip("uitest_goal.wav", 300), SND_ASYNC);
    ASSERT_EQ(rec.Events().size(), 3u);
    EXPECT_FALSE(rec.Events()[1].start);
    EXPECT_EQ(rec.Events()[1].at, 5200u);
    EXPECT_EQ(rec.Events()[2].durationMs, 300u);
    clock.Advance(300);
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundTest, MissingOrBrokenClipIsSilentAndTakesNoTime) {
    TRecordingSound rec;
    EXPECT_FALSE(PlaySound("data/sound/none.wav", SND_SYNC | SND_NODEFAULT));
    std::ofstream("uitest_broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    EXPECT_FALSE(PlaySound("uitest_broken.wav", SND_SYNC));
    EXPECT_EQ(timeGetTime(), 5000u);
    EXPECT_TRUE(rec.Events().empty());
}

// A supplied clip may be damaged anywhere in its header; none of them sounds or holds the
// program, from a file or from memory, and the player is told (PlaySound is false).
TEST_F(SoundTest, DamagedHeadersPlayNothingAndTakeNoTime) {
    auto patch = [](std::size_t at, std::uint32_t v, int bytes) {
        std::string w = MakeWave(500);
        for (int i = 0; i < bytes; ++i) w[at + i] = static_cast<char>((v >> (8 * i)) & 255);
        return w;
    };
    const std::string good = MakeWave(500);
    const std::uint32_t datasize = static_cast<std::uint32_t>(good.size() - 44);
    const struct {
        const char* what;
        std::string wav;
    } cases[] = {
        {"rate 0", patch(24, 0, 4)},
        {"rate 1", patch(24, 1, 4)},
        {"rate 10 MHz", patch(24, 10'000'000, 4)},
        {"rate 2^32 - 1", patch(24, 0xFFFFFFFF, 4)},
        {"no channels", patch(22, 0, 2)},
        {"7 bits", patch(34, 7, 2)},
        {"data past the end", patch(40, datasize + 2, 4)},
        {"data size 2^32 - 1", patch(40, 0xFFFFFFFF, 4)},
        {"format chunk past the end", patch(16, 0xFFFFFFF0, 4)},
    };
    TRecordingSound rec;
    for (const auto& c : cases) {
        std::ofstream("uitest_damaged.wav", std::ios::binary) << c.wav;
        EXPECT_FALSE(ParseWave(c.wav).has_value()) << c.what;
        EXPECT_FALSE(PlaySound("uitest_damaged.wav", SND_SYNC | SND_NODEFAULT)) << c.what;
        EXPECT_FALSE(PlaySound(TMemoryStream(c.wav), SND_SYNC | SND_MEMORY)) << c.what;
        EXPECT_EQ(timeGetTime(), 5000u) << c.what;
    }
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_TRUE(PlaySound(TMemoryStream(good), SND_SYNC | SND_MEMORY));
    EXPECT_EQ(timeGetTime(), 5500u);
}

// A sound clip of a minute is played, but a synchronous one holds the program for a few
// seconds at most.
TEST_F(SoundTest, LongClipWaitsNoLongerThanTheCap) {
    TRecordingSound rec;
    EXPECT_TRUE(PlaySound(TMemoryStream(MakeWave(60'000)), SND_SYNC | SND_MEMORY));
    EXPECT_EQ(timeGetTime(), 5000u + maxSoundWaitMs);
    ASSERT_EQ(rec.Events().size(), 2u);
    EXPECT_EQ(rec.Events()[0].durationMs, 60'000u);
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundTest, WithoutAnAudioDeviceTheTimingStays) {
    // The window system's own output: under the test platform there is no device.
    SetSoundDevice(nullptr);
    EXPECT_TRUE(PlaySound(TMemoryStream(MakeWave(250)), SND_SYNC | SND_MEMORY));
    EXPECT_EQ(timeGetTime(), 5250u);
}

TEST(WaveTest, HeadersGiveTheLength) {
    const struct { int rate, ms; } cases[] = {{8000, 1000}, {22050, 200}, {44100, 0}};
    for (const auto& c : cases) {
        auto info = ParseWave(MakeWave(static_cast<std::uint32_t>(c.ms), c.rate));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->durationMs, static_cast<std::uint32_t>(c.ms));
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, 1);
    }
    std::string wave = MakeWave(100);
    EXPECT_FALSE(ParseWave(wave.substr(0, 30)).has_value());  // cut inside the format chunk
    wave[20] = 2;                                             // not PCM
    EXPECT_FALSE(ParseWave(wave).has_value());
    EXPECT_FALSE(ParseWave("").has_value());
}

}  // namespace
