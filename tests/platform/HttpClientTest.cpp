/*
 * Runs the HTTP client against a small local server, and against URLs that need none, so no result
 * depends on an outside network. A test hands a URL to Get, may wait for it to finish, and sees
 * its callback run once it calls DeliverCompleted. The server turns a request path into raw reply
 * bytes, which lets the tests produce redirects, oversized bodies and plain silence.
 */
#include "platform/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CurlLibrary.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/LoopbackServer.h"

namespace {

// A one-thread HTTP server on 127.0.0.1 at an ephemeral port. reply maps the request path to
// the raw bytes to send; std::nullopt means never answer (the connection is held open).
class RoutingServer {
 public:
  using Reply = std::function<std::optional<std::string>(const std::string& path)>;

  // Members are built in declaration order, so server already exists when this body reads its
  // port.
  explicit RoutingServer(Reply reply) : reply(std::move(reply)) { port = server.port; }

  // The server's callback adds to held, so the server is stopped before the list is walked.
  ~RoutingServer() {
    server.Stop();
    for (int fd : held) close(fd);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  int port = 0;

 private:
  // Takes over the client socket: it is closed after a reply, or kept in held so that the peer
  // sees an open, silent connection and not an end of stream.
  void Answer(int client) {
    std::optional<std::string> answer = reply(test_support::RequestTarget(test_support::ReadRequest(client)));
    if (!answer) {
      held.push_back(client);
      return;
    }
    // The client may hang up early, for instance on a body over its limit. Without MSG_NOSIGNAL,
    // writing to that closed connection could raise SIGPIPE and end the test process.
    send(client, answer->data(), answer->size(), MSG_NOSIGNAL);
    close(client);
  }

  Reply reply;
  std::vector<int> held;
  test_support::LoopbackServer server{[this](int client) { Answer(client); }};  // last: stops first
};

// Each extra header must bring its own CRLF, because the blank line that ends the header block
// follows directly.
std::string Response(int status, const std::string& body, const std::string& headers = "") {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

std::optional<std::string> Routes(const std::string& path) {
  if (path == "/index.php?index=get_time") return Response(200, "1766049015.25");
  if (path == "/empty") return Response(204, "");
  if (path == "/missing") return Response(404, "no such page");
  if (path == "/big") return Response(200, std::string(5000, 'x'));
  if (path == "/big-unsized")  // no length: the cap must hold while the body streams in
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'y');
  if (path == "/moved") return Response(302, "", "Location: /index.php?index=get_time\r\n");
  if (path == "/to-file") return Response(302, "", "Location: file:///etc/passwd\r\n");
  if (path == "/loop") return Response(302, "", "Location: /loop\r\n");
  if (path == "/silent") return std::nullopt;
  return Response(500, "unexpected path " + path);
}

// Fetches one URL and waits for its result, delivering on this thread.
HttpResult Fetch(HttpClient& client, const std::string& url) {
  std::optional<HttpResult> result;
  client.Get(url, [&](const HttpResult& r) { result = r; });
  // Goes by this request's own result, since a completed wait may belong to another request of the
  // same client.
  while (!result) {
    if (!client.WaitForCompleted(30)) {
      ADD_FAILURE() << "no result for " << url;
      return {};
    }
    client.DeliverCompleted();
  }
  return *result;
}

// A failure keeps what is known about the reply: a 404 still has its status and body, a body over
// the 1000-byte cap leaves status 200 with no body, and a refused or endless redirect reports the
// 302 it stopped at.
TEST(HttpClientTest, RepliesAndFailures) {
  RoutingServer server(Routes);
  HttpClient client(HttpOptions{.timeoutSeconds = 10, .maxBodyBytes = 1000});
  struct Case {
    const char* path;
    bool ok;
    long status;
    const char* body;
    const char* error;  // a part of the error text
  } cases[] = {
      {"/index.php?index=get_time", true, 200, "1766049015.25", ""},
      {"/empty", true, 204, "", ""},
      {"/missing", false, 404, "no such page", "404"},
      {"/big", false, 200, "", "larger than 1000 bytes"},
      {"/big-unsized", false, 200, "", "larger than 1000 bytes"},
      {"/moved", true, 200, "1766049015.25", ""},
      {"/to-file", false, 302, "", "file"},
      {"/loop", false, 302, "", "redirect"},
  };
  for (const Case& c : cases) {
    HttpResult r = Fetch(client, server.Url(c.path));
    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    if (c.ok) {
      EXPECT_EQ(r.error, "") << c.path;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
    }
  }
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpClientTest, ClosedPortIsATransportError) {
  HttpClient client;
  HttpResult r = Fetch(client, "http://127.0.0.1:" + std::to_string(test_support::UnusedPort()) + "/");
  EXPECT_FALSE(r.ok);
  // Status 0 means that no HTTP reply arrived at all, which tells a transport failure from an
  // error page.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST(HttpClientTest, SilentServerTimesOut) {
  RoutingServer server(Routes);
  HttpClient client(HttpOptions{.timeoutSeconds = 0.5});
  HttpResult r = Fetch(client, server.Url("/silent"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

// A refused URL is reported through the callback as well, so callers handle it like any other
// failure. The scheme is compared without regard to case, but a missing scheme or a leading space
// is refused.
TEST(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
  HttpClient client;
  const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/",
                           "127.0.0.1/index.php", "", "javascript:alert(1)", " http://127.0.0.1/"};
  for (const char* url : refused) {
    bool called = false;
    HttpResult result;
    client.Get(url, [&](const HttpResult& r) {
      called = true;
      result = r;
    });
    EXPECT_FALSE(called) << url;  // never from inside Get
    EXPECT_EQ(client.Pending(), 1u);
    client.DeliverCompleted();
    EXPECT_TRUE(called) << url;
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("only http"), std::string::npos) << result.error;
  }
  EXPECT_TRUE(HttpClient::IsAllowedUrl("HTTPS://example.com/"));
}

// Pending counts a request until its callback has run, not just until the transfer ends, so it
// stays at 1 between the wait and the delivery.
TEST(HttpClientTest, CallbacksRunOnlyInDeliverOnTheCallingThread) {
  RoutingServer server(Routes);
  HttpClient client;
  std::atomic<int> calls{0};
  std::thread::id caller;
  client.Get(server.Url("/index.php?index=get_time"), [&](const HttpResult& r) {
    EXPECT_TRUE(r.ok);
    caller = std::this_thread::get_id();
    ++calls;
  });
  EXPECT_EQ(client.Pending(), 1u);
  ASSERT_TRUE(client.WaitForCompleted(30));
  EXPECT_EQ(calls, 0);  // finished, but not yet delivered
  EXPECT_EQ(client.Pending(), 1u);
  EXPECT_EQ(client.DeliverCompleted(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(caller, std::this_thread::get_id());
  EXPECT_EQ(client.Pending(), 0u);
  EXPECT_EQ(client.DeliverCompleted(), 0u);
}

// Both URLs are refused without a transfer, so timing plays no part. A delivery handles only what
// was there when it began; otherwise a callback that always asks again could keep one call running
// forever.
TEST(HttpClientTest, RequestsFromACallbackWaitForTheNextDelivery) {
  HttpClient client;
  std::vector<std::string> order;
  client.Get("ftp://first/", [&](const HttpResult&) {
    order.push_back("first");
    client.Get("ftp://second/", [&](const HttpResult&) { order.push_back("second"); });
  });
  EXPECT_EQ(client.DeliverCompleted(), 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  EXPECT_EQ(client.Pending(), 1u);
  EXPECT_EQ(client.DeliverCompleted(), 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// One failing handler must not cost the others in the same delivery their results, so the
// exception is logged and the next callback still runs.
TEST(HttpClientTest, AThrowingCallbackDoesNotEscape) {
  ExpectLoggedError("a response handler failed");
  HttpClient client;
  bool after = false;
  client.Get("file:///x", [](const HttpResult&) { throw std::runtime_error("handler fault"); });
  client.Get("file:///y", [&](const HttpResult&) { after = true; });
  EXPECT_NO_THROW(client.DeliverCompleted());
  EXPECT_TRUE(after);
}

TEST(HttpClientTest, DestroyingAbortsAnInFlightTransferWithoutCallingBack) {
  RoutingServer server(Routes);
  bool called = false;
  {
    // With a timeout of 120 seconds, a destructor that waited for the silent reply would visibly
    // stall the test. The second request may even finish in time, but without a delivery its
    // callback must not run either.
    HttpClient client(HttpOptions{.timeoutSeconds = 120});
    client.Get(server.Url("/silent"), [&](const HttpResult&) { called = true; });
    client.Get(server.Url("/empty"), [&](const HttpResult&) { called = true; });
  }
  EXPECT_FALSE(called);
}

// A test process that exits while the worker is still setting libcurl up crashed in its TLS
// library's exit handlers; a client nobody asks must not start that at all.
TEST(HttpClientTest, AClientNobodyAsksLoadsNoNetworkLibrary) {
  auto loaded = [] {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does
    // not load it. A handle obtained this way still adds a reference, which dlclose gives back.
    void* handle = dlopen(CurlLibrary::kFile, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  };
  // Once another test has loaded the library, the final check could no longer tell whether this
  // client did it.
  if (loaded()) GTEST_SKIP() << "an earlier test in this process went online";
  {
    HttpClient client;
    client.DeliverCompleted();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // room for a worker that would load it
  }
  EXPECT_FALSE(loaded());
}

}  // namespace
