/*
 * Turns an entry's running time into a clip position: looping wraps, otherwise it holds.
 */
#include "platform/anim/TrackEntry.h"

#include <algorithm>
#include <cmath>

float TrackEntry::AnimationTime() const {
  double d = animation_->duration;
  if (trackTime <= 0 || d <= 0) return 0;
  if (!loop) return static_cast<float>(std::min(trackTime, d));
  return static_cast<float>(std::fmod(trackTime, d));
}
