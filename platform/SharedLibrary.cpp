/*
 * Turns a failed dlopen into a sentence naming the file, the reason and the package.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

void* SharedLibrary::Open(const char* file, const char* package, std::string& problem) {
  // RTLD_NOW makes unresolved functions fail here, not at their first call.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle) return handle;
  const char* why = dlerror();
  problem = std::string(file) + " cannot be loaded (" + (why ? why : "no reason given") + "; install " + package + ")";
  return nullptr;
}

void* SharedLibrary::Symbol(void* handle, const char* name) { return dlsym(handle, name); }
