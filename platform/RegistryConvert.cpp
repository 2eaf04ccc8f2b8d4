/*
 * Converts C++ values to console JSON and back for the templates WriteJsonValue and FromJsonValue,
 * which pick a function here by type at compile time. Writers fill a Json owned by the caller; for
 * lists and maps the container is set first, then each new null slot is handed back by reference
 * to be filled. Readers return nullopt and set the error on a mismatch, and leave the error
 * untouched on success.
 */
#include "platform/RegistryConvert.h"

#include <cmath>

#include <nlohmann/json.hpp>

void WriteBool(Json& out, bool v) { out = v; }
void WriteInteger(Json& out, long long v) { out = v; }
void WriteUnsigned(Json& out, unsigned long long v) { out = v; }
void WriteNumber(Json& out, double v) { out = v; }
void WriteText(Json& out, std::string_view v) { out = std::string(v); }
// Each inner pair starts with a text, so the JSON library builds an object here, not an array of
// arrays.
void WriteVector2(Json& out, const Vector2& v) { out = Json{{"x", v.x}, {"y", v.y}}; }
void WriteVector3(Json& out, const Vector3& v) { out = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void WriteColor(Json& out, const Color& v) { out = Json::array({v.r, v.g, v.b, v.a}); }
void WriteCopy(Json& out, const Json& v) { out = v; }
void WriteGameObject(Json& out, const GameObject* object) { out = DescribeGameObject(object); }
void WriteArray(Json& out) { out = Json::array(); }
// The reference lasts only until the next element is added, since growth may move the array's
// storage.
Json& AddElement(Json& out) { return out.emplace_back(); }
void WriteObject(Json& out) { out = Json::object(); }
// A key already present gives back its existing value, not a fresh null.
Json& AddMember(Json& out, const std::string& key) { return out[key]; }

std::optional<bool> BoolFromJson(const Json& j, std::string& error) {
  if (j.is_boolean()) return j.get<bool>();
  error = "expected true or false, got " + Excerpt(j.dump());
  return std::nullopt;
}

std::optional<size_t> EnumIndexFromJson(const Json& j, std::span<const std::string_view> names,
                                        const std::string& typeName, std::string& error) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return i;
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    error = "unknown " + typeName + " '" + Excerpt(name) + "' (one of: " + list + ")";
  } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
             j.get<long long>() < static_cast<long long>(names.size())) {
    // With three names, 2 is accepted as an index, while 3, -1 and 2.0 end in the error below.
    return static_cast<size_t>(j.get<int>());
  } else {
    error = "expected a " + typeName + " name, got " + Excerpt(j.dump());
  }
  return std::nullopt;
}

std::optional<unsigned long long> WholeNumberFromJson(const Json& j, long long min, unsigned long long max,
                                                      int digits, std::string& error) {
  // A plain cast would wrap, so each kind of JSON number is checked against the range first.
  if (j.is_number_unsigned()) {
    auto v = j.get<unsigned long long>();
    if (v <= max) return v;
  } else if (j.is_number_integer()) {
    auto v = j.get<long long>();
    // A negative value wraps here and unwraps in the caller's cast: -1 becomes 2^64 - 1, then -1
    // again as an int.
    if (v >= min && (v < 0 || static_cast<unsigned long long>(v) <= max)) return static_cast<unsigned long long>(v);
  } else if (j.is_number_float()) {
    // The minimum and 2^digits (one past the maximum) are both exact as doubles.
    double d = j.get<double>();
    // For an int, 3.0 passes, while 3.5 and 2147483648.0 (2^31) are refused. NaN fails the first
    // comparison and infinity a range check.
    if (std::trunc(d) == d && d >= static_cast<double>(min) && d < std::ldexp(1.0, digits))
      return d < 0 ? static_cast<unsigned long long>(static_cast<long long>(d)) : static_cast<unsigned long long>(d);
  }
  error = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
          Excerpt(j.dump());
  return std::nullopt;
}

std::optional<double> NumberFromJson(const Json& j, std::string& error) {
  if (j.is_number()) return j.get<double>();
  error = "expected a number, got " + Excerpt(j.dump());
  return std::nullopt;
}

std::optional<std::string> TextFromJson(const Json& j, std::string& error) {
  if (j.is_string()) return j.get<std::string>();
  // Numbers and booleans are taken as their JSON spelling, so 5 gives "5" and true gives "true".
  if (j.is_number() || j.is_boolean()) return j.dump();
  error = "expected a text, got " + Excerpt(j.dump());
  return std::nullopt;
}

std::string UnsupportedArgumentError(const std::string& typeName) {
  return "arguments of type " + typeName + " cannot be given from the console";
}
