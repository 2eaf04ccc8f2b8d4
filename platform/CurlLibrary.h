#pragma once
// libcurl, loaded by the first transfer rather than linked into the game: the library and the
// dozens it brings with it would cost every start several milliseconds of linking before main,
// and transfers run on worker threads anyway. Only the transfer files (HttpClient, HttpPost,
// CurlTransfer) call it. A machine without libcurl plays offline; each transfer fails with the
// reason.

#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_reset) easy_reset = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;

  static constexpr const char* kFile = "libcurl.so.4";

  // The process's libcurl, loaded and set up (curl_global_init) on the first call from any
  // thread; nullptr when it cannot be, and then Problem() says why.
  static const CurlLibrary* Get();
  static const std::string& Problem();
  // Loads the library in `file` without setting it up; false with the reason in problem.
  static bool Load(const char* file, CurlLibrary& out, std::string& problem);
};
