#pragma once

#include <string>

class Device {
 public:
  // A random id ("8-4-4-4-12" hex, version 4 layout) made once per installation and kept in the
  // current preference store under "device_id"; without a store it lasts for the process.
  static std::string UniqueIdentifier();
  static constexpr const char* StoreKey = "device_id";
};
