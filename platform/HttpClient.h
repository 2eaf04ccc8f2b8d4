#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct HttpResult {
  bool ok = false;     // the transfer completed with a 2xx status and a body within the cap
  std::string error;   // why not ok; empty when ok
  long status = 0;     // HTTP status, 0 when no response arrived
  std::string body;    // also kept for a non-2xx reply; empty when over the cap
};

struct HttpOptions {
  double timeoutSeconds = 10;       // whole transfer, connection included
  size_t maxBodyBytes = 1 << 20;
};

// HTTP GET off the main thread: one worker runs the queued requests in order, and the main
// thread runs the callbacks of finished ones in DeliverCompleted, between frames. Only http and
// https are fetched, redirects included.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  explicit HttpClient(HttpOptions options = {});
  // Stops the worker, aborting a transfer in flight; callbacks not yet delivered never run.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // done runs later inside DeliverCompleted, never from within Get, also for a refused URL.
  void Get(const std::string& url, Callback done);
  // Runs the callbacks of the requests finished so far; returns how many ran. Requests made by
  // those callbacks wait for a later call.
  size_t DeliverCompleted();
  // Requests whose callback has not run yet.
  size_t Pending() const;
  // Blocks until a finished request awaits delivery or maxSeconds pass (headless runs, tests).
  bool WaitForCompleted(double maxSeconds);

  // What the destructor does, for the shared client before the process ends: its worker must
  // not be setting up libcurl and its TLS library while their exit handlers run. Later requests
  // are queued and never run.
  void Stop();

  static HttpClient& Shared();
  static bool IsAllowedUrl(const std::string& url);

 private:
  struct Request {
    std::string url;
    Callback done;
  };
  struct Finished {
    Callback done;
    HttpResult result;
  };

  void Run();
  HttpResult Transfer(void* curl, const std::string& url);

  const HttpOptions options;
  mutable std::mutex mutex;
  std::condition_variable workReady;
  std::condition_variable finishedReady;
  std::deque<Request> queue;
  std::deque<Finished> finished;
  size_t pending = 0;
  std::atomic<bool> stopping{false};
  std::thread worker;
};
