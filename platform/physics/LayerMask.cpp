/*
 * Keeps one table of layer names for the whole program and turns names into indices and masks by a
 * linear search.
 */
#include "platform/physics/LayerMask.h"

#include <array>

static std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // NameToLayer gives -1 for an unknown name, and Bit turns that into 0.
  for (std::string_view n : names) mask |= Bit(NameToLayer(n));
  return mask;
}
