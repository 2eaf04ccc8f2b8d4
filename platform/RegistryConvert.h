#pragma once
// Conversions between console JSON and C++ values for the registry: arguments in, results and
// fields out. Enumerations travel by member name.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Color.h"
#include "platform/EnumNames.h"
#include "platform/Excerpt.h"
#include "platform/Json.h"
#include "platform/Math.h"
#include "platform/TypeName.h"

class Component;
class GameObject;
struct Target;
struct Resolved;

Target TargetOfComponent(Component* component);
Json DescribeGameObject(const GameObject* object);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Json ToJsonValue(const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (NamedEnum<U>) {
    return Json(std::string(EnumName(v)));
  } else if constexpr (std::is_enum_v<U>) {
    return Json(static_cast<std::underlying_type_t<U>>(v));
  } else if constexpr (std::is_same_v<U, bool> || std::is_arithmetic_v<U> ||
                       std::is_convertible_v<U, std::string>) {
    return Json(v);
  } else if constexpr (std::is_same_v<U, Vector2>) {
    return Json{{"x", v.x}, {"y", v.y}};
  } else if constexpr (std::is_same_v<U, Vector3>) {
    return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
  } else if constexpr (std::is_same_v<U, Color>) {
    return Json::array({v.r, v.g, v.b, v.a});
  } else if constexpr (std::is_pointer_v<U> &&
                       std::is_base_of_v<GameObject, std::remove_cv_t<std::remove_pointer_t<U>>>) {
    return DescribeGameObject(v);
  } else if constexpr (IsOptional<U>::value) {
    return v ? ToJsonValue(*v) : Json(nullptr);
  } else if constexpr (requires(Json& j) { j = v; }) {
    Json j;
    j = v;
    return j;
  } else if constexpr (IsVector<U>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ToJsonValue(e));
    return a;
  } else {
    return Json("<" + TypeName<U>() + ">");
  }
}

// j as the integer type U when it is a whole number that U can hold; a plain cast would wrap.
template <class U>
std::optional<U> WholeNumberAs(const Json& j) {
  using Limits = std::numeric_limits<U>;
  if (j.is_number_unsigned()) {
    auto v = j.get<unsigned long long>();
    if (v <= static_cast<unsigned long long>(Limits::max())) return static_cast<U>(v);
  } else if (j.is_number_integer()) {
    auto v = j.get<long long>();
    bool fits = v >= static_cast<long long>(Limits::min()) &&
                (v < 0 || static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(Limits::max()));
    if (fits) return static_cast<U>(v);
  } else if (j.is_number_float()) {
    // U's minimum and 2^digits (one past its maximum) are both exact as doubles.
    double d = j.get<double>();
    if (std::trunc(d) == d && d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits))
      return static_cast<U>(d);
  }
  return std::nullopt;
}

template <class T>
std::optional<T> FromJsonValue(const Json& j, std::string& error) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    if (j.is_boolean()) return j.get<bool>();
    error = "expected true or false, got " + Excerpt(j.dump());
  } else if constexpr (NamedEnum<U>) {
    if (j.is_string()) {
      if (auto e = EnumFromName<U>(j.get<std::string>())) return *e;
      std::string names;
      for (auto n : EnumNames<U>::names) names += (names.empty() ? "" : ", ") + std::string(n);
      error = "unknown " + TypeName<U>() + " '" + Excerpt(j.get<std::string>()) + "' (one of: " + names + ")";
    } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
               j.get<long long>() < static_cast<long long>(EnumCount<U>())) {
      return static_cast<U>(j.get<int>());
    } else {
      error = "expected a " + TypeName<U>() + " name, got " + Excerpt(j.dump());
    }
  } else if constexpr (std::is_integral_v<U>) {
    if (auto n = WholeNumberAs<U>(j)) return *n;
    error = "expected a whole number from " + std::to_string(+std::numeric_limits<U>::min()) + " to " +
            std::to_string(+std::numeric_limits<U>::max()) + ", got " + Excerpt(j.dump());
  } else if constexpr (std::is_floating_point_v<U>) {
    if (j.is_number()) return static_cast<U>(j.get<double>());
    error = "expected a number, got " + Excerpt(j.dump());
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number() || j.is_boolean()) return j.dump();
    error = "expected a text, got " + Excerpt(j.dump());
  } else {
    error = "arguments of type " + TypeName<U>() + " cannot be given from the console";
  }
  return std::nullopt;
}
