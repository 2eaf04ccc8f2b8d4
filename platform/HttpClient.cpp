/*
 * Runs GET requests on one worker thread and hands the results to whichever thread calls
 * DeliverCompleted. Get puts a request in queue, Run takes it out, Transfer performs it, and the
 * result waits in finished until DeliverCompleted runs its callback. A refused URL skips the
 * worker and goes straight into finished, so it is reported the same way. One mutex guards both
 * deques and the pending count, while the stopping flag both ends the worker loop and cancels a
 * running transfer.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/CurlLibrary.h"
#include "platform/CurlTransfer.h"
#include "platform/Log.h"

namespace {

constexpr long MaxRedirects = 5;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options(options) {
  // Started in the body, when all the members the worker uses have been initialized.
  worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() { Stop(); }

void HttpClient::Stop() {
  {
    // Setting the flag under the lock keeps the change from falling between the worker's check and
    // its sleep, where the wake-up would be lost and join would wait forever.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  workReady.notify_all();
  if (worker.joinable()) worker.join();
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
    // Swapping the whole batch out lets the callbacks run without the lock, so they can call Get,
    // which takes the same non-recursive mutex.
    ready.swap(finished);
  }
  for (Finished& item : ready) {
    {
      std::lock_guard lock(mutex);
      // Counted down before the callback, so Pending called from inside it no longer includes this
      // request.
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
  // Returns true at once when a result is already waiting. The predicate also absorbs spurious
  // wake-ups.
  return finishedReady.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                [this] { return !finished.empty(); });
}

void HttpClient::Run() {
  const CurlLibrary* lib = nullptr;
  CURL* curl = nullptr;
  bool loaded = false;
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex);
      workReady.wait(lock, [this] { return stopping || !queue.empty(); });
      // Tested before the queue is touched, so requests still waiting at a stop are dropped.
      if (stopping) break;
      request = std::move(queue.front());
      queue.pop_front();
    }
    // The library loads with the first request, off the thread that asked: a process that never
    // goes online never loads it, and none is left half set up on this thread when one exits early.
    if (!loaded) {
      loaded = true;
      lib = CurlLibrary::Get();
      if (!lib) Log::Error("HTTP: ", CurlLibrary::Problem(), "; requests will fail");
      curl = lib ? lib->easy_init() : nullptr;
    }
    HttpResult result;
    if (curl) {
      result = Transfer(curl, request.url);
    } else {
      result.error = lib ? "HTTP: libcurl could not create a transfer" : "HTTP: " + CurlLibrary::Problem();
    }
    {
      std::lock_guard lock(mutex);
      finished.push_back({std::move(request.done), std::move(result)});
    }
    finishedReady.notify_all();
  }
  if (curl) lib->easy_cleanup(curl);
}

HttpResult HttpClient::Transfer(void* handle, const std::string& url) {
  CURL* curl = static_cast<CURL*>(handle);
  const CurlLibrary& lib = *CurlLibrary::Get();
  lib.easy_reset(curl);  // keeps the connection cache, forgets the last request's options
  lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Get checks only the first address; this holds redirects to the same two schemes.
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
  CurlTransferOptions transfer;
  transfer.timeoutSeconds = options.timeoutSeconds;
  transfer.maxBodyBytes = options.maxBodyBytes;
  transfer.oversized = OversizedReply::Fail;
  transfer.cancel = &stopping;
  return CurlTransfer::Perform(curl, transfer);
}
