#pragma once

#include <string>

#include "tests/support/ShellQuote.h"

namespace test_support {

// A shell command that runs `command` with DISPLAY set to an Xvfb server of its own, then stops
// the server; its status is the command's, or 125 when no server started. The server picks a free
// display itself and names it (-displayfd), so window tests run side by side never pick the same
// one, as choosing by lock files can when two start at once.
inline std::string OnPrivateDisplay(const std::string& screen, const std::string& command) {
  std::string script =
      "dir=$(mktemp -d) || exit 125; mkfifo \"$dir/display\" || exit 125; "
      "Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp 3>\"$dir/display\" 2>/dev/null & server=$!; "
      "read -r display <\"$dir/display\"; rm -rf \"$dir\"; "
      "if [ -z \"$display\" ]; then echo 'Xvfb did not start' >&2; exit 125; fi; "
      "DISPLAY=:$display " + command + "; status=$?; "
      "kill $server; wait $server 2>/dev/null; exit $status";
  return "sh -c " + ShellQuote(script);
}

}  // namespace test_support
