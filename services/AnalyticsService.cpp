/*
 * Holds the process-wide analytics service and creates the local one on first use, so Current
 * always has an object to return. SetCurrent destroys the service it replaces, so a reference from
 * Current must not be kept across it.
 */
#include "services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "services/LocalAnalyticsService.h"

namespace {
std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}
}  // namespace

void AnalyticsService::LogEvent(const std::string& name) { LogEvent(name, Json::object()); }

AnalyticsService& AnalyticsService::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalAnalyticsService>();
  return *Slot();
}

void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
  Slot() = service ? std::move(service) : std::make_unique<LocalAnalyticsService>();
}
