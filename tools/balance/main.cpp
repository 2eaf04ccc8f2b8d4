// BalanceReport: plays the game headless with the scripted player and writes the balance report.
//   build/tools/BalanceReport [--config F] [--out DIR] [--markdown FILE --plot FILE]
//                             [--live-floors N] [--seed N] [--break AFTER:LENGTH]...
// DIR receives floors.csv, timeline.csv, balance.gp and balance.svg (drawn by gnuplot).
// Each --break leaves the game after AFTER minutes of play for LENGTH minutes; given breaks
// replace the default sessions.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/DataManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "tools/balance/BalanceModel.h"
#include "tools/balance/BalancePlayer.h"
#include "tools/balance/BalanceReport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A first session with a short break, a night away, then an hour of play every three hours.
std::vector<BalanceBreak> Sessions() {
  std::vector<BalanceBreak> breaks = {{45 * 60.0, 20 * 60.0}, {3 * 3600.0, 8 * 3600.0}};
  for (double played = 4 * 3600.0; played < 2000 * 3600.0; played += 3600) breaks.push_back({played, 3 * 3600.0});
  return breaks;
}

// "45:20" as a break of 20 minutes after 45 minutes of play; none when it does not read so.
std::optional<BalanceBreak> ParseBreak(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  try {
    size_t used = 0;
    double after = std::stod(text.substr(0, colon), &used);
    if (used != colon) return std::nullopt;
    std::string rest = text.substr(colon + 1);
    double length = std::stod(rest, &used);
    if (used != rest.size() || !(after >= 0) || !(length > 0)) return std::nullopt;
    return BalanceBreak{after * 60, length * 60};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Runs a program with its arguments, no shell in between; its exit code, or -1.
int Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Measured income over the chain's worked capacity across the last stretch of live play.
double Calibration(const BalanceRun& run, double sincePlayed) {
  double income = 0, capacity = 0;
  for (const BalanceSample& s : run.samples)
    if (!s.extrapolated && s.played >= sincePlayed) income += s.income, capacity += s.capacity;
  return capacity > 0 && income > 0 ? income / capacity : 1;
}

// One later restaurant: when the player could pay for it and when its tower was full.
struct LaterRestaurant {
  std::string name;
  double price = 0;
  double openTime = 0, openPlayed = 0;  // seconds since the first start
  double fullTime = 0, fullPlayed = 0;  // 0 when the model gave up first
  double fullIncome = 0;  // cash per second with the tower full
};

// Saving for a price at `income` per second of play; the breaks met on the way add their
// length to the clock (their offline pay is left out, so the times are on the long side).
void SaveFor(double price, double income, double& cash, double& time, double& played,
             const std::vector<BalanceBreak>& breaks) {
  double saving = cash >= price || !(income > 0) ? 0 : (price - cash) / income;
  for (const BalanceBreak& b : breaks)
    if (b.afterPlayed > played && b.afterPlayed <= played + saving) time += b.length;
  cash += saving * income - price;
  time += saving;
  played += saving;
}

// Plays each configured restaurant after the first: saving for it with the income of the full
// tower before it, then filling it with the model from a new building.
std::vector<LaterRestaurant> PlayLaterRestaurants(const Configuration& configuration, BalanceDistances distances,
                                                  const BalanceOptions& options, const BalanceRun& first) {
  std::vector<LaterRestaurant> later;
  if (first.samples.empty() || static_cast<int>(first.floors.size()) < options.lastFloor) return later;
  const BalanceSample& end = first.samples.back();
  double cash = end.cash, time = end.time, played = end.played, income = end.income;
  for (size_t i = 1; i < configuration.cities.size(); ++i) {
    LaterRestaurant r;
    r.name = configuration.cities[i].name;
    r.price = configuration.cities[i].price;
    SaveFor(r.price, income, cash, time, played, options.breaks);
    r.openTime = time, r.openPlayed = played;
    BalanceRun run;
    run.calibration = first.calibration;
    // The model needs a kitchen to earn with; the cash kept from the tower before buys the first.
    GameProcess prices;
    prices.configuration = &configuration;
    prices.restaurantIndex = static_cast<int>(i);
    Restaurant building(configuration);
    building.kitchen.push_back(KitchenData{1, 0, 0});
    SaveFor(prices.GetFloorPrice(0), income, cash, time, played, options.breaks);
    BalanceModel model(configuration, distances, options);
    model.SetRestaurant(static_cast<int>(i));
    model.Continue(building, cash, time, played, run);
    if (!run.events.empty() && run.events.back().what.rfind("extrapolation stopped", 0) == 0)
      std::cerr << r.name << ": " << run.events.back().what << " at floor " << run.floors.size() + 1 << "\n";
    if (run.samples.empty()) break;
    const BalanceSample& done = run.samples.back();
    bool full = done.floors >= options.lastFloor;
    if (full) r.fullTime = done.time, r.fullPlayed = done.played;
    r.fullIncome = done.income;
    later.push_back(r);
    if (!full) break;
    cash = done.cash, time = done.time, played = done.played, income = done.income;
  }
  return later;
}

std::string LaterMarkdown(const std::vector<LaterRestaurant>& later) {
  if (later.empty()) return "";
  std::string text =
      "\n### Later restaurants\n\nAfter the first tower is full the player saves for the next restaurant at the full "
      "tower's income, then fills the new one from scratch with the same choices (extrapolated; breaks on the way "
      "count as time, their offline pay is left out). Times are since the first start (played in brackets).\n\n"
      "| restaurant | price | opened at | full at | time to fill | income when full |\n"
      "|---|---|---|---|---|---|\n";
  for (const LaterRestaurant& r : later) {
    std::string full = r.fullTime > 0 ? BalanceReport::Clock(r.fullTime) + " (" + BalanceReport::Clock(r.fullPlayed) + ")"
                                      : "not within the model's limit";
    std::string fill = r.fullTime > 0 ? BalanceReport::Clock(r.fullTime - r.openTime) : "-";
    text += "| " + r.name + " | " + GameUtilities::Currencies::Convert(r.price) + " | " +
            BalanceReport::Clock(r.openTime) + " (" + BalanceReport::Clock(r.openPlayed) + ") | " + full + " | " +
            fill + " | " + GameUtilities::Currencies::Convert(r.fullIncome) + "/s |\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = IDLE_ASSETS_DIR;
  std::string config = assets + "/configuration.json";
  std::string outDir = "balance";
  std::string markdown;
  std::string plot;
  BalanceOptions options;
  options.breaks = Sessions();
  unsigned seed = 1;
  std::vector<BalanceBreak> breaks;
  std::string command = "build/tools/BalanceReport";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "BalanceReport: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--config") config = value();
    else if (a == "--out") outDir = value();
    else if (a == "--markdown") markdown = value();
    else if (a == "--plot") plot = value();
    else if (a == "--live-floors" || a == "--seed") {
      std::string text = value();
      char* end = nullptr;
      long n = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || n < 0 || n > 1000000) {
        std::cerr << "BalanceReport: " << a << " takes a whole number, not '" << text << "'\n";
        return 2;
      }
      if (a == "--live-floors") options.liveFloors = static_cast<int>(n);
      else seed = static_cast<unsigned>(n);
    }
    else if (a == "--break") {
      std::optional<BalanceBreak> pause = ParseBreak(value());
      if (!pause) {
        std::cerr << "BalanceReport: --break takes AFTER:LENGTH in minutes, such as 45:20\n";
        return 2;
      }
      breaks.push_back(*pause);
    }
    else {
      std::cerr << "BalanceReport: unknown option " << a << "\n";
      return 2;
    }
    if (a != "--out") command += " " + a + " " + argv[i];
  }

  std::string sessions =
      "20 minutes after 45 minutes of play, a night of 8 hours after 3 hours, then 3 hours away after "
      "every further hour";
  if (!breaks.empty()) {
    std::sort(breaks.begin(), breaks.end(),
              [](const BalanceBreak& a, const BalanceBreak& b) { return a.afterPlayed < b.afterPlayed; });
    sessions.clear();
    for (const BalanceBreak& b : breaks)
      sessions += (sessions.empty() ? "" : ", ") + std::to_string(static_cast<int>(b.length / 60)) +
                  " minutes after " + std::to_string(static_cast<int>(b.afterPlayed / 60)) + " minutes of play";
    options.breaks = breaks;
  }

  std::string error;
  if (!BalanceGame::RegisterOnce(assets, config, error)) {
    std::cerr << "BalanceReport: " << error << "\n";
    return 1;
  }
  const Configuration& configuration = Configuration::Loaded();
  BalanceRun run;
  Restaurant restaurant;
  double cash = 0;
  BalanceDistances distances;
  BalancePlayer player(configuration, options);
  {
    std::unique_ptr<BalanceGame> game = BalanceGame::Start(seed, error);
    if (!game || !player.Play(run, error)) {
      std::cerr << "BalanceReport: " << error << "\n";
      return 1;
    }
    const Database& database = DataManager::Instance()->database;
    restaurant = database.restaurant[database.targetRestaurant];
    cash = database.cash;
    distances = player.Distances();  // measured in the scene, so before it ends
    std::cerr << "live game: " << run.floors.size() << " floors in " << BalanceReport::Clock(player.Played())
              << " of play; levels: elevator " << restaurant.elevator.level << ", restaurant "
              << restaurant.restaurant.level << ", kitchens";
    for (const KitchenData& k : restaurant.kitchen) std::cerr << " " << k.level;
    std::cerr << "\n";
  }

  BalanceModel model(configuration, distances, options);
  run.calibration = Calibration(run, player.Played() - 600);
  model.Continue(restaurant, cash, player.Time(), player.Played(), run);
  if (!run.events.empty() && run.events.back().what.rfind("extrapolation stopped", 0) == 0)
    std::cerr << run.events.back().what << " at floor " << run.floors.size() << "\n";
  std::cerr << "measured income over capacity: " << run.calibration << "\n";
  std::vector<LaterRestaurant> later = PlayLaterRestaurants(configuration, distances, options, run);
  for (const LaterRestaurant& r : later)
    std::cerr << r.name << ": opened at " << BalanceReport::Clock(r.openTime) << ", full at "
              << (r.fullTime > 0 ? BalanceReport::Clock(r.fullTime) : std::string("never")) << "\n";

  fs::create_directories(outDir);
  std::string dir = fs::absolute(outDir).string();
  std::string svg = plot.empty() ? dir + "/balance.svg" : fs::absolute(plot).string();
  bool written = BalanceReport::WriteFloors(run, dir + "/floors.csv") &&
                 BalanceReport::WriteTimeline(run, dir + "/timeline.csv") &&
                 BalanceReport::WritePlotScript(dir, svg, dir + "/balance.gp");
  if (!markdown.empty()) {
    std::string plotName = fs::relative(svg, fs::absolute(markdown).parent_path()).string();
    written = written && BalanceReport::WriteMarkdown(run, command, plotName, sessions, markdown, LaterMarkdown(later));
  }
  if (!written) {
    std::cerr << "BalanceReport: cannot write the report into " << dir << "\n";
    return 1;
  }
  if (Run({"gnuplot", dir + "/balance.gp"}) != 0) {
    std::cerr << "BalanceReport: gnuplot did not draw " << svg << " (scripts/setup installs gnuplot-nox)\n";
    return 1;
  }
  std::cout << dir << "/floors.csv\n" << svg << "\n";
  return 0;
}
