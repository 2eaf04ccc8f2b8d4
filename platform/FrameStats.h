#pragma once
// Frame times of a run, by phase, kept as histograms so recording a frame allocates nothing and
// a run of any length costs the same memory. Read by the frame-time overlay (F3) and printed
// at exit by --stats.
//
//   stats.Record(FrameStats::Phase::Update, seconds);
//   stats.EndFrame({allocationsOnTheFrameThread, allocationsElsewhere, wroteTheSave});
//   stats.Percentile(FrameStats::Phase::Update, 0.99);  // seconds

#include <array>
#include <cstdint>
#include <string>

class FrameStats {
 public:
  enum class Phase { Update, Draw, Present, Frame, Count };
  static constexpr size_t kPhases = static_cast<size_t>(Phase::Count);
  static constexpr double kBinSeconds = 10e-6;  // 10 µs resolution
  static constexpr size_t kBins = 20000;         // up to 200 ms; longer frames count as 200 ms

  void Record(Phase phase, double seconds);
  // The heap allocations made by the game's code while a frame ran: on the frame's own thread,
  // and on the others (the save's worker, sound). A frame that hands the save to its writer
  // copies the record, so it may allocate.
  struct Allocations {
    uint64_t frameThread = 0;
    uint64_t otherThreads = 0;
    bool wroteSave = false;
  };
  // Closes the frame: its phases and its allocations.
  void EndFrame(const Allocations& allocations);

  uint64_t frames() const { return frames_; }
  uint64_t countedFrames() const { return countedFrames_; }
  // Upper edge of the bin holding the fraction q (0 to 1) of the recorded times; 0 when empty.
  double Percentile(Phase phase, double q) const;
  double Mean(Phase phase) const;
  // Frames after warm-up that allocated anything on any thread, and their total.
  uint64_t allocatingFrames() const { return allocatingFrames_; }
  uint64_t allocations() const { return allocations_; }
  // After the warm-up, on the frame thread in frames that did not write the save: what a
  // steady frame costs, which should be nothing.
  uint64_t steadyAllocatingFrames() const { return steadyAllocatingFrames_; }
  uint64_t steadyAllocations() const { return steadyAllocations_; }
  // The last finished frame's phase time (seconds).
  double Last(Phase phase) const { return last_[static_cast<size_t>(phase)]; }

  // One line per phase: "update  p50 0.12 ms  p90 …  p99 …  max …  mean …".
  std::string Report() const;
  static const char* PhaseName(Phase phase);

  // Warm-up: the first `warmUp` frames of each scene on screen, whose allocations are not
  // counted (the scene's first art, texts and lists). Every later frame counts, whatever it
  // does. A scene shown starts a new warm-up; the run's first frames are one too.
  uint64_t warmUp = 60;
  void SceneShown() { warmUpLeft_ = warmUp; }

 private:
  std::array<std::array<uint32_t, kBins>, kPhases> bins_{};
  std::array<double, kPhases> sum_{};
  std::array<double, kPhases> max_{};
  std::array<double, kPhases> current_{};
  std::array<double, kPhases> last_{};
  std::array<uint64_t, kPhases> count_{};
  uint64_t frames_ = 0;
  uint64_t warmUpLeft_ = UINT64_MAX;  // until the first frame, `warmUp`
  uint64_t countedFrames_ = 0;         // after warm-up
  uint64_t allocatingFrames_ = 0;
  uint64_t allocations_ = 0;
  uint64_t steadyAllocatingFrames_ = 0, steadyAllocations_ = 0;
  uint64_t saveFrames_ = 0, saveAllocations_ = 0;  // frame thread, frames that wrote the save
  uint64_t otherThreadAllocations_ = 0;
};
