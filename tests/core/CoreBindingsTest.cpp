/*
 * Calls helper functions and the economy by their registered path names through the Registry, as
 * the console does, and compares the returned JSON values.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoreBindings.h"
#include "core/GameProcess.h"
#include "platform/Culture.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace {

class CoreBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreBindings();
    Culture::SetCurrent("en-US");
    Scene::SetCurrent(&scene);
  }
  void TearDown() override { Scene::SetCurrent(nullptr); }
  // A reported error fails the test without ending it, and the failure names the path; the result
  // is returned either way.
  Json Call(const char* path, std::vector<Json> args) {
    std::string error;
    Json result = Registry::Instance().Call(scene, path, args, error);
    EXPECT_EQ(error, "") << path;
    return result;
  }
  Scene scene{"Game"};
};

TEST_F(CoreBindingsTest, TheConsoleReachesTheHelpersAndTheEconomyByName) {
  EXPECT_EQ(Call("GameUtilities.Currencies.Convert", {1234}), "1.2K");
  // 3661 seconds are 3600 + 60 + 1: one hour, one minute and a leftover second that the text
  // drops.
  EXPECT_EQ(Call("GameUtilities.DateTime.Convert", {3661}), "1h1m");

  Configuration configuration;
  configuration.elevator.baseUpgradePrice = 100;
  configuration.elevator.upgradePriceFactor = 10;
  GameProcess::Instance()->configuration = &configuration;
  EXPECT_EQ(Call("GameProcess.GetUpgradePrice", {1, 1, 20, "Elevator", 0}), 88.0);
  Json profile = Call("GameProcess.GetManagerProfile", {"Restaurant", 500, true});
  EXPECT_EQ(profile["location"], 2);
  EXPECT_EQ(profile["price"], 500.0);
}

}  // namespace
