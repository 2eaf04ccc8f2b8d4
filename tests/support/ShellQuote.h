#pragma once

#include <string>

namespace test_support {

// One shell word holding exactly s, for the commands the window tests run through std::system.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace test_support
