#pragma once
// One clip playing (or queued) on a track of a figure. The pointer handed out by SetAnimation
// and AddAnimation stays valid until the entry is replaced or cleared, and through the event
// dispatch of the frame in which that happens.

#include <memory>
#include <string>

#include "platform/anim/SkeletonData.h"

class TrackEntry {
 public:
  // The figure is held so that the clip outlives any reload of the library.
  TrackEntry(int track, std::shared_ptr<const SkeletonData> figure, const AnimationData& clip, bool looping)
      : trackIndex(track), animationName(clip.name), loop(looping), figure_(std::move(figure)), animation_(&clip) {}

  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  // Seconds of this entry's own time; negative while a queued start delay runs.
  double trackTime = 0;
  // Multiplies the figure's time scale for this entry only.
  float timeScale = 1;
  // For a queued entry: it starts when the entry before it reaches this track time.
  float delay = 0;

  // The clip's length in seconds.
  float AnimationEnd() const { return animation_->duration; }
  const AnimationData& animation() const { return *animation_; }
  // Seconds into the current pass of the clip.
  float AnimationTime() const;
  // True once the clip has played to its end at least once.
  bool IsComplete() const { return trackTime >= animation_->duration; }
  // Passes whose completion has been raised (a non-looping clip completes once).
  int completedPasses() const { return completedPasses_; }

  // Makes a spare entry new again for another clip, reusing its name's storage.
  void Reset(int track, const std::shared_ptr<const SkeletonData>& figure, const AnimationData& clip, bool looping) {
    trackIndex = track;
    animationName.assign(clip.name);
    loop = looping;
    trackTime = 0;
    timeScale = 1;
    delay = 0;
    completedPasses_ = 0;
    started_ = false;
    figure_ = figure;
    animation_ = &clip;
  }

 private:
  friend class SkeletonAnimation;
  int completedPasses_ = 0;
  bool started_ = false;  // events at time 0 of the first pass were raised
  std::shared_ptr<const SkeletonData> figure_;
  const AnimationData* animation_;
};
