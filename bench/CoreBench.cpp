// Costs of the game core's hot paths: writing and reading the whole saved record (done at every
// pause and at start), affordability checks (every cash change, per location) and money texts.

#include <benchmark/benchmark.h>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "platform/Culture.h"

namespace {

// A late-game record: 30 kitchens, 100 managers, 20 item stacks.
Database LargeRecord() {
  Database d;
  d.cash = 1.234567890123e18;
  d.diamond = 950;
  // Stack i holds 600 * (i + 1), a second value cycling through 2, 3, 4, and its own index: i = 4
  // gives {3000, 3, 4}.
  for (int i = 0; i < 20; ++i) d.item.push_back({600 * (i + 1), 2 + i % 3, i});
  Restaurant r;
  r.dateTime = "12/18/2026 9:10:15 AM";
  for (int i = 0; i < 5; ++i) r.boost.boosts.push_back({3600, 2 + i, 1200});
  for (int f = 0; f < 30; ++f) r.kitchen.push_back({100 + f, f, 12345.678 * f});
  // p % 30 keeps the floor index within the 30 kitchens added above, so floors 0 to 9 get four
  // entries and the others three.
  for (int p = 0; p < 100; ++p)
    r.profile.push_back({p % 2 == 0, 1e6 * p, p % 30, 120, "12/18/2026 9:00:00 AM",
                         static_cast<Location>(p % 3), ManagerSkill::UpgradeCost,
                         ManagerState::Cooldown, static_cast<Experience>(p % 4)});
  d.restaurant.push_back(std::move(r));
  d.tutorialCompleted = {1, 2, 3, 4, 5, 6};
  return d;
}

void BM_SaveLargeRecord(benchmark::State& state) {
  // Built before the loop, so only the conversion to text is timed.
  Database record = LargeRecord();
  for (auto _ : state) benchmark::DoNotOptimize(ToJsonText(record));
}
BENCHMARK(BM_SaveLargeRecord);

void BM_LoadLargeRecord(benchmark::State& state) {
  // The input comes from the same writer the save benchmark times, so both measure one format.
  std::string text = ToJsonText(LargeRecord());
  for (auto _ : state) benchmark::DoNotOptimize(ParseDatabase(text));
}
BENCHMARK(BM_LoadLargeRecord);

void BM_GetMaxUpgradeLevel(benchmark::State& state) {
  ConfigurationLoad load = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
  if (!load.configuration) {
    state.SkipWithError(load.error.c_str());
    return;
  }
  GameProcess process;
  // Points into load, which therefore has to outlive process.
  process.configuration = &*load.configuration;
  double cash = 1e12;
  for (auto _ : state) {
    benchmark::DoNotOptimize(process.GetMaxUpgradeLevel(cash, 20, 57, Location::Kitchen, 12));
    // Varies the argument on each pass; at 1e12 a double still represents a step of 1 exactly.
    cash += 1;
  }
}
BENCHMARK(BM_GetMaxUpgradeLevel);

void BM_CurrenciesConvert(benchmark::State& state) {
  Culture::SetCurrent("en-US");
  double amount = 123456789.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GameUtilities::Currencies::Convert(amount));
    // Grows 0.01% a pass, tenfold in about 23,000 passes, so the conversion meets many magnitudes
    // instead of one repeated amount.
    amount *= 1.0001;
  }
}
BENCHMARK(BM_CurrenciesConvert);

}  // namespace

BENCHMARK_MAIN();
