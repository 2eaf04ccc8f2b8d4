#pragma once
// A system library opened at run time instead of linked (see CurlLibrary): each
// library linked into the game costs every start its share of linking before main. Opened
// libraries stay loaded for the life of the process, as linked ones would.

#include <string>

class SharedLibrary {
 public:
  // The library's handle, or nullptr with problem set to a sentence that ends with what to
  // install (the Debian package that holds `file`).
  static void* Open(const char* file, const char* package, std::string& problem);

  // Looks `name` up in the library; false, with the first missing name in problem, when absent.
  template <class F>
  static bool Resolve(void* handle, const char* name, F& out, std::string& problem) {
    out = reinterpret_cast<F>(Symbol(handle, name));
    if (!out && problem.empty()) problem = std::string("the library has no ") + name;
    return out != nullptr;
  }

 private:
  static void* Symbol(void* handle, const char* name);
};
