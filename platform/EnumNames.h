#pragma once
// Member names of game enumerations, so the console can take and show them by name while saved
// records keep the integers. Declare next to the enum:
//   IDLE_ENUM_NAMES(Location, "Kitchen", "Elevator", "Restaurant")
// Enumerations must be contiguous from 0.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumNames;  // specialised by IDLE_ENUM_NAMES

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
std::string_view EnumName(E value) {
  const auto& names = EnumNames<E>::names;
  auto i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : std::string_view{};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <NamedEnum E>
constexpr size_t EnumCount() {
  return EnumNames<E>::names.size();
}

#define IDLE_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                     \
  struct EnumNames<E> {                                                           \
    static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
  };
