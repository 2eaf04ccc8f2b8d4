#pragma once
// The analytics network as the game sees it: named events with named parameters, user
// properties, a collection switch, and the check of the network's prerequisites on the device.
// The local service (LocalAnalyticsService) is the default.

#include <functional>
#include <memory>
#include <string>

#include "platform/EnumNames.h"
#include "platform/Json.h"

// The answer of the prerequisite check.
enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableUpdateRequired = 2, UnavailableOther = 3 };
IDLE_ENUM_NAMES(DependencyStatus, "Available", "UnavailableMissing", "UnavailableUpdateRequired", "UnavailableOther")

class AnalyticsService {
 public:
  // The network's standard names, for the events and properties named by their role.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  AnalyticsService() = default;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;
  virtual ~AnalyticsService() = default;

  // The answer may arrive on another thread; it must only call this service.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Every member below may be called from any thread.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // parameters: a JSON object whose members are sent in their order.
  virtual void LogEvent(const std::string& name, const Json& parameters) = 0;
  void LogEvent(const std::string& name);

  static AnalyticsService& Current();
  // nullptr goes back to a fresh local service.
  static void SetCurrent(std::unique_ptr<AnalyticsService> service);
};
