#pragma once
// Reads JSON into plain records through each record's field list, and reports the JSON path of
// the first value that does not fit ("restaurant[0].kitchen[2].level: expected a whole number").
// A record is readable when a function `void Fields(V& visitor, Record& record)` that calls
// visitor("name", record.field) for every field in order is visible at the point of use.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/OptionalMember.h"
#include "core/RecordList.h"
#include "platform/Color.h"
#include "platform/EnumNames.h"

class JsonReader {
 public:
  using Json = nlohmann::ordered_json;

  // The first fault met. Thrown by Read and caught by Parse, never further.
  struct Fault {
    std::string path;
    std::string message;
    // "path: message", or the message alone at the root.
    std::string Text() const;
  };

  // Members a record does not name are an error when set (configuration typos), else ignored.
  bool rejectUnknownMembers = false;

  // Parses text and reads the root record; on a fault returns false and sets error.
  template <class R>
  bool Parse(std::string_view text, R& record, std::string& error) const {
    try {
      Read(ParseText(text), "", record);
      return true;
    } catch (const Fault& fault) {
      error = fault.Text();
      return false;
    } catch (const nlohmann::json::exception& fault) {
      // The readers check each value's kind before taking it; this keeps a missed case in here.
      error = std::string("cannot be read (") + fault.what() + ")";
      return false;
    }
  }

  static Json ParseText(std::string_view text);
  static std::string Member(const std::string& path, std::string_view key);
  static std::string Element(const std::string& path, size_t index);
  [[noreturn]] static void Fail(const std::string& path, std::string message);

  void Read(const Json& value, const std::string& path, int& out) const;
  void Read(const Json& value, const std::string& path, double& out) const;
  void Read(const Json& value, const std::string& path, float& out) const;
  void Read(const Json& value, const std::string& path, bool& out) const;
  void Read(const Json& value, const std::string& path, std::string& out) const;
  // A colour is [r, g, b, a], each 0 to 1.
  void Read(const Json& value, const std::string& path, Color& out) const;

  // Enumerations are stored as their integer values.
  template <NamedEnum E>
  void Read(const Json& value, const std::string& path, E& out) const {
    int number = 0;
    Read(value, path, number);
    if (number < 0 || static_cast<size_t>(number) >= EnumCount<E>())
      Fail(path, "unknown value " + std::to_string(number) + " (0 to " +
                     std::to_string(EnumCount<E>() - 1) + " allowed)");
    out = static_cast<E>(number);
  }

  template <class T>
  void Read(const Json& value, const std::string& path, std::vector<T>& out) const {
    if (!value.is_array()) Fail(path, "expected an array, found " + Describe(value));
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) Read(value[i], Element(path, i), out[i]);
  }

  template <class T>
  void Read(const Json& value, const std::string& path, RecordList<T>& out) const {
    if (!value.is_array()) Fail(path, "expected an array, found " + Describe(value));
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) Read(value[i], Element(path, i), out[i]);
  }

  // Any other type is a record read member by member through its Fields.
  template <class R>
    requires std::is_class_v<R>
  void Read(const Json& value, const std::string& path, R& record) const {
    if (!value.is_object()) Fail(path, "expected an object, found " + Describe(value));
    ObjectReader visitor{*this, value, path};
    Fields(visitor, record);
    if (rejectUnknownMembers && visitor.found != value.size()) RejectUnknown(value, path, record);
  }

  // Short text of a value for messages ("1.5", "a string", "an object").
  static std::string Describe(const Json& value);

 private:
  struct ObjectReader {
    const JsonReader& reader;
    const Json& object;
    const std::string& path;
    size_t found = 0;

    template <class T>
    void operator()(const char* key, T& field) {
      std::string memberPath = Member(path, key);
      auto it = object.find(key);
      if (it == object.end()) Fail(memberPath, "missing");
      ++found;
      reader.Read(*it, memberPath, field);
    }

    template <class T>
    void operator()(const char* key, OptionalMember<T> member) {
      auto it = object.find(key);
      if (it == object.end()) return;
      ++found;
      reader.Read(*it, Member(path, key), member.field);
    }
  };

  // Names collected from the record's own field list, so the check cannot drift from it.
  struct NameCollector {
    std::vector<std::string_view> names;
    template <class T>
    void operator()(const char* key, const T&) {
      names.emplace_back(key);
    }
  };

  template <class R>
  [[noreturn]] void RejectUnknown(const Json& value, const std::string& path, R& record) const {
    NameCollector collector;
    Fields(collector, record);
    for (auto it = value.begin(); it != value.end(); ++it) {
      bool known = false;
      for (auto name : collector.names) known = known || name == it.key();
      if (!known) Fail(Member(path, it.key()), "unknown member");
    }
    Fail(path, "repeated member");
  }
};
