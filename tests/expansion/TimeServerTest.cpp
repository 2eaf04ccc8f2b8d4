// The time service program: what it answers, what it refuses, its options and its stop on a
// signal. It is started from the build on a free loopback port.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "TimeServiceStub.h"

namespace {

using rewards_test::TimeServerProcess;

// Opens a TCP connection to the loopback address. The caller owns the returned socket and must
// close it; -1 means that no connection was made, and then nothing is left open.
int Connect(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// Sends a raw request and reads the whole reply (the server closes after answering).
std::string Exchange(int port, const std::string& request) {
  int s = Connect(port);
  if (s < 0) return "";
  // Without MSG_NOSIGNAL, writing to a connection the server has already closed would end the test
  // program with SIGPIPE.
  send(s, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[1024];
  for (;;) {
    pollfd p{s, POLLIN, 0};
    // Waits at most ten seconds for each piece, so a server that never answers yields the text
    // received so far instead of a hang.
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = recv(s, buffer, sizeof buffer, 0);
    // Zero means the server closed the connection, which marks the end of the reply; a negative
    // value is an error.
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  close(s);
  return reply;
}

// In "HTTP/1.1 200 OK" the code starts at offset 9, after the version and a space. A reply too
// short to hold one gives 0, which matches no expected status.
int Status(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }
std::string Body(const std::string& reply) {
  // The first blank line ends the headers. Without one there is no body and the result is empty.
  size_t split = reply.find("\r\n\r\n");
  return split == std::string::npos ? "" : reply.substr(split + 4);
}

class TimeServerTest : public ::testing::Test {
 protected:
  // The server member is started by its constructor, before SetUp runs, and each test gets its own
  // process. Port 0 means it reported no address.
  void SetUp() override { ASSERT_GT(server.port, 0) << "could not start " << TimeServerProcess::Binary(); }
  TimeServerProcess server;
};

TEST_F(TimeServerTest, AnswersTheTimeQueryWithWholeSecondsSince1970) {
  std::string reply = Exchange(server.port, "GET /index.php?index=get_time HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_EQ(Status(reply), 200) << reply;
  std::string body = Body(reply);
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.find_first_not_of("0123456789"), std::string::npos) << body;
  // The minute of tolerance allows for a slow run while still catching a wrong epoch or unit.
  EXPECT_NEAR(std::stod(body), static_cast<double>(std::time(nullptr)), 60);
  EXPECT_NE(reply.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
}

TEST_F(TimeServerTest, AnswersNothingElse) {
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"another query", "GET /index.php?index=get_date HTTP/1.1\r\n\r\n", 404},
      {"the query with more", "GET /index.php?index=get_time&x=1 HTTP/1.1\r\n\r\n", 404},
      {"the root", "GET / HTTP/1.1\r\n\r\n", 404},
      {"another method", "POST /index.php?index=get_time HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 404},
      {"not a request line", "hello\r\n\r\n", 400},
      {"no version", "GET /index.php?index=get_time\r\n\r\n", 400},
      // The HTTP library caps each head line at 8192 bytes and answers a longer one with 400.
      {"a head line over the cap", "GET /index.php?index=get_time HTTP/1.1\r\nX-Pad: " + std::string(9000, 'a') +
                                       "\r\n\r\n",
       400},
      {"a target over the cap", "GET /index.php?index=get_time&x=" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"a body over the cap", "POST /index.php?index=get_time HTTP/1.1\r\nContent-Length: 5000\r\n\r\n" +
                                  std::string(5000, 'a'),
       413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reply = Exchange(server.port, c.request);
    EXPECT_EQ(Status(reply), c.status) << reply;
    // Position 0 means the body begins with something other than a digit. An empty body gives npos
    // and fails as well.
    EXPECT_EQ(Body(reply).find_first_not_of("0123456789"), 0u) << "no time in the reply";
  }
}

TEST_F(TimeServerTest, ASilentClientDoesNotHoldUpOthers) {
  // Connects, sends nothing and stays open during the other exchange. A server that waited for
  // this client first would leave the second without a reply.
  int silent = Connect(server.port);
  ASSERT_GE(silent, 0);
  std::string reply = Exchange(server.port, "GET /index.php?index=get_time HTTP/1.1\r\n\r\n");
  EXPECT_EQ(Status(reply), 200);
  close(silent);
}

TEST_F(TimeServerTest, StopsOnSigintAndSigterm) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    TimeServerProcess other;
    ASSERT_GT(other.port, 0);
    kill(other.pid, signal);
    // Wait returns -1 for a process killed by a signal, so 0 requires the program to catch the
    // signal and exit by itself.
    EXPECT_EQ(other.Wait(), 0);
  }
}

TEST(TimeServerOptionsTest, ListensOnLoopbackUnlessToldAndRefusesBadOptions) {
  // Port 0 lets the system pick a free port, and the program reports the one it got.
  TimeServerProcess loopback({"--port", "0"});
  EXPECT_EQ(loopback.address, "127.0.0.1:" + std::to_string(loopback.port));
  EXPECT_GT(loopback.port, 0);

  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
  };
  // Status 2 stands for options the program cannot accept, such as a port above 65535 or a missing
  // value; 1 is for a well-formed host it cannot listen on.
  const Case cases[] = {
      {{"--port", "http"}, 2}, {{"--port", "70000"}, 2}, {{"--port"}, 2},
      {{"--verbose"}, 2},      {{"--host", "example.org", "--port", "0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    TimeServerProcess refused(c.arguments);
    EXPECT_EQ(refused.port, 0);
    // Collects the exit status and marks the process as ended, so the destructor sends no signal
    // to it.
    EXPECT_EQ(refused.Wait(), c.exitStatus);
  }
}

}  // namespace
