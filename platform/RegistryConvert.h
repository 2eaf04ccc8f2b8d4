#pragma once
// Conversions between console JSON and C++ values for the registry: arguments in, results and
// fields out. Enumerations travel by member name; records convert through their to_json. Only
// JSON's forward declaration is needed here: values are built and read in RegistryConvert.cpp,
// so units with many bindings do not compile the JSON library (a unit that shows a record
// whose to_json is a template, as RecordList's, includes it).

#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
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
struct IsTextMap : std::false_type {};
template <class V, class L, class A>
struct IsTextMap<std::map<std::string, V, L, A>> : std::true_type {
  using Value = V;
};

// Containers and tuples that the JSON library converts in its own way; none is bound today.
template <class T>
concept JsonLibraryContainer = requires(const T& v) { v.begin(); } || requires { std::tuple_size<T>::value; };

// The conversions that do not depend on the bound class, in RegistryConvert.cpp, so each unit
// with bindings instantiates only the small dispatch below. The Write functions fill a null value.
void WriteBool(Json& out, bool v);
void WriteInteger(Json& out, long long v);
void WriteUnsigned(Json& out, unsigned long long v);
void WriteNumber(Json& out, double v);
void WriteText(Json& out, std::string_view v);
void WriteVector2(Json& out, const Vector2& v);
void WriteVector3(Json& out, const Vector3& v);
void WriteColor(Json& out, const Color& v);
void WriteCopy(Json& out, const Json& v);
void WriteGameObject(Json& out, const GameObject* object);
// Makes `out` an empty array or object; the element or member added is null until written.
void WriteArray(Json& out);
Json& AddElement(Json& out);
void WriteObject(Json& out);
Json& AddMember(Json& out, const std::string& key);
std::optional<bool> BoolFromJson(const Json& j, std::string& error);
std::optional<size_t> EnumIndexFromJson(const Json& j, std::span<const std::string_view> names,
                                        const std::string& typeName, std::string& error);
// A whole number from min to max (an integer type with `digits` value bits), as the bits of the
// value: static_cast to the integer type gives it back.
std::optional<unsigned long long> WholeNumberFromJson(const Json& j, long long min, unsigned long long max,
                                                      int digits, std::string& error);
std::optional<double> NumberFromJson(const Json& j, std::string& error);
std::optional<std::string> TextFromJson(const Json& j, std::string& error);
std::string UnsupportedArgumentError(const std::string& typeName);

// Fills the null value `out` with v as the console shows it.
template <class T>
void WriteJsonValue(Json& out, const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Json>) {
    WriteCopy(out, v);
  } else if constexpr (NamedEnum<U>) {
    WriteText(out, EnumName(v));
  } else if constexpr (std::is_enum_v<U>) {
    WriteJsonValue(out, static_cast<std::underlying_type_t<U>>(v));
  } else if constexpr (std::is_same_v<U, bool>) {
    WriteBool(out, v);
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    WriteInteger(out, v);
  } else if constexpr (std::is_integral_v<U>) {
    WriteUnsigned(out, v);
  } else if constexpr (std::is_arithmetic_v<U>) {
    WriteNumber(out, static_cast<double>(v));
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> ||
                       std::is_same_v<U, char*>) {
    WriteText(out, v);
  } else if constexpr (std::is_convertible_v<U, std::string>) {
    WriteText(out, std::string(v));
  } else if constexpr (std::is_same_v<U, Vector2>) {
    WriteVector2(out, v);
  } else if constexpr (std::is_same_v<U, Vector3>) {
    WriteVector3(out, v);
  } else if constexpr (std::is_same_v<U, Color>) {
    WriteColor(out, v);
  } else if constexpr (std::is_pointer_v<U> &&
                       std::is_base_of_v<GameObject, std::remove_cv_t<std::remove_pointer_t<U>>>) {
    WriteGameObject(out, v);
  } else if constexpr (IsOptional<U>::value) {
    if (v) WriteJsonValue(out, *v);
  } else if constexpr (requires { to_json(out, v); }) {
    to_json(out, v);
  } else if constexpr (IsVector<U>::value) {
    // The JSON library would write enumerations in a list as numbers, not names.
    static_assert(!std::is_enum_v<typename IsVector<U>::Element>, "bind a list of enumerations as names or numbers");
    WriteArray(out);
    for (const auto& e : v) WriteJsonValue(AddElement(out), e);
  } else if constexpr (IsTextMap<U>::value) {
    static_assert(!std::is_enum_v<typename IsTextMap<U>::Value>, "bind a map of enumerations as names or numbers");
    WriteObject(out);
    for (const auto& [key, value] : v) WriteJsonValue(AddMember(out, key), value);
  } else {
    static_assert(!JsonLibraryContainer<U>, "convert this container to a std::vector or std::map with text keys");
    WriteText(out, "<" + TypeName<U>() + ">");
  }
}

// Adds member `key` to the object (or null) `out` with v as the console shows it.
template <class T>
void WriteMember(Json& out, const std::string& key, const T& v) {
  WriteJsonValue(AddMember(out, key), v);
}

// J is Json; as a parameter it keeps this compiling where the JSON library is only declared.
template <class T, class J = Json>
J ToJsonValue(const T& v) {
  J j;
  WriteJsonValue(j, v);
  return j;
}

template <class T>
std::optional<T> FromJsonValue(const Json& j, std::string& error) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return BoolFromJson(j, error);
  } else if constexpr (NamedEnum<U>) {
    const auto& names = EnumNames<U>::names;
    if (auto i = EnumIndexFromJson(j, names, TypeName<U>(), error)) return static_cast<U>(*i);
    return std::nullopt;
  } else if constexpr (std::is_integral_v<U>) {
    using Limits = std::numeric_limits<U>;
    if (auto n = WholeNumberFromJson(j, Limits::min(), Limits::max(), Limits::digits, error))
      return static_cast<U>(*n);
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<U>) {
    if (auto n = NumberFromJson(j, error)) return static_cast<U>(*n);
    return std::nullopt;
  } else if constexpr (std::is_same_v<U, std::string>) {
    return TextFromJson(j, error);
  } else {
    error = UnsupportedArgumentError(TypeName<U>());
    return std::nullopt;
  }
}
