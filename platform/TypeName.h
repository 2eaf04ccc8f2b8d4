#pragma once
// The unqualified class name of a type ("DataManager"), for objects named after their component.

#include <string>
#include <typeinfo>

// The demangled name of `type` without its namespaces; in TypeName.cpp so that each type's
// name costs one call, not a copy of the demangling.
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = UnqualifiedTypeName(typeid(T));
  return name;
}
