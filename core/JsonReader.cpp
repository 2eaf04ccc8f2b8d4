/*
 * Turns JSON text into a tree and moves single values from it into typed fields. ParseText
 * produces the tree, then the Read overloads check the kind and, where needed, the range of a
 * value before storing it. A refusal at any stage goes through Fail, which throws a Fault with the
 * path of the value. Paths grow from an empty root through Member and Element, both while reading
 * and while following the parser.
 */
#include "core/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Excerpt.h"
#include "platform/JsonText.h"

std::string JsonReader::Fault::Text() const {
  return path.empty() ? message : path + ": " + message;
}

namespace {

// Follows the parser through objects and arrays, so a value the parser itself refuses (a number
// too large for a double) is named by its path like any value the readers refuse.
class ParsePath {
 public:
  // Keeps one frame for each container still open. For [5, {"a": 1e999}] the array frame has
  // counted one finished element and the object frame holds the key a when the parser gives up, so
  // the path is [1].a.
  bool operator()(int, nlohmann::json::parse_event_t event, JsonReader::Json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start: frames.push_back({false, "", 0}); break;
      case Event::array_start: frames.push_back({true, "", 0}); break;
      // The key arrives before its value, so the frame already names the member if that value is
      // refused.
      case Event::key: frames.back().key = Excerpt(parsed.get_ref<const std::string&>()); break;
      case Event::value: Next(); break;
      case Event::object_end:
      case Event::array_end:
        // Popped before counting, because the closed container is itself one finished element of
        // its parent.
        frames.pop_back();
        Next();
        break;
    }
    // Returning false would make the parser discard the value from the tree.
    return true;
  }

  // The place of the value being parsed.
  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames)
      path = frame.array ? JsonReader::Element(path, frame.next) : JsonReader::Member(path, frame.key);
    return path;
  }

 private:
  struct Frame {
    bool array;
    std::string key;
    size_t next;
  };
  void Next() {
    // The frames are empty once the root has ended. Objects need no count, since their next key
    // replaces the last.
    if (!frames.empty() && frames.back().array) ++frames.back().next;
  }
  std::vector<Frame> frames;
};

// nlohmann's text without its "[json.exception.out_of_range.406] " prefix; a number too large
// reads as the readers say it ("number 1e999 is out of range").
std::string Reason(const nlohmann::json::exception& error) {
  std::string text = error.what();
  if (size_t end = text.find("] "); text.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
    text.erase(0, end + 2);
  size_t open = text.find('\'');
  size_t close = text.rfind('\'');
  // Without quotes both positions are npos, and with a single quote they are equal, so the
  // comparison also guards the substring below.
  if (error.id == 406 && open < close)
    return "number " + Excerpt(std::string_view(text).substr(open + 1, close - open - 1)) + " is out of range";
  return Excerpt(text);
}

}  // namespace

JsonReader::Json JsonReader::ParseText(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) Fail("", "the text is empty");
  // An empty result means the nesting is accepted. The check comes before either parse, so text
  // nested too deeply never reaches the parser.
  if (std::string deep = JsonText::CheckNesting(text); !deep.empty()) Fail("", "not valid JSON: the text " + deep);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    // nlohmann's message starts with its own error code; the byte position is what helps.
    Fail("", "not valid JSON (at byte " + std::to_string(error.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    // Rare, so the text is parsed again only now, following the path to the refused value.
  }
  // Declared outside the try block so that its frames are still there for the handler. The
  // callback holds it by reference, because a copy kept by the parser would leave this one empty.
  ParsePath where;
  try {
    return Json::parse(text.begin(), text.end(),
                       [&where](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
                         return where(depth, event, parsed);
                       });
  } catch (const nlohmann::json::exception& error) {
    Fail(where.Path(), Reason(error));
  }
}

std::string JsonReader::Member(const std::string& path, std::string_view key) {
  // A member of the root gets no leading dot.
  if (path.empty()) return Excerpt(key);
  std::string result = path;
  result += '.';
  result += Excerpt(key);
  return result;
}

std::string JsonReader::Element(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

void JsonReader::Fail(const std::string& path, std::string message) {
  throw Fault{path, std::move(message)};
}

std::string JsonReader::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::null: return "null";
    // Numbers and booleans appear as written in JSON, while the kinds above are only named, which
    // keeps a large object or long string out of the message.
    default: return value.dump();
  }
}

void JsonReader::Read(const Json& value, const std::string& path, int& out) const {
  constexpr int64_t lowest = std::numeric_limits<int>::min();
  constexpr int64_t highest = std::numeric_limits<int>::max();
  // Tested first because is_number_integer is also true for unsigned values. Read as int64_t,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(highest))
      Fail(path, "whole number " + value.dump() + " is out of range");
    out = static_cast<int>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < lowest || number > highest)
      Fail(path, "whole number " + value.dump() + " is out of range");
    out = static_cast<int>(number);
  } else {
    // A number with a fraction or exponent lands here too, even 3.0, since the parser stores it as
    // floating point.
    Fail(path, "expected a whole number, found " + Describe(value));
  }
}

void JsonReader::Read(const Json& value, const std::string& path, double& out) const {
  // Whole numbers are accepted as well, so 5 reads as 5.0.
  if (!value.is_number()) Fail(path, "expected a number, found " + Describe(value));
  out = value.get<double>();
}

void JsonReader::Read(const Json& value, const std::string& path, float& out) const {
  double number = 0;
  Read(value, path, number);
  // Checked before narrowing: 1e39 fits a double but not a float. Written as a negated comparison
  // so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
    Fail(path, "number " + value.dump() + " is out of range");
  out = static_cast<float>(number);
}

void JsonReader::Read(const Json& value, const std::string& path, bool& out) const {
  if (!value.is_boolean()) Fail(path, "expected true or false, found " + Describe(value));
  out = value.get<bool>();
}

void JsonReader::Read(const Json& value, const std::string& path, std::string& out) const {
  if (!value.is_string()) Fail(path, "expected a string, found " + Describe(value));
  out = value.get<std::string>();
}

void JsonReader::Read(const Json& value, const std::string& path, Color& out) const {
  if (!value.is_array() || value.size() != 4)
    Fail(path, "expected a colour [r, g, b, a], found " + Describe(value));
  // The order of the pointers ties array positions to components. Each one is stored before its
  // range check, so a refused colour can leave the target partly overwritten.
  float* parts[] = {&out.r, &out.g, &out.b, &out.a};
  for (size_t i = 0; i < 4; ++i) {
    Read(value[i], Element(path, i), *parts[i]);
    if (*parts[i] < 0 || *parts[i] > 1) Fail(Element(path, i), "must be between 0 and 1");
  }
}
