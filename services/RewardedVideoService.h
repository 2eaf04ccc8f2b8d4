#pragma once
// The rewarded-video network as the game sees it: initialised once with the game's identifier,
// asked whether a video is ready on a placement, and asked to show one with a handler for the
// outcome. The local provider (LocalVideoProvider) is the default; another network plugs in with
// SetCurrent.

#include <functional>
#include <memory>
#include <string>

#include "platform/EnumNames.h"

// How a shown video ended, as the network reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
IDLE_ENUM_NAMES(ShowResult, "Failed", "Skipped", "Finished")

class RewardedVideoService {
 public:
  using ResultHandler = std::function<void(ShowResult)>;

  RewardedVideoService() = default;
  RewardedVideoService(const RewardedVideoService&) = delete;
  RewardedVideoService& operator=(const RewardedVideoService&) = delete;
  virtual ~RewardedVideoService() = default;

  // False where the network does not run on the device; nothing is then initialised.
  virtual bool IsSupported() const = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  // An empty placement asks about the default placement.
  virtual bool IsReady(const std::string& placement = "") const = 0;
  // The handler runs exactly once, on the main thread, and never from inside Show itself.
  virtual void Show(const std::string& placement, ResultHandler onResult) = 0;
  // Main-thread time for the network (loading, deferred outcomes), once a frame, seconds.
  virtual void Update(double /*dt*/) {}

  // The network in use: the local provider unless another was set.
  static RewardedVideoService& Current();
  // nullptr goes back to a fresh local provider.
  static void SetCurrent(std::unique_ptr<RewardedVideoService> service);
};
