/*
 * Checks the balance of the configuration file the game ships with, rather than any code on its
 * own. Each test loads the real JSON, hands it to a GameProcess and asks for prices, rates and
 * bonuses as the game would. A failure here can therefore come from an edited number in the file
 * as well as from a changed formula.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Configuration.h"
#include "core/GameProcess.h"

namespace {

// Distances of the game scene's first floor, in world units: the kitchen's walk from cooking
// spot to deposit and the restaurant's from counter to loading spot; the elevator rides 2 per floor.
constexpr float kitchenWalk = 3;
constexpr float restaurantWalk = 3;

class ShippedConfigurationTest : public ::testing::Test {
 protected:
  // The process keeps a pointer to the configuration, so the loaded value is first copied into the
  // fixture, which lives as long as the process does.
  void SetUp() override {
    ConfigurationLoad load = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
    ASSERT_TRUE(load.configuration) << load.error;
    configuration = *load.configuration;
    process.configuration = &configuration;
  }
  Configuration configuration;
  GameProcess process;
};

TEST_F(ShippedConfigurationTest, FirstKitchenIsAffordableFromTheStartCash) {
  EXPECT_LE(process.GetFloorPrice(0), configuration.general.startCash);
}

// Food passes through kitchen, elevator and restaurant in turn, so the slowest of the three sets
// the income. Cash left after buying the first floor counts toward the manager: at 2 a second, a
// price of 300 with 100 left takes 100 seconds, inside the allowed 60 to 180.
TEST_F(ShippedConfigurationTest, FirstManagerIsOneToThreeMinutesOfFirstFloorIncome) {
  KitchenProperties kitchen = process.GetKitchenProperties(kitchenWalk, 0, 1, 1);
  ElevatorProperties elevator = process.GetElevatorProperties(2, 1);
  RestaurantProperties restaurant = process.GetRestaurantProperties(restaurantWalk, 1);
  double perSecond = std::min({kitchen.totalExtraction * kitchen.transporter, elevator.transportation,
                               restaurant.transportation * restaurant.waiter});
  // The rate is the divisor below, so a stalled stage has to stop the test here.
  ASSERT_GT(perSecond, 0);
  double leftAfterKitchen = configuration.general.startCash - process.GetFloorPrice(0);
  double seconds = (process.GetManagerPrice(0, Location::Kitchen) - leftAfterKitchen) / perSecond;
  EXPECT_GE(seconds, 60);
  EXPECT_LE(seconds, 180);
}

TEST_F(ShippedConfigurationTest, BarriersStandEveryFewFloorsOfAtLeastThirty) {
  EXPECT_GE(configuration.kitchen.maxFloor, 30);
  EXPECT_GE(configuration.kitchen.barrierStep, 3);
  EXPECT_LE(configuration.kitchen.barrierStep, 10);
  // Later barriers take longer to remove.
  for (size_t i = 1; i < configuration.barrier.size(); ++i)
    EXPECT_GT(configuration.barrier[i].unlockDuration, configuration.barrier[i - 1].unlockDuration);
}

// The experience table must follow the enum order, entry g describing grade g, and the size check
// comes first because the loop indexes by it. Skill rates are searched by skill, so their order is
// free.
TEST_F(ShippedConfigurationTest, ManagerTablesAreComplete) {
  ASSERT_EQ(configuration.experienceRate.size(), EnumCount<Experience>());
  for (size_t g = 0; g < EnumCount<Experience>(); ++g) {
    EXPECT_EQ(configuration.experienceRate[g].experience, static_cast<Experience>(g));
    EXPECT_FALSE(configuration.experienceRate[g].avatar.empty());
  }
  for (size_t s = 0; s < EnumCount<ManagerSkill>(); ++s) {
    auto skill = static_cast<ManagerSkill>(s);
    auto rate = std::find_if(configuration.skillRate.begin(), configuration.skillRate.end(),
                             [skill](const auto& entry) { return entry.skill == skill; });
    ASSERT_NE(rate, configuration.skillRate.end()) << EnumName(skill);
    EXPECT_GT(rate->rate, 0);
    EXPECT_FALSE(process.GetManagerSkillSprite(skill, true).empty());
    EXPECT_FALSE(process.GetManagerSkillSprite(skill, false).empty());
    for (size_t g = 0; g < EnumCount<Experience>(); ++g) {
      auto grade = static_cast<Experience>(g);
      EXPECT_GT(process.GetManagerSkillEffective(grade, skill), 0) << EnumName(skill) << EnumName(grade);
      EXPECT_GT(process.GetManagerSkillDuration(grade, skill), 0);
      EXPECT_GT(process.GetManagerSkillCooldown(grade, skill), 0);
    }
  }
}

// The top level is the edge of the bonus table, where a table that ends too early would show up as
// no bonus.
TEST_F(ShippedConfigurationTest, BonusTablesReachTheTopLevel) {
  for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant})
    EXPECT_GT(process.GetDiamondBonus(process.GetMaxLevel(location), 1, location), 0);
}

}  // namespace
