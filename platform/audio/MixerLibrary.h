#pragma once
// SDL_mixer, loaded when the sound card opens (on its worker thread, after the first frame)
// rather than linked: it and the codec libraries under it would cost every start milliseconds
// of linking before main. Only MixerAudioDevice calls it.

#include <SDL_mixer.h>

#include <string>

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;

  static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

  // The process's SDL_mixer, loaded on the first call from any thread; nullptr when it cannot
  // be, and then Problem() says why.
  static const MixerLibrary* Get();
  static const std::string& Problem();
};
