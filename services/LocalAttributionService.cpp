/*
 * Packs attribution values into JSON and records them in the shared event log.
 */
#include "services/LocalAttributionService.h"

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "services/EventLog.h"

void LocalAttributionService::TrackEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  // Starting from an object makes an event without values carry {} rather than null.
  Json parameters = Json::object();
  for (const auto& [key, value] : values) parameters[key] = value;
  EventLog::Shared().Record("attribution", name, parameters);
}
