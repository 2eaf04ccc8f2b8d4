#pragma once
// One blocking HTTP POST over libcurl, for worker threads that send batches (the analytics
// uploader). Never call it on the main thread. Only http and https are sent; redirects are not
// followed, so a body is never re-posted somewhere else.

#include <atomic>
#include <string>

#include "platform/HttpClient.h"

struct HttpPostOptions {
  double timeoutSeconds = 5;           // whole transfer, connection included
  size_t maxReplyBytes = 64 * 1024;    // the reply is read up to here and otherwise ignored
  const std::atomic<bool>* cancel = nullptr;  // when set and true, the transfer stops
};

class HttpPost {
 public:
  static HttpResult Send(const std::string& url, const std::string& body, const std::string& contentType,
                         const HttpPostOptions& options = {});
};
