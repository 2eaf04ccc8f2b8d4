#include "platform/Device.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/PreferenceStore.h"

namespace {

// Drawn from the system's entropy, not the game's seeded generator, so seeded runs on two
// devices still get different ids.
std::string NewIdentifier() {
  std::random_device entropy;
  uint8_t bytes[16];
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(entropy() & 0xff);
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string text;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += hex;
  }
  return text;
}

const std::string& ProcessIdentifier() {
  static const std::string id = NewIdentifier();
  return id;
}

}  // namespace

std::string Device::UniqueIdentifier() {
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) return ProcessIdentifier();
  std::string stored = store->GetString(StoreKey);
  if (!stored.empty()) return stored;
  // The process id is reused so the answer does not change once a store is set.
  store->SetString(StoreKey, ProcessIdentifier());
  return ProcessIdentifier();
}
