/*
 * Builds sounds as lists of voices and turns them into 16-bit samples. EffectVoices and Music only
 * describe the voices; Render adds each one into a shared float buffer, and Finish scales the sum
 * to a chosen peak once all of them are in. The noise seed is passed from voice to voice and
 * starts from a constant, so a sound comes out the same on each run. ToWav is a separate last step
 * that wraps finished samples in a file image.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Soft, Noise };

// One voice: a tone or filtered noise under an attack and an exponential decay.
struct Voice {
  double start = 0, length = 0.1;  // seconds
  double f0 = 440, f1 = 440;       // Hz, swept exponentially over the length
  Wave wave = Wave::Sine;
  float amp = 0.5f;
  double attack = 0.005, decay = 0.1;  // seconds; decay is the time constant
  float lowpass = 0.3f;                // noise only: 0 (dull) to 1 (bright)
};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A voice of steady pitch: f0 and f1 are equal, so Render's sweep factor stays 1. The attack keeps
// its 5 ms default.
Voice Tone(double start, double length, int note, Wave wave, float amp, double decay) {
  Voice v;
  v.start = start;
  v.length = length;
  v.f0 = v.f1 = Midi(note);
  v.wave = wave;
  v.amp = amp;
  v.decay = decay;
  return v;
}

// The phase counts cycles, not radians, and only its fraction matters: 2.25 is a quarter of the
// way through a wave. The triangle begins at its peak, 1 at p = 0 and -1 at p = 0.5, so it relies
// on the attack to start without a click. Noise is made in Render.
float Oscillate(Wave wave, double phase) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * kPi * p));
    case Wave::Triangle: return static_cast<float>(4 * std::fabs(p - 0.5) - 1);
    // A square with its edges rounded by the first three odd harmonics only.
    case Wave::Soft:
      return static_cast<float>(std::sin(2 * kPi * p) + std::sin(6 * kPi * p) / 3 + std::sin(10 * kPi * p) / 5) * 0.8f;
    case Wave::Noise: return 0;
  }
  return 0;
}

// Adds the voice to what is already in the buffer, growing it with silence when the voice ends
// later, so voices may overlap and come in any order.
void Render(std::vector<float>& out, const Voice& v, uint32_t& seed) {
  const size_t begin = static_cast<size_t>(v.start * SoundSynth::kSampleRate);
  const size_t count = static_cast<size_t>(v.length * SoundSynth::kSampleRate);
  const size_t fade = std::min<size_t>(count, SoundSynth::kSampleRate / 200);  // 5 ms against clicks
  if (out.size() < begin + count) out.resize(begin + count, 0.f);
  double phase = 0;
  float filtered = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / SoundSynth::kSampleRate;
    // Equal times give equal pitch ratios: a sweep from 520 to 1000 Hz is at about 721 Hz halfway,
    // not 760. Both frequencies must be above zero.
    double f = v.f0 * std::pow(v.f1 / v.f0, t / v.length);
    // Summing the phase step by step keeps the wave continuous while the frequency moves;
    // multiplying the current frequency by the time would bend the pitch.
    phase += f / SoundSynth::kSampleRate;
    // A linear rise to 1 over the attack, then a fall to about 37% for each decay constant that
    // passes.
    double env = (t < v.attack ? t / v.attack : 1.0) * std::exp(-std::max(0.0, t - v.attack) / v.decay);
    // The decay never quite reaches zero, so the last samples are also ramped down: with a fade of
    // 220 the factor runs from 1 to 1/220.
    if (i + fade >= count) env *= static_cast<double>(count - i) / fade;
    float s;
    if (v.wave == Wave::Noise) {
      seed = seed * 1664525u + 1013904223u;  // fixed generator: the same sound every start
      // The top 24 bits of the seed fit a float exactly and map to -1 up to just below 1.
      float white = static_cast<float>(seed >> 8) / 8388608.f - 1.f;
      // Each sample moves the output by the lowpass fraction of its distance to the new noise
      // value, so a small fraction smooths away the fast changes.
      filtered += v.lowpass * (white - filtered);
      s = filtered;
    } else {
      s = Oscillate(v.wave, phase);
    }
    out[begin + i] += static_cast<float>(s * env * v.amp);
  }
}

std::vector<int16_t> Finish(std::vector<float> mix, float peakTarget) {
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // Scales the loudest sample to the target: a peak of 1.5 with a target of 0.6 gives a gain of
  // 0.4. Voice amplitudes therefore set only the balance within a sound. Silence gets gain 0
  // instead of a division by zero.
  float gain = peak > 0 ? peakTarget / peak : 0;
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.f, 1.f) * 32767));
  return pcm;
}

// The names must match those in EffectNames; a name listed there without a branch here would be
// accepted by the player but give no samples.
std::vector<Voice> EffectVoices(const std::string& name) {
  std::vector<Voice> v;
  if (name == "Popup") {  // a quick upward bloop
    Voice a;
    a.length = 0.15, a.f0 = 520, a.f1 = 1000, a.amp = 0.9f, a.decay = 0.07;
    Voice b = a;
    b.f0 = 1040, b.f1 = 2000, b.amp = 0.15f;
    v = {a, b};
  } else if (name == "Notification") {  // a soft falling two-tone "uh-oh"
    v = {Tone(0, 0.2, 76, Wave::Triangle, 0.8f, 0.12), Tone(0.17, 0.34, 72, Wave::Triangle, 0.8f, 0.16)};
  } else if (name == "Upgrade") {  // a rising arpeggio with a sparkle
    int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) v.push_back(Tone(i * 0.065, 0.18, notes[i], Wave::Soft, 0.35f, 0.08));
    v.push_back(Tone(0.27, 0.3, 96, Wave::Sine, 0.25f, 0.1));
  } else if (name == "Cash") {  // a coin: short blip then a ringing bell
    v = {Tone(0, 0.08, 83, Wave::Sine, 0.7f, 0.04), Tone(0.06, 0.4, 88, Wave::Sine, 0.8f, 0.13),
         Tone(0.06, 0.25, 107, Wave::Sine, 0.12f, 0.06)};
  } else if (name == "Collect") {  // a rising shower of blips
    int notes[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 6; ++i) v.push_back(Tone(i * 0.045, 0.13, notes[i], Wave::Sine, 0.5f, 0.045));
  } else if (name == "Boost") {  // a whoosh that climbs
    Voice sweep;
    sweep.length = 0.6, sweep.f0 = 180, sweep.f1 = 1100, sweep.wave = Wave::Triangle, sweep.amp = 0.6f;
    sweep.attack = 0.05, sweep.decay = 0.4;
    Voice air;
    air.length = 0.5, air.wave = Wave::Noise, air.amp = 0.35f, air.attack = 0.15, air.decay = 0.2, air.lowpass = 0.12f;
    v = {sweep, air};
  } else if (name == "Paper") {  // two rustles of a sheet
    Voice a;
    a.length = 0.1, a.wave = Wave::Noise, a.amp = 0.6f, a.attack = 0.01, a.decay = 0.04, a.lowpass = 0.5f;
    Voice b = a;
    b.start = 0.11, b.length = 0.15, b.amp = 0.5f, b.decay = 0.06, b.lowpass = 0.35f;
    v = {a, b};
  } else if (name == "Rewarded") {  // a small fanfare ending on a major chord
    int notes[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) v.push_back(Tone(i * 0.08, 0.2, notes[i], Wave::Triangle, 0.5f, 0.1));
    for (int n : {79, 84, 88}) v.push_back(Tone(0.25, 0.65, n, Wave::Triangle, 0.35f, 0.3));
  } else if (name == "Purchased") {  // a register: a low thunk and a double bell
    v = {Tone(0, 0.09, 45, Wave::Sine, 0.6f, 0.04), Tone(0.03, 0.35, 88, Wave::Sine, 0.6f, 0.12),
         Tone(0.11, 0.45, 93, Wave::Sine, 0.6f, 0.16), Tone(0.11, 0.2, 112, Wave::Sine, 0.1f, 0.05)};
  }
  return v;
}

}  // namespace

const std::vector<std::string>& SoundSynth::EffectNames() {
  static const std::vector<std::string> names = {"Popup", "Notification", "Upgrade", "Cash",     "Collect",
                                                 "Boost", "Paper",        "Rewarded", "Purchased"};
  return names;
}

const std::string& SoundSynth::MusicName() {
  static const std::string name = "Background";
  return name;
}

std::vector<int16_t> SoundSynth::Effect(const std::string& name) {
  std::vector<Voice> voices = EffectVoices(name);
  if (voices.empty()) return {};
  std::vector<float> mix;
  uint32_t seed = 12345;
  // The seed runs on through the voices, so the two rustles of "Paper" draw different noise.
  for (const Voice& v : voices) Render(mix, v, seed);
  return Finish(std::move(mix), 0.6f);
}

std::vector<int16_t> SoundSynth::Music() {
  // 100 beats a minute, four bars of C, Am, F, G.
  constexpr double beat = 0.6;
  constexpr int bars = 4;
  const int roots[bars] = {48, 45, 41, 43};
  const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  struct Note { double at, length; int note; };
  // Times and lengths are in beats from the start of the tune, so bar n begins at 4n, counting
  // from 0.
  const Note melody[] = {
      {0, 1, 76},  {1, .5, 79},   {1.5, .5, 84}, {2, 1, 79},  {3, 1, 76},                    // C
      {4, .5, 76}, {4.5, .5, 72}, {5, 1, 69},    {6, 1, 72},  {7, 1, 76},                    // Am
      {8, 1, 77},  {9, .5, 81},   {9.5, .5, 84}, {10, 1, 81}, {11, .5, 77}, {11.5, .5, 76},  // F
      {12, 1, 74}, {13, 1, 79},   {14, 1, 71},   {15, 1, 74}};                               // G
  std::vector<Voice> voices;
  // The bass falls on beats 0 and 2 of each bar and the chords on 1 and 3.
  for (int bar = 0; bar < bars; ++bar) {
    double t = bar * 4 * beat;
    for (int half = 0; half < 2; ++half)
      voices.push_back(Tone(t + half * 2 * beat, 2 * beat, roots[bar], Wave::Sine, 0.55f, 0.5));
    for (int off : {1, 3})
      for (int n : chords[bar]) voices.push_back(Tone(t + off * beat, 0.5 * beat, n, Wave::Triangle, 0.1f, 0.12));
  }
  for (const Note& n : melody) {
    // The extra 0.4 seconds let a note ring under the next. The last one starts at 9.0 s and ends
    // at 10.0 s, past the 9.6 s loop.
    voices.push_back(Tone(n.at * beat, n.length * beat + 0.4, n.note, Wave::Sine, 0.32f, 0.3));
    voices.push_back(Tone(n.at * beat, n.length * beat + 0.2, n.note + 12, Wave::Sine, 0.05f, 0.15));
  }
  std::vector<float> mix;
  uint32_t seed = 1;
  for (Voice& v : voices) {
    v.attack = std::min(v.attack, 0.02);
    Render(mix, v, seed);
  }
  // Fold what rings past the end onto the start, so the loop plays on without a seam.
  const size_t loop = static_cast<size_t>(bars * 4 * beat * kSampleRate);
  // Must come before Finish, since the added tail can raise the peak. The tail is far shorter than
  // the loop, so it folds only once.
  for (size_t i = loop; i < mix.size(); ++i) mix[i - loop] += mix[i];
  mix.resize(loop);
  return Finish(std::move(mix), 0.45f);
}

std::vector<uint8_t> SoundSynth::ToWav(const std::vector<int16_t>& pcm, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  // Bytes go out lowest first by shifting, as WAV needs, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  // Counts everything after this field: 100 samples are 200 data bytes, so 236 is written and the
  // whole image is 244 bytes.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  for (int16_t s : pcm) u16(static_cast<uint16_t>(s));
  return out;
}
