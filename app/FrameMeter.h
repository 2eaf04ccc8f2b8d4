#pragma once
// The window's frame meter: times the phases of every frame into FrameStats, counts the game's
// heap allocations and what drawing submitted, and keeps the text of the frame-time overlay (F3)
// and of --stats.

#include <cstdint>
#include <string>

#include "platform/FrameStats.h"
#include "platform/render/DrawCounts.h"

class FrameMeter {
 public:
  FrameMeter();
  // At the start of a frame, before input.
  void Begin();
  // After each phase, in frame order.
  void Mark(FrameStats::Phase phase);
  // After the present; the first one notes when the first frame was on screen.
  void End();
  // A scene is on screen for the first time this frame: its warm-up starts.
  void SceneShown() { stats_.SceneShown(); }
  // What the frame's drawing submitted; screenPixels is the canvas's area in physical pixels.
  void AddDraws(const DrawCounts& counts, double screenPixels);

  // A line for the overlay, remade twice a second so that showing it costs almost nothing.
  const std::string& OverlayText() const { return overlay_; }
  // Percentiles and the process figures, for --stats.
  std::string Report() const;

 private:
  FrameStats stats_;
  uint64_t begin_ = 0, mark_ = 0;
  uint64_t allocationsAtBegin_ = 0, threadAllocationsAtBegin_ = 0, writesAtBegin_ = 0;
  double firstFrameUnix_ = 0;
  double cpuAtFirstFrame_ = 0;
  uint64_t framesAtFirst_ = 0;
  uint64_t sinceOverlay_ = 0;
  double windowGame_ = 0, windowFrame_ = 0, windowGameMax_ = 0;
  DrawCounts draws_, windowDraws_;
  uint64_t drawnFrames_ = 0;
  double screenPixels_ = 0;
  std::string overlay_;
};
