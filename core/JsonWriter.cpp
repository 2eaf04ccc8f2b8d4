#include "core/JsonWriter.h"

#include <charconv>
#include <cstdlib>

JsonWriter::Json JsonWriter::Write(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}
