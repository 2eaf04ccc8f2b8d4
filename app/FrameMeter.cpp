/*
 * Turns clock and counter readings taken during a frame into phase times and running totals, which
 * feed the overlay text and the exit report. Begin stores the baselines, Mark charges the time
 * since the previous mark to one phase, and End subtracts the baselines to close the frame.
 * AddDraws belongs between Begin and End, so that draws and times share one overlay window.
 */
#include "app/FrameMeter.h"

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "app/HeapCounter.h"
#include "platform/PreferenceWriter.h"

namespace {

constexpr uint64_t kOverlayFrames = 30;

// User plus system time of the whole process, so work on other threads counts too; 2 s and 500000
// us give 2.5.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double UnixSeconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// End's 240-byte buffer yields at most 239 characters, so this one reservation is enough for its
// later assigns.
FrameMeter::FrameMeter() { overlay_.reserve(240); }

void FrameMeter::Begin() {
  begin_ = mark_ = SDL_GetPerformanceCounter();
  allocationsAtBegin_ = HeapAllocations();
  threadAllocationsAtBegin_ = HeapAllocationsOnThisThread();
  writesAtBegin_ = PreferenceWriter::WritesAccepted();
}

void FrameMeter::Mark(FrameStats::Phase phase) {
  // A single reading ends this phase and starts the next, so no time is lost between them.
  uint64_t now = SDL_GetPerformanceCounter();
  stats_.Record(phase, static_cast<double>(now - mark_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  mark_ = now;
}

void FrameMeter::End() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  stats_.Record(FrameStats::Phase::Frame, static_cast<double>(now - begin_) / freq);
  // Must run on the thread that called Begin, as this count is per thread. With 12 new allocations
  // in the process and 9 of them here, EndFrame gets 9 and 3.
  uint64_t mine = HeapAllocationsOnThisThread() - threadAllocationsAtBegin_;
  stats_.EndFrame({mine, HeapAllocations() - allocationsAtBegin_ - mine, PreferenceWriter::WritesAccepted() != writesAtBegin_});
  // Zero doubles as the sign that no frame has ended yet. Taking the CPU baseline here keeps
  // start-up work out of the per-frame figure.
  if (firstFrameUnix_ == 0) {
    firstFrameUnix_ = UnixSeconds();
    cpuAtFirstFrame_ = CpuSeconds();
    framesAtFirst_ = stats_.frames();
  }
  double game = stats_.Last(FrameStats::Phase::Update) + stats_.Last(FrameStats::Phase::Draw);
  windowGame_ += game;
  windowGameMax_ = std::max(windowGameMax_, game);
  windowFrame_ += stats_.Last(FrameStats::Phase::Frame);
  if (++sinceOverlay_ < kOverlayFrames) return;
  // Written into the string's own storage: the overlay allocates nothing while it refreshes.
  char line[240];
  double n = static_cast<double>(sinceOverlay_);
  std::snprintf(line, sizeof line,
                "frame %.2f ms  game %.2f ms (max %.2f)  p99 %.2f ms  allocating frames %llu\n"
                "draws %.0f  texture switches %.0f  pixels %.2f screens",
                windowFrame_ / n * 1e3, windowGame_ / n * 1e3, windowGameMax_ * 1e3,
                (stats_.Percentile(FrameStats::Phase::Update, 0.99) + stats_.Percentile(FrameStats::Phase::Draw, 0.99)) * 1e3,
                static_cast<unsigned long long>(stats_.steadyAllocatingFrames()), windowDraws_.TotalDraws() / n,
                windowDraws_.textureSwitches / n, windowDraws_.TotalPixels() / n / std::max(screenPixels_, 1.0));
  overlay_.assign(line);
  sinceOverlay_ = 0;
  windowGame_ = windowFrame_ = windowGameMax_ = 0;
  windowDraws_ = {};
}

void FrameMeter::AddDraws(const DrawCounts& counts, double screenPixels) {
  draws_ += counts;
  windowDraws_ += counts;
  ++drawnFrames_;
  screenPixels_ = screenPixels;
}

std::string FrameMeter::Report() const {
  std::string out = stats_.Report();
  char line[200];
  // Stays 0 until a frame follows the first, so the unsigned subtraction cannot wrap and the
  // division below is skipped.
  uint64_t after = stats_.frames() > framesAtFirst_ ? stats_.frames() - framesAtFirst_ : 0;
  std::snprintf(line, sizeof line, "first frame on screen at %.6f (unix seconds)\n", firstFrameUnix_);
  out += line;
  std::snprintf(line, sizeof line, "process CPU per frame after the first: %.3f ms over %llu frames\n",
                after ? (CpuSeconds() - cpuAtFirstFrame_) * 1e3 / static_cast<double>(after) : 0.0,
                static_cast<unsigned long long>(after));
  out += line;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in kilobytes: 51200 prints as 50.0 MB.
  std::snprintf(line, sizeof line, "peak memory: %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
  out += line;
  if (drawnFrames_ > 0) out += "submitted per frame: " + draws_.Report(static_cast<double>(drawnFrames_), screenPixels_);
  return out;
}
