#pragma once
// Writes plain records as JSON objects whose members are the record's fields in declaration
// order (the same Fields lists JsonReader reads). Enumerations become their integer values.

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/OptionalMember.h"
#include "core/RecordList.h"
#include "platform/Color.h"

class JsonWriter {
 public:
  using Json = nlohmann::ordered_json;

  static Json Write(int value) { return value; }
  // JSON has no infinity or NaN (they would be written as null, which no reader takes back), so
  // +-infinity is written as the largest finite value of its sign and NaN as 0, with one warning
  // in the log.
  static Json Write(double value);
  // A float is written as its shortest decimal text (1.2, not 1.2000000476837158), which reads
  // back as the same float; non-finite floats are treated as doubles are, within float range.
  static Json Write(float value);
  static Json Write(bool value) { return value; }
  static Json Write(const std::string& value) { return value; }
  static Json Write(const Color& value) {
    return Json::array({Write(value.r), Write(value.g), Write(value.b), Write(value.a)});
  }

  template <class E>
    requires std::is_enum_v<E>
  static Json Write(E value) {
    return static_cast<int>(value);
  }

  template <class T>
  static Json Write(const std::vector<T>& values) {
    Json array = Json::array();
    for (const T& value : values) array.push_back(Write(value));
    return array;
  }

  template <class T>
  static Json Write(const RecordList<T>& values) {
    Json array = Json::array();
    for (const T& value : values) array.push_back(Write(value));
    return array;
  }

  template <class T>
  static Json Write(const OptionalMember<T>& member) {
    return Write(member.field);
  }

  template <class R>
    requires std::is_class_v<R>
  static Json Write(const R& record) {
    Json object = Json::object();
    ObjectWriter visitor{object};
    // Fields takes the record by non-const reference so one list serves reading and writing;
    // the writer only reads the fields.
    Fields(visitor, const_cast<R&>(record));
    return object;
  }

 private:
  // value itself when finite, else +-largest for +-infinity and 0 for NaN.
  static double Finite(double value, double largest);

  struct ObjectWriter {
    Json& object;
    template <class T>
    void operator()(const char* key, const T& field) {
      object[key] = Write(field);
    }
  };
};
