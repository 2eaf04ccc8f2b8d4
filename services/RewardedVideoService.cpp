/*
 * Owns the single network in use and falls back to the local provider.
 */
#include "services/RewardedVideoService.h"

#include "services/LocalVideoProvider.h"

namespace {
std::unique_ptr<RewardedVideoService>& Slot() {
  static std::unique_ptr<RewardedVideoService> service;
  return service;
}
}  // namespace

RewardedVideoService& RewardedVideoService::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalVideoProvider>();
  return *Slot();
}

void RewardedVideoService::SetCurrent(std::unique_ptr<RewardedVideoService> service) {
  // The previous service is destroyed here, so a reference obtained earlier from Current() must
  // not be used afterwards.
  Slot() = service ? std::move(service) : std::make_unique<LocalVideoProvider>();
}
