/*
 * Collects phase times and allocation counts for each frame and turns them into percentiles, means
 * and a text report. Record adds to the running frame's totals, and EndFrame moves these into the
 * histograms and clears them, so Record calls must come before the EndFrame of their frame. Times
 * count from the first frame on; allocations count only once the warm-up has run out.
 */
#include "platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Several calls for one phase in a frame add up to a single time.
void FrameStats::Record(Phase phase, double seconds) { current_[static_cast<size_t>(phase)] += seconds; }

void FrameStats::EndFrame(const Allocations& a) {
  // Every phase gets an entry each frame, so one that was not recorded counts as 0 seconds.
  for (size_t p = 0; p < kPhases; ++p) {
    double s = std::max(0.0, current_[p]);
    // 0.000123 s falls in bin 12, which covers 120 to 130 µs; 0.25 s would be bin 25000 and goes
    // into the last one, 19999.
    size_t bin = std::min(kBins - 1, static_cast<size_t>(s / kBinSeconds));
    ++bins_[p][bin];
    ++count_[p];
    sum_[p] += s;
    max_[p] = std::max(max_[p], s);
    last_[p] = s;
    current_[p] = 0;
  }
  ++frames_;
  // UINT64_MAX marks that no warm-up has started yet. Reading warmUp this late lets a value set
  // before the first frame take effect.
  if (warmUpLeft_ == UINT64_MAX) warmUpLeft_ = warmUp;
  if (warmUpLeft_ > 0) {
    --warmUpLeft_;
    return;
  }
  ++countedFrames_;
  // allocations_ stays the sum of the steady, save and other-thread totals. A frame with 0 on its
  // own thread and 3 elsewhere is an allocating frame, but neither a steady nor a save one.
  if (uint64_t all = a.frameThread + a.otherThreads; all > 0) {
    ++allocatingFrames_;
    allocations_ += all;
  }
  otherThreadAllocations_ += a.otherThreads;
  if (a.frameThread == 0) return;
  if (a.wroteSave) {
    ++saveFrames_;
    saveAllocations_ += a.frameThread;
  } else {
    ++steadyAllocatingFrames_;
    steadyAllocations_ += a.frameThread;
  }
}

double FrameStats::Percentile(Phase phase, double q) const {
  size_t p = static_cast<size_t>(phase);
  if (count_[p] == 0) return 0;
  // The rank of the q-th time, 1-based; the bin where the running count reaches it.
  auto rank = static_cast<uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_[p])));
  // With 5 times, q = 0.5 gives 2.5, rounded up to rank 3. For q = 0 the rank would be 0, which
  // the first bin meets even when empty, hence the minimum of 1.
  rank = std::max<uint64_t>(rank, 1);
  uint64_t seen = 0;
  for (size_t b = 0; b < kBins; ++b) {
    // The bin's upper edge is capped by the longest time: a lone 0.000123 s gives 0.000123, not
    // 0.00013.
    seen += bins_[p][b];
    // The last bin holds every longer frame too: its edge would understate them.
    if (seen >= rank) return b + 1 < kBins ? std::min(static_cast<double>(b + 1) * kBinSeconds, max_[p]) : max_[p];
  }
  return max_[p];
}

double FrameStats::Mean(Phase phase) const {
  size_t p = static_cast<size_t>(phase);
  // Zero before the first EndFrame, which avoids dividing by zero.
  return count_[p] ? sum_[p] / static_cast<double>(count_[p]) : 0;
}

const char* FrameStats::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Update: return "update";
    case Phase::Draw: return "draw";
    case Phase::Present: return "present";
    case Phase::Frame: return "frame";
    default: return "?";
  }
}

std::string FrameStats::Report() const {
  std::string out;
  // Reused for each line; snprintf cuts text that would not fit instead of writing past the end.
  char line[200];
  std::snprintf(line, sizeof line, "frames %llu (times in ms)\n", static_cast<unsigned long long>(frames_));
  out += line;
  for (size_t p = 0; p < kPhases; ++p) {
    auto phase = static_cast<Phase>(p);
    std::snprintf(line, sizeof line, "%-8s p50 %7.3f  p90 %7.3f  p99 %7.3f  max %7.3f  mean %7.3f\n", PhaseName(phase),
                  Percentile(phase, 0.5) * 1e3, Percentile(phase, 0.9) * 1e3, Percentile(phase, 0.99) * 1e3,
                  max_[p] * 1e3, Mean(phase) * 1e3);
    out += line;
  }
  std::snprintf(line, sizeof line,
                "heap allocations by the game after warm-up (%llu frames of each scene; %llu frames counted): "
                "%llu in %llu frames\n",
                static_cast<unsigned long long>(warmUp), static_cast<unsigned long long>(countedFrames_),
                static_cast<unsigned long long>(allocations_), static_cast<unsigned long long>(allocatingFrames_));
  out += line;
  std::snprintf(line, sizeof line, "  on the frame thread, in frames that did not write the save: %llu in %llu frames\n",
                static_cast<unsigned long long>(steadyAllocations_), static_cast<unsigned long long>(steadyAllocatingFrames_));
  out += line;
  std::snprintf(line, sizeof line, "  on the frame thread, in frames that wrote the save: %llu in %llu frames\n",
                static_cast<unsigned long long>(saveAllocations_), static_cast<unsigned long long>(saveFrames_));
  out += line;
  std::snprintf(line, sizeof line, "  on other threads (the save's worker, sound): %llu\n",
                static_cast<unsigned long long>(otherThreadAllocations_));
  out += line;
  return out;
}
