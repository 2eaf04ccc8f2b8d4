#include "platform/HttpPost.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct ReplyState {
  std::string body;
  size_t cap = 0;
  const std::atomic<bool>* cancel = nullptr;
};

size_t KeepReply(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<ReplyState*>(user);
  size_t bytes = size * count;
  size_t room = state->cap - std::min(state->cap, state->body.size());
  state->body.append(data, std::min(bytes, room));
  return bytes;  // the rest of a long reply is read and dropped
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<ReplyState*>(user)->cancel;
  return cancel && cancel->load() ? 1 : 0;
}

bool PrepareCurl() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

HttpResult HttpPost::Send(const std::string& url, const std::string& body, const std::string& contentType,
                          const HttpPostOptions& options) {
  HttpResult result;
  if (!HttpClient::IsAllowedUrl(url)) {
    result.error = "refused URL '" + url + "': only http:// and https:// addresses are posted to";
    return result;
  }
  if (!PrepareCurl()) {
    result.error = "libcurl failed to initialise";
    return result;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "libcurl could not create a transfer";
    return result;
  }
  std::string header = "Content-Type: " + contentType;
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(curl_slist_append(nullptr, header.c_str()),
                                                              curl_slist_free_all);
  ReplyState state;
  state.cap = options.maxReplyBytes;
  state.cancel = options.cancel;
  char detail[CURL_ERROR_SIZE] = "";
  long timeoutMs = std::max(1L, std::lround(options.timeoutSeconds * 1000.0));
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepReply);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

  CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  if (code != CURLE_OK) {
    result.error = code == CURLE_OPERATION_TIMEDOUT ? "timed out after " + std::to_string(timeoutMs) + " ms"
                   : code == CURLE_ABORTED_BY_CALLBACK ? std::string("cancelled")
                                                       : std::string(curl_easy_strerror(code));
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
