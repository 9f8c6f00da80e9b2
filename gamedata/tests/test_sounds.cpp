// The match sounds: PCM WAV files that the window can play, of sensible lengths.
#include <gtest/gtest.h>

#include <cmath>

#include "gamedata/tests/DataFiles.h"

namespace {

// The facts ReadWav gathers from one file. ok is set only once a data chunk after a 16-bit format
// chunk has been measured; the caller skips every other check otherwise.
struct Wav {
    bool ok = false;
    int channels = 0, rate = 0, bits = 0;
    double seconds = 0, peak = 0, clipped = 0;  // peak of full scale, share of samples at full scale
};

// Walks the RIFF chunks in order, reading little-endian fields with Le. It records its own
// failures, so callers only check ok.
Wav ReadWav(const std::string& path) {
    Wav w;
    const std::string s = DataBytes(path);
    if (s.size() < 12 || s.substr(0, 4) != "RIFF" || s.substr(8, 4) != "WAVE") {
        ADD_FAILURE() << path << " is not a RIFF WAVE file";
        return w;
    }
    // The RIFF size counts everything after its own eight bytes of id and size field.
    EXPECT_EQ(Le(s, 4, 4), s.size() - 8) << path << ": RIFF size";
    bool fmt = false;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::size_t len = Le(s, at + 4, 4);
        if (at + 8 + len > s.size()) {
            ADD_FAILURE() << path << ": chunk " << id << " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            EXPECT_GE(len, 16u);
            EXPECT_EQ(Le(s, at + 8, 2), 1u) << path << ": not PCM";
            w.channels = static_cast<int>(Le(s, at + 10, 2));
            w.rate = static_cast<int>(Le(s, at + 12, 4));
            w.bits = static_cast<int>(Le(s, at + 22, 2));
            // For 44100 Hz stereo 16-bit, block align is 2 × 16 / 8 = 4 and byte rate is 44100 × 4
            // = 176400.
            EXPECT_EQ(Le(s, at + 20, 2), std::uint32_t(w.channels * w.bits / 8)) << path << ": block align";
            EXPECT_EQ(Le(s, at + 16, 4), std::uint32_t(w.rate * w.channels * w.bits / 8)) << path << ": byte rate";
            fmt = true;
        } else if (id == "data") {
            if (!fmt || w.bits != 16 || w.channels < 1) {
                ADD_FAILURE() << path << ": data before a 16-bit format chunk";
                return w;
            }
            // n counts 16-bit samples across all channels, so seconds also divides by the channel
            // count: 88200 samples of stereo at 22050 Hz give 2.0 s.
            const std::size_t n = len / 2;
            EXPECT_EQ(len % (2 * w.channels), 0u) << path;
            int peak = 0;
            std::size_t full = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const int v = static_cast<std::int16_t>(Le(s, at + 8 + 2 * i, 2));
                peak = std::max(peak, std::abs(v));
                // Both 32767 and -32768 count as full scale.
                full += std::abs(v) >= 32767;
            }
            w.seconds = double(n) / w.channels / w.rate;
            w.peak = peak / 32768.0;
            w.clipped = n ? double(full) / n : 0;
            w.ok = true;
        }
        // A chunk of odd length is followed by one pad byte, which the walk skips.
        at += 8 + len + (len & 1);
    }
    if (!w.ok) ADD_FAILURE() << path << " has no data chunk";
    return w;
}

}  // namespace

TEST(Sounds, ClipsArePcmOfTheirLengths) {
    const struct {
        const char* path;
        double minSeconds, maxSeconds;
    } clips[] = {
        // The window waits for both whistles.
        {DATA "sound/mstart.wav", 0.2, 0.9}, {DATA "sound/mend.wav", 0.3, 0.9}, {DATA "sound/post.wav", 0.1, 1.5},
        {DATA "sound/goal.wav", 1.5, 6.0},   {DATA "sound/home.wav", 1.5, 6.0},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.path);
        const Wav w = ReadWav(c.path);
        if (!w.ok) continue;
        EXPECT_GE(w.rate, 8000);
        EXPECT_LE(w.rate, 48000);
        EXPECT_GE(w.seconds, c.minSeconds);
        EXPECT_LE(w.seconds, c.maxSeconds);
        EXPECT_GT(w.peak, 0.3) << "too quiet";
        EXPECT_LT(w.clipped, 0.001) << "clipped";
    }
}
