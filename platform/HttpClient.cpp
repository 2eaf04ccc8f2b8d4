#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/Log.h"

namespace {

constexpr long MaxRedirects = 5;

struct TransferState {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  size_t bytes = size * count;
  if (bytes > state->cap - state->body.size()) {
    state->tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  state->body.append(data, bytes);
  return bytes;
}

// Called often during a transfer (also while waiting); a nonzero answer aborts it.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TransferState*>(user)->stopping->load() ? 1 : 0;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void InitCurlOnce() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) Log::Error("HTTP: libcurl failed to initialise; requests will fail");
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options(options) {
  InitCurlOnce();
  worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  workReady.notify_all();
  worker.join();
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

bool HttpClient::IsAllowedUrl(const std::string& url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

void HttpClient::Get(const std::string& url, Callback done) {
  std::lock_guard lock(mutex);
  ++pending;
  if (!IsAllowedUrl(url)) {
    HttpResult refused;
    refused.error = "refused URL '" + url + "': only http:// and https:// addresses are fetched";
    finished.push_back({std::move(done), std::move(refused)});
    finishedReady.notify_all();
    return;
  }
  queue.push_back({url, std::move(done)});
  workReady.notify_one();
}

size_t HttpClient::DeliverCompleted() {
  {
    // Most frames have nothing to deliver; an empty deque still allocates its first block.
    std::lock_guard lock(mutex);
    if (finished.empty()) return 0;
  }
  std::deque<Finished> ready;
  {
    std::lock_guard lock(mutex);
    ready.swap(finished);
  }
  for (Finished& item : ready) {
    {
      std::lock_guard lock(mutex);
      --pending;
    }
    if (!item.done) continue;
    // A callback's fault must not escape into the frame loop.
    try {
      item.done(item.result);
    } catch (const std::exception& e) {
      Log::Error("HTTP: a response handler failed: ", e.what());
    } catch (...) {
      Log::Error("HTTP: a response handler failed");
    }
  }
  return ready.size();
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex);
  return pending;
}

bool HttpClient::WaitForCompleted(double maxSeconds) {
  std::unique_lock lock(mutex);
  return finishedReady.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                [this] { return !finished.empty(); });
}

void HttpClient::Run() {
  CURL* curl = curl_easy_init();
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex);
      workReady.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) break;
      request = std::move(queue.front());
      queue.pop_front();
    }
    HttpResult result;
    if (curl) {
      result = Transfer(curl, request.url);
    } else {
      result.error = "HTTP: libcurl could not create a transfer";
    }
    {
      std::lock_guard lock(mutex);
      finished.push_back({std::move(request.done), std::move(result)});
    }
    finishedReady.notify_all();
  }
  curl_easy_cleanup(curl);
}

HttpResult HttpClient::Transfer(void* handle, const std::string& url) {
  CURL* curl = static_cast<CURL*>(handle);
  curl_easy_reset(curl);  // keeps the connection cache, forgets the last request's options
  TransferState state;
  state.cap = options.maxBodyBytes;
  state.stopping = &stopping;
  char detail[CURL_ERROR_SIZE] = "";
  long timeoutMs = std::max(1L, std::lround(options.timeoutSeconds * 1000.0));

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never goes through a proxy
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);

  CURLcode code = curl_easy_perform(curl);
  HttpResult result;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // detail goes out of scope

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
      result.error = curl_easy_strerror(code);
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
