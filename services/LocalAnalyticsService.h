#pragma once
// The game's own analytics service: events go to the event log (EventLog) as service
// "analytics". Its prerequisites are always there; collection is on unless switched off.

#include <atomic>

#include "services/AnalyticsService.h"

class LocalAnalyticsService : public AnalyticsService {
 public:
  // Answers at once, on the calling thread.
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  bool collectionEnabled() const { return collecting_; }
  // Sent with every batch to the collector.
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name, const Json& parameters) override;
  using AnalyticsService::LogEvent;

 private:
  std::atomic<bool> collecting_{true};
};
