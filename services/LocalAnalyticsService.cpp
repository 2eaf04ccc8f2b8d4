/*
 * Answers the dependency check synchronously and passes events and user properties on to the
 * shared event log.
 */
#include "services/LocalAnalyticsService.h"

#include "services/EventLog.h"

void LocalAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(DependencyStatus::Available);
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  EventLog::Shared().SetUserProperty(name, value);
}

void LocalAnalyticsService::LogEvent(const std::string& name, const Json& parameters) {
  // Switching collection off drops events only; user properties still reach the log.
  if (!collecting_) return;
  EventLog::Shared().Record("analytics", name, parameters);
}
