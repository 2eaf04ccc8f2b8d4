/*
 * Keeps one process-wide table of libcurl functions, opened and initialised on first use. Get and
 * Problem both go through Process, so whichever is called first does the loading and both report
 * the same outcome. Load only opens the file and looks up the functions; Process adds
 * curl_global_init, which must succeed before Get hands the table out.
 */
#include "platform/CurlLibrary.h"

#include "platform/SharedLibrary.h"

namespace {

struct Loaded {
  CurlLibrary library;
  std::string problem;  // empty when the library is ready
};

// Never destroyed, like the library itself: a worker still finishing its last transfer while the
// process ends may reach it after other statics are gone.
const Loaded& Process() {
  // A function-local static is initialised once even when several threads arrive together; the
  // others wait. A failure is kept as well, so later calls don't try again.
  static const Loaded* loaded = [] {
    auto* l = new Loaded;
    if (!CurlLibrary::Load(CurlLibrary::kFile, l->library, l->problem)) return l;
    if (l->library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l->problem = "libcurl failed to initialise";
    return l;
  }();
  return *loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Loaded& l = Process();
  return l.problem.empty() ? &l.library : nullptr;
}

const std::string& CurlLibrary::Problem() { return Process().problem; }

bool CurlLibrary::Load(const char* file, CurlLibrary& out, std::string& problem) {
  void* handle = SharedLibrary::Open(file, "libcurl4", problem);
  if (!handle) {
    problem = "the network library " + problem;
    return false;
  }
  problem.clear();
  CurlLibrary l;
  // The single & runs every lookup even after one has failed, where && would stop at the first.
  bool all = SharedLibrary::Resolve(handle, "curl_global_init", l.global_init, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_init", l.easy_init, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_setopt", l.easy_setopt, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_perform", l.easy_perform, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_getinfo", l.easy_getinfo, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_reset", l.easy_reset, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_cleanup", l.easy_cleanup, problem) &
             SharedLibrary::Resolve(handle, "curl_easy_strerror", l.easy_strerror, problem) &
             SharedLibrary::Resolve(handle, "curl_slist_append", l.slist_append, problem) &
             SharedLibrary::Resolve(handle, "curl_slist_free_all", l.slist_free_all, problem);
  if (!all) return false;
  // Copied only when every function was found, so a failed Load leaves out as it was.
  out = l;
  return true;
}
