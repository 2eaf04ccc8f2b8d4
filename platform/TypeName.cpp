/*
 * Reduces a type's mangled name to its last part, so ui::Shop gives Shop.
 */
#include "platform/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // A failed demangling returns null, so the raw name is used.
  std::string full = status == 0 ? demangled.get() : type.name();
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
