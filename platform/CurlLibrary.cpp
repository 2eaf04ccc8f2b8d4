#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded {
  CurlLibrary library;
  std::string problem;  // empty when the library is ready
};

const Loaded& Process() {
  static const Loaded loaded = [] {
    Loaded l;
    if (!CurlLibrary::Load(CurlLibrary::kFile, l.library, l.problem)) return l;
    if (l.library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.problem = "libcurl failed to initialise";
    return l;
  }();
  return loaded;
}

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& problem) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && problem.empty()) problem = std::string("libcurl has no ") + name;
  return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Loaded& l = Process();
  return l.problem.empty() ? &l.library : nullptr;
}

const std::string& CurlLibrary::Problem() { return Process().problem; }

bool CurlLibrary::Load(const char* file, CurlLibrary& out, std::string& problem) {
  // Kept loaded for the life of the process, as a linked library would be.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    problem = std::string("the network library ") + file + " cannot be loaded (" + (why ? why : "no reason given") +
              "; install libcurl4)";
    return false;
  }
  problem.clear();
  CurlLibrary l;
  bool all = Resolve(handle, "curl_global_init", l.global_init, problem) &
             Resolve(handle, "curl_easy_init", l.easy_init, problem) &
             Resolve(handle, "curl_easy_setopt", l.easy_setopt, problem) &
             Resolve(handle, "curl_easy_perform", l.easy_perform, problem) &
             Resolve(handle, "curl_easy_getinfo", l.easy_getinfo, problem) &
             Resolve(handle, "curl_easy_reset", l.easy_reset, problem) &
             Resolve(handle, "curl_easy_cleanup", l.easy_cleanup, problem) &
             Resolve(handle, "curl_easy_strerror", l.easy_strerror, problem) &
             Resolve(handle, "curl_slist_append", l.slist_append, problem) &
             Resolve(handle, "curl_slist_free_all", l.slist_free_all, problem);
  if (!all) return false;
  out = l;
  return true;
}
