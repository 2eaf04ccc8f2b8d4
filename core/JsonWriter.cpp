#include "core/JsonWriter.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Log.h"

double JsonWriter::Finite(double value, double largest) {
  if (std::isfinite(value)) return value;
  double written = std::isnan(value) ? 0 : std::copysign(largest, value);
  // One line is enough to point at the fault; a record full of them must not flood the log.
  static std::atomic<bool> warned{false};
  if (!warned.exchange(true))
    Log::Warning("a number to be written was ", value, "; written as ", written,
                 " so the text reads back (later ones are not logged)");
  return written;
}

JsonWriter::Json JsonWriter::Write(double value) {
  return Finite(value, std::numeric_limits<double>::max());
}

JsonWriter::Json JsonWriter::Write(float value) {
  value = static_cast<float>(Finite(value, std::numeric_limits<float>::max()));
  char text[32];
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}
