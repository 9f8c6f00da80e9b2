#pragma once
// Sound as the game plays it: a WAV clip from a file or from memory, synchronously (the
// program waits for the clip's length on the platform clock, without running the message
// loop, and never longer than maxSoundWaitMs) or not; one sound at a time, a new one stops
// the last. A missing file or a clip that is not a playable WAV is silent and takes no time. Without an audio device
// the clip is silent but keeps its timing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TMemoryStream.h"

constexpr unsigned SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004,
                   SND_FILENAME = 0x00020000;

// True when the clip started. The flags say SND_ASYNC or not; SND_NODEFAULT is the only
// behaviour (no fallback sound).
bool PlaySound(const std::string& fileName, unsigned flags);
bool PlaySound(const TMemoryStream& clip, unsigned flags);
// Stops the sound playing, if any.
void StopSound();
// True while the last clip started has not reached its end on the platform clock.
bool SoundPlaying();

// The match frame clock asks for a 1 ms timer period; the platform clock already has it.
inline void timeBeginPeriod(unsigned) {}
inline void timeEndPeriod(unsigned) {}

// Sample rates a clip may have; anything else is a damaged header (a rate of 1 would make
// a short clip last hours).
constexpr int minSampleRate = 1000, maxSampleRate = 192000;
// No synchronous clip holds the program longer than this, whatever its length.
constexpr std::uint32_t maxSoundWaitMs = 6000;

// The PCM layout of a WAV clip.
struct TWaveInfo {
    int channels = 0, sampleRate = 0, bitsPerSample = 0;
    std::size_t dataOffset = 0, dataSize = 0;
    std::uint32_t durationMs = 0;
};
// Reads the RIFF headers; nothing when the bytes are not an uncompressed PCM WAV of 1 or 2
// channels, 8 or 16 bits and a sample rate in range whose data lies inside the bytes.
std::optional<TWaveInfo> ParseWave(std::string_view bytes);

// Where clips sound. The window system's audio output is in force unless a test installs
// another.
class TSoundDevice {
public:
    virtual ~TSoundDevice() = default;
    // `source` is the file name, or "" for a clip from memory.
    virtual void Start(const std::string& source, std::string_view wav, const TWaveInfo& info) = 0;
    virtual void Stop() = 0;
};
void SetSoundDevice(TSoundDevice* device);  // nullptr restores the window system's

// A test double that records what was played and stopped, with the clock time.
class TRecordingSound : public TSoundDevice {
public:
    struct Event {
        bool start = true;   // false: a stop
        std::string source;  // file name, "" from memory
        std::uint32_t durationMs = 0;
        std::uint32_t at = 0;  // timeGetTime when it happened
    };
    TRecordingSound() { SetSoundDevice(this); }
    ~TRecordingSound() override { SetSoundDevice(nullptr); }
    void Start(const std::string& source, std::string_view wav, const TWaveInfo& info) override;
    void Stop() override;
    const std::vector<Event>& Events() const { return events_; }
    // Sources of the clips started, in order.
    std::vector<std::string> Started() const;

private:
    std::vector<Event> events_;
};

// A PCM WAV file image of `ms` milliseconds of a tone (for tests).
std::string MakeWave(std::uint32_t ms, int sampleRate = 8000, int frequency = 440);
