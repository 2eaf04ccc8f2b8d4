#pragma once
// The game's own attribution service: events go to the event log (EventLog) as service
// "attribution", their values as text parameters.

#include "services/AttributionService.h"

class LocalAttributionService : public AttributionService {
 public:
  void TrackEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
};
