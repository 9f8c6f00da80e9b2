/*
 * Plays WAV clips and tracks their timing on the platform clock. PlaySound loads the bytes, and
 * Play parses them with ParseWave, stops the last clip, starts the new one on the current device
 * and records its start time and capped length. A synchronous call then sleeps for that length and
 * stops. SoundPlaying reads only the clock, so a silent or recording device keeps the same timing.
 * The device is the one SetSoundDevice installed, otherwise a static Qt audio sink.
 */
#include "platform/ui/Sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Files.h"

namespace {

// Reads a little-endian 32-bit value; the caller must ensure at+3 is inside b. For example, bytes
// 10 00 00 00 give 16.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The audio output of the machine; silent when there is none or the format is refused.
class TQtSound : public TSoundDevice {
public:
    void Start(const std::string&, std::string_view wav, const TWaveInfo& info) override {
        // Releases any previous sink before a new one is made, so one clip plays at a time.
        Stop();
        const QAudioDevice out = QMediaDevices::defaultAudioOutput();
        if (out.isNull()) return;
        QAudioFormat fmt;
        fmt.setChannelCount(info.channels);
        fmt.setSampleRate(info.sampleRate);
        // ParseWave only passes 8 or 16 bits, so anything not 8 here is 16-bit signed.
        fmt.setSampleFormat(info.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!out.isFormatSupported(fmt)) return;
        // Copies the sample bytes out of wav, which is only a view over the caller's bytes, into a
        // buffer the device owns.
        data_.assign(wav.substr(info.dataOffset, info.dataSize));
        sink_ = std::make_unique<QAudioSink>(out, fmt);
        // The whole clip goes into the device buffer at once, so it plays on without the
        // message loop (a synchronous clip waits outside it).
        sink_->setBufferSize(static_cast<qsizetype>(data_.size()));
        QIODevice* io = sink_->start();
        if (io) io->write(data_.data(), static_cast<qint64>(data_.size()));
    }
    void Stop() override {
        if (sink_) sink_->stop();
        sink_.reset();
    }

private:
    std::unique_ptr<QAudioSink> sink_;
    std::string data_;
};

// Set by SetSoundDevice; when null, Device falls back to the Qt output.
TSoundDevice* device = nullptr;
bool playing = false;
// startedAt and lengthMs let SoundPlaying answer from the clock alone.
std::uint32_t startedAt = 0, lengthMs = 0;

TSoundDevice& Device() {
    static TQtSound qtSound;
    return device ? *device : qtSound;
}

bool Play(const std::string& source, std::string_view wav, unsigned flags) {
    const std::optional<TWaveInfo> info = ParseWave(wav);
    if (!info) return false;
    // The previous clip is stopped only after the new bytes parse, so an unplayable clip leaves
    // the current sound running.
    StopSound();
    Device().Start(source, wav, *info);
    playing = true;
    startedAt = timeGetTime();
    // Only the wait is capped: a 10 s clip gives lengthMs 6000.
    lengthMs = std::min(info->durationMs, maxSoundWaitMs);
    // SND_ASYNC is the only flag consulted.
    if (!(flags & SND_ASYNC)) {
        Sleep(lengthMs);
        StopSound();
    }
    return true;
}

}  // namespace

std::optional<TWaveInfo> ParseWave(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    TWaveInfo info;
    bool haveFormat = false;
    std::size_t at = 12;
    // Walks chunk headers (4-byte id, 4-byte size) from offset 12, skipping unknown chunks until
    // the data chunk.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t size = Le32(b, at + 4);
        // Rejecting a size larger than the whole buffer keeps body + size from overflowing below.
        if (size > b.size()) return std::nullopt;
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            // Format tag 1 is uncompressed PCM.
            if (Le16(b, body) != 1) return std::nullopt;  // PCM only
            info.channels = Le16(b, body + 2);
            info.sampleRate = static_cast<int>(Le32(b, body + 4));
            info.bitsPerSample = Le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk that claims more than the file holds is a damaged clip.
            if (!haveFormat || size > b.size() - body) return std::nullopt;
            info.dataOffset = body;
            info.dataSize = size;
            break;
        }
        // Chunks are padded to even length: a 3-byte chunk at body 20 puts the next header at 24.
        at = body + size + (size & 1);
    }
    // dataOffset is still 0 only when no data chunk was found, because a real data body always
    // starts past offset 12.
    if (!haveFormat || info.dataOffset == 0 || info.channels < 1 || info.channels > 2 ||
        info.sampleRate < minSampleRate || info.sampleRate > maxSampleRate ||
        (info.bitsPerSample != 8 && info.bitsPerSample != 16))
        return std::nullopt;
    const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(info.sampleRate) *
                                         static_cast<std::uint64_t>(info.channels) * (info.bitsPerSample / 8);
    // Dividing by bytesPerSecond is safe because the checks above make it nonzero. For example,
    // 8000 Hz mono 16-bit is 16000 bytes/s, so 8000 data bytes last 500 ms.
    info.durationMs = static_cast<std::uint32_t>(info.dataSize * 1000ull / bytesPerSecond);
    return info;
}

bool PlaySound(const std::string& fileName, unsigned flags) {
    // A missing or unreadable file returns false before anything stops or starts.
    if (!FileExists(fileName)) return false;
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
    return Play(fileName, bytes, flags);
}

bool PlaySound(const TMemoryStream& clip, unsigned flags) { return Play("", clip.Bytes(), flags); }

void StopSound() {
    // Calls the device's Stop only once per started clip, so a recording device logs one stop per
    // start.
    if (!playing) return;
    playing = false;
    Device().Stop();
}

bool SoundPlaying() { return playing && timeGetTime() - startedAt < lengthMs; }

void SetSoundDevice(TSoundDevice* d) {
    // Stops first so the outgoing device gets the Stop for its own clip.
    StopSound();
    device = d;
}

void TRecordingSound::Start(const std::string& source, std::string_view, const TWaveInfo& info) {
    events_.push_back(Event{true, source, info.durationMs, timeGetTime()});
}

void TRecordingSound::Stop() { events_.push_back(Event{false, "", 0, timeGetTime()}); }

std::vector<std::string> TRecordingSound::Started() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.start) out.push_back(e.source);
    return out;
}

// Builds a mono 16-bit PCM file. At 100 ms and 8000 Hz that is 800 samples and 1600 data bytes, so
// the RIFF size field is 36 + 1600 = 1636.
std::string MakeWave(std::uint32_t ms, int sampleRate, int frequency) {
    const std::uint32_t samples = static_cast<std::uint32_t>(static_cast<std::uint64_t>(sampleRate) * ms / 1000);
    std::string out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto put16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    put32(36 + samples * 2);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<std::uint32_t>(sampleRate));
    // The byte rate is two bytes per mono 16-bit sample; the block align written next is 2.
    put32(static_cast<std::uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // An amplitude of 8000 stays well inside the signed 16-bit range.
        const double v = std::sin(2.0 * M_PI * frequency * i / sampleRate) * 8000.0;
        // Casting through int16_t keeps the two's-complement bits of negative samples.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}
