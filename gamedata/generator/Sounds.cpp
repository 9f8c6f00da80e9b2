/*
 * Synthesises the game's short sound effects as sample buffers and packs any buffer into a 16-bit
 * mono WAV file held in a string. Each public sound sizes its buffer with Count, draws its
 * randomness from an Rng built from its own fixed seed, and ends by scaling its peak with
 * Normalise. The whistles add AddBlast tones into one buffer. The cheers come from Crowd, which
 * mixes filtered noise with 48 formant voices and then scales the mix by a level curve. The post
 * clang sums decaying partials.
 */
#include "gamedata/generator/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamedata/generator/Canvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSoundRate;

// Second-order filter section (the usual bandpass, highpass and lowpass forms).
class Biquad {
public:
    // w is the corner or centre frequency in radians per sample, and alpha = sin(w)/(2q) sets the
    // width. The raw coefficients are passed on, and the constructor divides them by a0.
    static Biquad Bandpass(double f, double q) {
        const double w = 2 * kPi * f / kRate, al = std::sin(w) / (2 * q), cw = std::cos(w);
        return Biquad(al, 0, -al, 1 + al, -2 * cw, 1 - al);
    }
    static Biquad Highpass(double f, double q) {
        const double w = 2 * kPi * f / kRate, al = std::sin(w) / (2 * q), cw = std::cos(w);
        return Biquad((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + al, -2 * cw, 1 - al);
    }
    static Biquad Lowpass(double f, double q) {
        const double w = 2 * kPi * f / kRate, al = std::sin(w) / (2 * q), cw = std::cos(w);
        return Biquad((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + al, -2 * cw, 1 - al);
    }
    // Direct form I: the filter keeps its last two inputs and outputs. Each signal stream
    // therefore needs its own instance, because a shared one would mix the histories of two
    // streams.
    double Step(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::size_t Count(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Attack, hold and release in seconds; 0..1.
double Envelope(double t, double attack, double length, double release) {
    // Attack 0.012, length 0.52 and release 0.045 give 0.5 at t = 0.006 and about 0.44 at t = 0.5.
    // When the attack and release overlap, the attack branch is tested first and wins.
    if (t < 0 || t > length) return 0;
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1;
}

// An all-zero buffer is left as it is. Any other buffer is scaled so that its largest magnitude
// equals peak, and signs are kept.
void Normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// A referee's pea whistle: a shrill tone warbled by the pea, with some breath.
void AddBlast(Samples& out, double start, double length, Rng& rng) {
    Biquad breath = Biquad::Highpass(2500, 0.7);
    double phase = 0;
    const std::size_t first = Count(start), n = Count(length);
    // The bound on first + i cuts off a blast that runs past the buffer rather than writing beyond
    // its end.
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const double t = i / kRate;
        const double warble = std::sin(2 * kPi * 31 * t);
        // The pitch swings ±140 Hz at 31 Hz and climbs 180 Hz during the first 0.04 s, so its
        // centre moves from 2950 Hz to 3130 Hz.
        const double f = 2950 + 140 * warble + 180 * std::min(1.0, t / 0.04);
        // Accumulating the phase keeps the waveform continuous while f changes. Computing
        // sin(2πft) directly would jump whenever f moved.
        phase += 2 * kPi * f / kRate;
        // The warble also moves the amplitude between 0.5 and 1.0. A second harmonic is added at
        // 0.22.
        const double tone = (0.75 + 0.25 * warble) * std::sin(phase) + 0.22 * std::sin(2 * phase + 0.4);
        const double air = breath.Step(rng.Real() * 2 - 1);
        out[first + i] += Envelope(t, 0.012, length, 0.045) * (tone + 0.12 * air);
    }
}

// Many voices shouting over a broad roar; the level follows `shape` (0..1 over time).
Samples Crowd(double seconds, std::uint32_t seed, double (*shape)(double t)) {
    Samples out(Count(seconds), 0.0);
    Rng rng(seed);
    // All three bandpasses take the same noise sample, so together they give one roar with three
    // weighted bands.
    Biquad low = Biquad::Bandpass(420, 0.6), mid = Biquad::Bandpass(1150, 0.8), air = Biquad::Bandpass(2600, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double n = rng.Real() * 2 - 1;
        out[i] = 1.0 * low.Step(n) + 0.7 * mid.Step(n) + 0.25 * air.Step(n);
    }
    // Voices: buzzing pulses through two vowel formants, each with its own rise and fall.
    for (int v = 0; v < 48; ++v) {
        const double pitch = rng.Range(140, 420), onset = rng.Range(0.0, 0.5), len = rng.Range(1.2, seconds - onset);
        const double f1 = rng.Range(600, 850), f2 = rng.Range(1000, 1500), vib = rng.Range(4, 7);
        const double glide = rng.Range(-0.15, 0.25), gain = rng.Range(0.3, 1.0);
        Biquad form1 = Biquad::Bandpass(f1, 4), form2 = Biquad::Bandpass(f2, 5);
        double phase = rng.Real();
        const std::size_t first = Count(onset), n = Count(len);
        for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
            const double t = i / kRate;
            const double f = pitch * (1 + glide * std::min(1.0, t / 0.6)) * (1 + 0.02 * std::sin(2 * kPi * vib * t));
            // Here the phase is counted in cycles and wrapped into [0, 1).
            phase += f / kRate;
            phase -= std::floor(phase);
            // The pulse is high for 12% of each cycle. The low level of -0.136 makes the mean 0.12
            // − 0.88 × 0.136 ≈ 0.0003, which is nearly zero.
            const double pulse = phase < 0.12 ? 1.0 : -0.136;
            const double e = Envelope(t, 0.15, len, 0.6) * gain;
            out[first + i] += 0.35 * e * (form1.Step(pulse) + 0.6 * form2.Step(pulse));
        }
    }
    // The level curve is applied after the voices are added, so it scales the roar and the voices
    // alike.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= shape(i / kRate);
    return out;
}

double GoalShape(double t) {
    const double rise = std::min(1.0, t / 0.25);
    // The level ramps up over 0.25 s, holds until 2 s and reaches zero at 3.5 s. For example, t =
    // 2.75 gives 0.5.
    return rise * (t < 2.0 ? 1.0 : std::max(0.0, 1.0 - (t - 2.0) / 1.5));
}

double HomeShape(double t) {
    const double rise = std::min(1.0, t / 0.2);
    // The level holds until 3 s and fades to zero at 4.5 s. A slow sway between 0.7 and 1.0 rides
    // on top of it.
    return rise * (t < 3.0 ? 1.0 : std::max(0.0, 1.0 - (t - 3.0) / 1.5)) * (0.85 + 0.15 * std::sin(t * 2.2));
}

}  // namespace

Samples KickOffWhistle() {
    Samples s(Count(0.55), 0.0);
    Rng rng(101);
    AddBlast(s, 0.0, 0.52, rng);
    Normalise(s, 0.7);
    return s;
}

Samples FinalWhistle() {
    Samples s(Count(0.8), 0.0);
    Rng rng(202);
    // The sound is two 0.14 s pips 0.2 s apart, then a 0.38 s blast that ends at 0.78 s, inside
    // the 0.8 s buffer. All three blasts draw from one rng.
    AddBlast(s, 0.0, 0.14, rng);
    AddBlast(s, 0.2, 0.14, rng);
    AddBlast(s, 0.4, 0.38, rng);
    Normalise(s, 0.7);
    return s;
}

Samples GoalCheer() {
    Samples s = Crowd(3.6, 303, GoalShape);
    Normalise(s, 0.8);
    return s;
}

Samples HomeCheer() {
    Samples s = Crowd(4.6, 404, HomeShape);
    // The crowd is brought to 0.6 first so that the claps at 0.35 sit at a known ratio to it. The
    // final Normalise rescales the sum.
    Normalise(s, 0.6);
    // Rhythmic clapping from the home end: many hands around each beat.
    Rng rng(405);
    Biquad hp = Biquad::Highpass(900, 0.7);
    Samples claps(s.size(), 0.0);
    // There are seven beats, from 0.9 s to 3.66 s. Each has 30 hands jittered by ±20 ms, and each
    // hand is an 18 ms noise burst that decays with a 5 ms time constant.
    for (double beat = 0.9; beat < 3.9; beat += 0.46) {
        for (int h = 0; h < 30; ++h) {
            const std::size_t at = Count(beat + rng.Range(-0.02, 0.02));
            const double gain = rng.Range(0.4, 1.0);
            for (std::size_t i = 0; i < Count(0.018) && at + i < claps.size(); ++i)
                claps[at + i] += gain * (rng.Real() * 2 - 1) * std::exp(-(i / kRate) / 0.005);
        }
    }
    // The highpass runs over the summed claps, leaving the crack of each clap.
    for (double& v : claps) v = hp.Step(v);
    Normalise(claps, 0.35);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += claps[i];
    Normalise(s, 0.8);
    return s;
}

Samples PostClang() {
    Samples s(Count(0.75), 0.0);
    Rng rng(505);
    // Each row holds a frequency in Hz, an amplitude and a decay time in seconds. The pitch starts
    // 0.2% sharp and settles over about 0.05 s.
    const double partials[][3] = {
        {410, 1.0, 0.42}, {1090, 0.6, 0.3}, {2170, 0.45, 0.2}, {3350, 0.3, 0.12}, {4720, 0.18, 0.07}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = i / kRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::exp(-t / p[2]) * std::sin(2 * kPi * p[0] * t * (1 + 0.002 * std::exp(-t / 0.05)));
        v += 0.9 * std::exp(-t / 0.05) * std::sin(2 * kPi * 95 * t);  // the thud of the ball
        v += 0.5 * std::exp(-t / 0.004) * (rng.Real() * 2 - 1);       // the hit
        // The 1 ms fade-in keeps the sound from starting with a click.
        s[i] = v * std::min(1.0, t / 0.001);
    }
    Normalise(s, 0.8);
    return s;
}

std::string WavFile(const Samples& s) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 255));
        out.push_back(static_cast<char>(v >> 8));
    };
    // Each sample takes 2 bytes. The 36 counts "WAVE", the 24-byte fmt chunk and the 8-byte data
    // header.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSoundRate);
    // The byte rate is the sample rate times 2 bytes per frame. The block alignment is 2 and the
    // sample size is 16 bits.
    u32(kSoundRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (double v : s) {
        // Samples are clamped to ±1 and scaled to ±32767. Casting through int16 yields the
        // two's-complement bits, which u16 writes low byte first.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}
