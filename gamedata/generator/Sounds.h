#pragma once
// The match sounds under data/sound/, synthesised as 16-bit mono PCM WAV files.
#include <string>
#include <vector>

constexpr int kSoundRate = 22050;

using Samples = std::vector<double>;  // -1..1 at kSoundRate

Samples KickOffWhistle();  // one blast
Samples FinalWhistle();    // two short blasts and a long one
Samples GoalCheer();       // the crowd's roar
Samples HomeCheer();       // the home crowd: roar and clapping
Samples PostClang();       // the ball against the woodwork

// A complete WAV file image: RIFF, "fmt " (PCM, mono, 16 bits), "data".
std::string WavFile(const Samples& s);
