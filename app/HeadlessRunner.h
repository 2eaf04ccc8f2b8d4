#pragma once
// Runs the current scene without a window, one console command a line from standard input.

#include <iosfwd>

int RunHeadless(std::istream& in, std::ostream& out, double dt);
