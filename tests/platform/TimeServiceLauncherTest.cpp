// The game starts its own time service only when the settings point at this machine and nothing
// answers there, and ends it again. Runs the built time service on free loopback ports.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/TimeServiceLauncher.h"
#include "tests/support/LoopbackServer.h"

namespace {

const std::string kTimeServer = IDLE_BUILD_DIR "/tools/TimeServer";

// The time query's answer from host, or the error text.
HttpResult AskTime(const std::string& host) {
  HttpClient client(HttpOptions{.timeoutSeconds = 5});
  HttpResult answer;
  client.Get("http://" + host + "/index.php?index=get_time", [&](const HttpResult& r) { answer = r; });
  // The client's own time-out ends the request; the bound only keeps a fault from hanging the test.
  for (int tries = 0; tries < 3 && client.Pending() > 0; ++tries)
    if (client.WaitForCompleted(10)) client.DeliverCompleted();
  return answer;
}

TEST(TimeServiceLauncherTest, OnlyHostsOnThisMachineCount) {
  struct Case {
    const char* host;
    bool loopback;
    const char* address;
    int port;
  };
  for (const Case& c : {Case{"127.0.0.1:8765", true, "127.0.0.1", 8765}, Case{"localhost:9000", true, "127.0.0.1", 9000},
                        Case{"127.4.5.6", true, "127.4.5.6", 80}, Case{"time.example.com:8765", false, "", 0},
                        Case{"10.0.0.1:8765", false, "", 0}, Case{"128.0.0.1:8765", false, "", 0},
                        Case{"127.0.0.1:0", false, "", 0}, Case{"127.0.0.1:70000", false, "", 0}}) {
    std::string address;
    int port = 0;
    ASSERT_EQ(TimeServiceLauncher::LoopbackAddress(c.host, address, port), c.loopback) << c.host;
    if (!c.loopback) continue;
    EXPECT_EQ(address, c.address) << c.host;
    EXPECT_EQ(port, c.port) << c.host;
  }
}

TEST(TimeServiceLauncherTest, StartsTheServiceWhereNothingAnswersAndStopsItAtTheEnd) {
  std::string host = "127.0.0.1:" + std::to_string(test_support::UnusedPort());
  ASSERT_FALSE(AskTime(host).ok) << "something already answers on " << host;
  {
    TimeServiceLauncher launcher;
    ASSERT_EQ(launcher.StartIfNeeded(host, kTimeServer), TimeServiceLauncher::Outcome::Started);
    HttpResult answer = AskTime(host);
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_NEAR(std::stod(answer.body), static_cast<double>(std::time(nullptr)), 60);

    // A second game on the same settings finds it answering and starts nothing.
    TimeServiceLauncher second;
    EXPECT_EQ(second.StartIfNeeded(host, kTimeServer), TimeServiceLauncher::Outcome::AlreadyAnswering);
    EXPECT_FALSE(second.running());
  }
  EXPECT_FALSE(AskTime(host).ok) << "the service outlived the game that started it";
}

// The window game starts the service on its content worker, which ends long before the game.
TEST(TimeServiceLauncherTest, AServiceStartedOnAThreadThatEndsKeepsAnsweringUntilStopped) {
  std::string host = "127.0.0.1:" + std::to_string(test_support::UnusedPort());
  TimeServiceLauncher launcher;
  TimeServiceLauncher::Outcome outcome = TimeServiceLauncher::Outcome::Failed;
  std::thread([&] { outcome = launcher.StartIfNeeded(host, kTimeServer); }).join();
  ASSERT_EQ(outcome, TimeServiceLauncher::Outcome::Started);
  // Long enough for a death signal sent when the thread ended to have been taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  HttpResult answer = AskTime(host);
  EXPECT_TRUE(answer.ok) << answer.error;
  launcher.Stop();
  EXPECT_FALSE(launcher.running());
  EXPECT_FALSE(AskTime(host).ok) << "the service outlived Stop";
}

// A game that crashes never calls Stop; its service must not stay behind on the port.
TEST(TimeServiceLauncherTest, TheServiceEndsWithAGameThatEndsWithoutStoppingIt) {
  std::string host = "127.0.0.1:" + std::to_string(test_support::UnusedPort());
  pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    auto* launcher = new TimeServiceLauncher;  // never destroyed: the process just ends
    _exit(launcher->StartIfNeeded(host, kTimeServer) == TimeServiceLauncher::Outcome::Started ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the service did not start";
  // It goes when it sees the pipe close; the bound only keeps a fault from hanging the test.
  bool gone = false;
  for (int tries = 0; tries < 100 && !gone; ++tries) {
    gone = !AskTime(host).ok;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(gone) << "the service outlived the game that started it";
}

TEST(TimeServiceLauncherTest, StartsNothingForAnotherMachineOrWithoutAProgram) {
  std::string freeHost = "127.0.0.1:" + std::to_string(test_support::UnusedPort());
  struct Case {
    std::string host, program;
    TimeServiceLauncher::Outcome outcome;
  };
  for (const Case& c : {Case{"time.example.com:8765", kTimeServer, TimeServiceLauncher::Outcome::NotLoopback},
                        Case{freeHost, "", TimeServiceLauncher::Outcome::NoProgram},
                        Case{freeHost, "/nonexistent/idle-restaurant-timeserver", TimeServiceLauncher::Outcome::Failed}}) {
    TimeServiceLauncher launcher;
    EXPECT_EQ(launcher.StartIfNeeded(c.host, c.program), c.outcome) << c.host << " " << c.program;
    EXPECT_FALSE(launcher.running()) << c.host << " " << c.program;
  }
}

}  // namespace
