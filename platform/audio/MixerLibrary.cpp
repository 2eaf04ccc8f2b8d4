/*
 * Loads SDL_mixer at run time and hands out either a full table of its functions or none. Get and
 * Problem both go through Process, whose static local makes the first caller run Load while other
 * threads wait for it.
 */
#include "platform/audio/MixerLibrary.h"

#include "platform/SharedLibrary.h"

namespace {

struct Loaded {
  MixerLibrary library;
  std::string problem;  // empty when the library is ready
};

Loaded Load() {
  Loaded l;
  void* handle = SharedLibrary::Open(MixerLibrary::kFile, "libsdl2-mixer-2.0-0", l.problem);
  if (!handle) {
    l.problem = "the sound library " + l.problem;
    return l;
  }
  MixerLibrary& m = l.library;
  // The single & evaluates every operand, so the remaining symbols are still looked up after one
  // fails; && would stop there.
  bool all = SharedLibrary::Resolve(handle, "Mix_OpenAudio", m.OpenAudio, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_CloseAudio", m.CloseAudio, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_AllocateChannels", m.AllocateChannels, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_ReserveChannels", m.ReserveChannels, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_FreeChunk", m.FreeChunk, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_PlayChannel", m.PlayChannel, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_HaltChannel", m.HaltChannel, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_Playing", m.Playing, l.problem) &
             SharedLibrary::Resolve(handle, "Mix_Volume", m.Volume, l.problem);
  // Leaves no half-filled table behind. Get decides by the problem text rather than by these
  // pointers, so a failed lookup must have left text there.
  if (!all) l.library = {};
  return l;
}

// Never destroyed, like the library itself: a device closed while the process ends may reach it
// after other statics are gone.
const Loaded& Process() {
  static const Loaded* loaded = new Loaded(Load());
  return *loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  const Loaded& l = Process();
  return l.problem.empty() ? &l.library : nullptr;
}

const std::string& MixerLibrary::Problem() { return Process().problem; }
