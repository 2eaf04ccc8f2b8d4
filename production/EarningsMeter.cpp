#include "production/EarningsMeter.h"

#include <algorithm>
#include <numeric>

#include "core/GameUtilities.h"

void EarningsMeter::Add(double cash) {
  if (cash > 0) buckets_[static_cast<size_t>(current_)] += cash;
}

double EarningsMeter::perSecond() const {
  double sum = std::accumulate(buckets_.begin(), buckets_.end(), 0.0);
  // Over a whole second at least, so the first delivery does not read as a burst.
  // The current bucket was emptied when it began, so the buckets hold at most this much time.
  double covered = std::min(measured_, kWindow - 1 + static_cast<double>(bucketTime_));
  return sum / std::max(1.0, covered);
}

void EarningsMeter::Update(float dt) {
  measured_ = std::min<double>(kWindow, measured_ + dt);
  bucketTime_ += dt;
  while (bucketTime_ >= 1) {
    bucketTime_ -= 1;
    current_ = (current_ + 1) % kWindow;
    buckets_[static_cast<size_t>(current_)] = 0;
  }
  sinceShown_ += dt;
  if (sinceShown_ >= refreshSeconds) Show();
}

void EarningsMeter::Show() {
  sinceShown_ = 0;
  GameUtilities::String::ToText(readout, GameUtilities::Currencies::Convert(perSecond()) + "/s");
}
