#pragma once
// Names of the 32 object layers (GameObject::layer) and bit masks of them for the physics
// queries. Layer 0 is "Default"; a scene names the others it uses.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t Everything = 0xFFFFFFFFu;

  static void SetLayerName(int layer, std::string name);
  // -1 for a name no layer carries.
  static int NameToLayer(std::string_view name);
  // The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};
