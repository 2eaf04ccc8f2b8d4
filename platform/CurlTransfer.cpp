/*
 * Runs one prepared libcurl handle to its end and turns the outcome into an HttpResult. Perform
 * puts a TransferState on its stack and passes it to two callbacks: KeepBody collects the reply up
 * to the cap, and CheckCancel polls the caller's flag. Both run inside easy_perform. Afterwards
 * the cap, the curl code and the HTTP status are checked in that order, and ok is set only when
 * all three pass.
 */
#include "platform/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/CurlLibrary.h"

namespace {

struct TransferState {
  std::string body;
  size_t cap = 0;
  OversizedReply oversized = OversizedReply::Fail;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  size_t bytes = size * count;
  // With a cap of 1000 and 900 bytes held, room is 100. A chunk of 300 then aborts under Fail,
  // while Truncate appends 100 and still returns 300, since libcurl takes any other count as a
  // write error.
  size_t room = state->cap - std::min(state->cap, state->body.size());
  if (bytes > room && state->oversized == OversizedReply::Fail) {
    state->tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  state->body.append(data, std::min(bytes, room));
  return bytes;  // a truncated reply is read to its end and the rest dropped
}

// Called often during a transfer (also while waiting); a nonzero answer aborts it.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<TransferState*>(user)->cancel;
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

bool CurlTransfer::GlobalInit() { return CurlLibrary::Get() != nullptr; }

HttpResult CurlTransfer::Perform(void* handle, const CurlTransferOptions& options) {
  CURL* curl = static_cast<CURL*>(handle);
  const CurlLibrary& lib = *CurlLibrary::Get();  // a handle exists, so the library does
  TransferState state;
  state.cap = options.maxBodyBytes;
  state.oversized = options.oversized;
  state.cancel = options.cancel;
  char detail[CURL_ERROR_SIZE] = "";
  // Rounded to whole milliseconds but at least 1: 0.0002 s would round to 0, which libcurl reads
  // as no time-out.
  long timeoutMs = std::max(1L, std::lround(options.timeoutSeconds * 1000.0));

  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
  lib.easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never goes through a proxy
  // Lets libcurl refuse a reply whose declared length is over the cap; KeepBody catches those that
  // declare none. Under Truncate it would fail replies that should be shortened.
  if (options.oversized == OversizedReply::Fail)
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  // libcurl calls the progress callback only while NOPROGRESS is 0, so cancelling depends on this.
  lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);

  CURLcode code = lib.easy_perform(curl);
  HttpResult result;
  // Read before the checks below, so a failed transfer also reports the status if a response
  // arrived.
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // detail goes out of scope

  // Tested before the general code, because an abort from KeepBody would otherwise show up as a
  // plain write error.
  if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    return result;
  }
  if (code != CURLE_OK) {
    if (code == CURLE_OPERATION_TIMEDOUT) {
      result.error = "timed out after " + std::to_string(timeoutMs) + " ms";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      result.error = "cancelled";
    } else {
      result.error = lib.easy_strerror(code);
    }
    if (detail[0]) result.error += std::string(" (") + detail + ")";
    return result;
  }
  result.body = std::move(state.body);
  if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
    return result;
  }
  result.ok = true;
  return result;
}
