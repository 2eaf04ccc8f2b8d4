#include "app/HeadlessRunner.h"

#include <iostream>
#include <string>

#include "platform/Application.h"
#include "platform/Console.h"

int RunHeadless(std::istream& in, std::ostream& out, double dt) {
  Console console(dt);
  std::string line;
  while (!console.quitRequested() && !Application::quitRequested() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
      continue;  // blank lines and comments in scripts
    out << console.Handle(line) << '\n' << std::flush;
  }
  // The end of the input, a signal or quit: the game saves as on any quit.
  if (!console.quitRequested()) Application::NotifyQuit();
  return 0;
}
