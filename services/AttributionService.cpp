/*
 * Holds the process-wide attribution service, making the local one on first use; SetCurrent
 * destroys the previous service, so references from Current must not outlive that call.
 */
#include "services/AttributionService.h"

#include "services/LocalAttributionService.h"

namespace {
std::unique_ptr<AttributionService>& Slot() {
  static std::unique_ptr<AttributionService> service;
  return service;
}
}  // namespace

AttributionService& AttributionService::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalAttributionService>();
  return *Slot();
}

void AttributionService::SetCurrent(std::unique_ptr<AttributionService> service) {
  Slot() = service ? std::move(service) : std::make_unique<LocalAttributionService>();
}
