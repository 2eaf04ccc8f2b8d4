#pragma once
// Brings a read record's values that no play can reach back into the range the configuration
// allows: more kitchens than kitchen.maxFloor, levels past their maxLevel, more stored video-boost
// time than boost.boostIncomeMaxDuration, a next barrier below the kitchens already built,
// negative timers and counts, a current-restaurant index past the list. The player keeps the game; each change is returned as one line that
// names the field ("restaurant[0].elevator.level: 120 is past elevator.maxLevel 100; read as 100").
// A limit of 0 in the configuration (an unchecked test configuration) is not applied.

#include <string>
#include <vector>

struct Configuration;
struct Database;

std::vector<std::string> BringIntoRange(Database& database, const Configuration& configuration);
