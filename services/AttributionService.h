#pragma once
// The attribution network as the game sees it: named events with a map of text values. The
// local service (LocalAttributionService) is the default.

#include <map>
#include <memory>
#include <string>

class AttributionService {
 public:
  AttributionService() = default;
  AttributionService(const AttributionService&) = delete;
  AttributionService& operator=(const AttributionService&) = delete;
  virtual ~AttributionService() = default;

  virtual void TrackEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;

  static AttributionService& Current();
  // nullptr goes back to a fresh local service.
  static void SetCurrent(std::unique_ptr<AttributionService> service);
};
