#pragma once
// The one libcurl transfer that the GET worker and the POST sender share: the options every
// request gets (http and https only, a time-out, no signals, loopback never through a proxy, a
// cap on the reply, cancellation) and the reading of the outcome into an HttpResult. The caller
// sets what differs (method, body, headers, redirects) on the handle first.

#include <atomic>
#include <cstddef>

#include "platform/HttpClient.h"

// What happens to a reply longer than the cap.
enum class OversizedReply { Fail, Truncate };

struct CurlTransferOptions {
  double timeoutSeconds = 10;  // whole transfer, connection included
  size_t maxBodyBytes = 1 << 20;
  OversizedReply oversized = OversizedReply::Fail;
  const std::atomic<bool>* cancel = nullptr;  // when set and true, the transfer stops
};

class CurlTransfer {
 public:
  // libcurl's process-wide set-up, done once; false when it failed.
  static bool GlobalInit();
  // curl is a CURL* (kept opaque so that only this file pair and its callers see libcurl).
  static HttpResult Perform(void* curl, const CurlTransferOptions& options);
};
