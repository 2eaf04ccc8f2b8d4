#pragma once
// The headless console: one command a line, one line of JSON an answer,
// {"ok":true,"value":…} or {"ok":false,"error":"…"}. A bad command never stops the console.
// Game folders add their own commands (ads, events, record, …) with AddCommand.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

class Console {
 public:
  // A command's handler gets the arguments after its name; it sets error to fail.
  using Handler = std::function<Json(const std::vector<std::string>& args, std::string& error)>;

  explicit Console(double dt = 1.0 / 60.0);

  static void AddCommand(const std::string& name, std::string usage, Handler handler);

  // Runs one command line and returns the answer line (without a newline).
  std::string Handle(std::string_view line);
  bool quitRequested() const { return quit_; }
  double dt() const { return dt_; }

  // Splits a command line into words; "quoted text" is one word.
  static bool Tokenize(std::string_view line, std::vector<std::string>& out, std::string& error);
  // A word as a JSON argument: true/false, a number, else a text.
  static Json ToArgument(const std::string& word);

 private:
  Json Run(const std::vector<std::string>& words, std::string& error);
  double dt_;
  bool quit_ = false;
};
