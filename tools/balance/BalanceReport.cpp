/*
 * Turns a finished run into text files, reading the run without changing it. The two CSV writers
 * keep raw numbers, and the plot script picks their columns by position, so column order is a
 * contract between them. The markdown writer builds its section in memory from the same run, with
 * times and money in readable form, and splices it into the page between two marker lines. The
 * writers can be called in any order, but gnuplot needs both CSV files in place before it runs the
 * script. Each returns false when its output stream has failed.
 */
#include "tools/balance/BalanceReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/GameUtilities.h"

namespace BalanceReport {

namespace {

// Only the markdown uses this form; the CSV files take Number, which gnuplot can read.
std::string Money(double amount) { return GameUtilities::Currencies::Convert(amount); }

// Six significant digits, with an exponent for large values: 1234567 becomes 1.23457e+06.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

// Rounds to whole seconds before splitting, so carries come out right: 3599.6 gives 1:00:00, not
// 0:59:60. Negative times read as 0:00:00. For 90061, one day leaves 3661 seconds, giving "1d
// 1:01:01".
std::string Clock(double seconds) {
  long long s = std::llround(std::max(seconds, 0.0));
  long long days = s / 86400;
  s %= 86400;
  char text[64];
  if (days > 0)
    std::snprintf(text, sizeof text, "%lldd %lld:%02lld:%02lld", days, s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

// The plot script reads columns 1, 2, 3, 7 and 9 by number, so a new column belongs at the end.
// The flag is written as 1 or 0 because the script compares it with zero. If the path can't be
// opened, the writes do nothing and the result is false.
bool WriteFloors(const BalanceRun& run, const std::string& path) {
  std::ofstream out(path);
  out << "floor,time_s,played_s,cash,price,income_per_s,longest_wait_s,wait_s,extrapolated\n";
  for (const BalanceFloor& f : run.floors)
    out << f.floor << ',' << Number(f.time) << ',' << Number(f.played) << ',' << Number(f.cash) << ','
        << Number(f.price) << ',' << Number(f.income) << ',' << Number(f.longestWait) << ',' << Number(f.wait)
        << ',' << (f.extrapolated ? 1 : 0) << '\n';
  return static_cast<bool>(out);
}

// The script plots columns 1, 3 and 4 of this file. A sample's capacity is not written.
bool WriteTimeline(const BalanceRun& run, const std::string& path) {
  std::ofstream out(path);
  out << "time_s,played_s,cash,income_per_s,floors,nothing_to_buy,extrapolated\n";
  for (const BalanceSample& s : run.samples)
    out << Number(s.time) << ',' << Number(s.played) << ',' << Number(s.cash) << ',' << Number(s.income) << ','
        << s.floors << ',' << (s.nothingToBuy ? 1 : 0) << ',' << (s.extrapolated ? 1 : 0) << '\n';
  return static_cast<bool>(out);
}

// Both paths go into the script as given, so they must be absolute for it to run from any
// directory. Where a value may be zero, the plots use 1/0, which gnuplot treats as undefined and
// leaves out, since a log axis can't show zero. Settings carry over between the four plots: the y
// log scale set for the first still holds for income and cash, until "unset logscale".
bool WritePlotScript(const std::string& dir, const std::string& svgPath, const std::string& path) {
  std::ofstream out(path);
  out << "# Draws the balance report; run from anywhere: gnuplot " << path << "\n"
      << "set terminal svg size 1200,900 dynamic font 'DejaVu Sans,12' background '#ffffff'\n"
      << "set output '" << svgPath << "'\n"
      << "set datafile separator ','\n"
      << "floors = '" << dir << "/floors.csv'\n"
      << "timeline = '" << dir << "/timeline.csv'\n"
      << "set key top left\n"
      << "set grid\n"
      << "set multiplot layout 2,2 title 'Balance: the scripted player, live to the first floors, "
         "extrapolated after'\n"
      // Time to each floor, with and without the breaks.
      << "set title 'Time to each floor'\n"
      << "set xlabel 'floor'\nset ylabel 'hours'\nset logscale y\nset xrange [0.5:30.5]\n"
      << "plot floors using 1:($2/3600) with linespoints pt 7 lc rgb '#d9534f' title 'since the first start', \\\n"
      << "     floors using 1:($3/3600) with linespoints pt 6 lc rgb '#337ab7' title 'played', \\\n"
      << "     floors using 1:($9 > 0 ? $2/3600 : 1/0) with points pt 4 ps 1.6 lc rgb '#777777' "
         "title 'extrapolated'\n"
      << "unset xrange\n"
      // Income and cash over time.
      << "set title 'Income'\nset xlabel 'hours since the first start'\nset ylabel 'cash per second'\n"
      << "set logscale x\nset xrange [0.01:*]\n"
      << "plot timeline using ($1/3600):($4 > 0 ? $4 : 1/0) with lines lc rgb '#5cb85c' lw 2 title 'income'\n"
      << "set title 'Cash in hand'\nset ylabel 'cash'\n"
      << "plot timeline using ($1/3600):($3 >= 1 ? $3 : 1/0) with lines lc rgb '#f0ad4e' lw 1 title 'cash'\n"
      << "unset logscale\nunset xrange\n"
      // Waiting with nothing to buy.
      << "set title 'Longest wait with nothing to buy before each floor'\nset key bottom right opaque\n"
      << "set xlabel 'floor'\nset ylabel 'minutes'\nset logscale y\nset xrange [0.5:30.5]\n"
      << "set style fill solid 0.6\nset boxwidth 0.7\n"
      << "plot floors using 1:($7 > 0 ? $7/60 : 1/0) with boxes lc rgb '#8e44ad' title 'longest wait', \\\n"
      << "     5 with lines dt 2 lc rgb '#333333' title '5 minutes'\n"
      << "unset multiplot\n";
  return static_cast<bool>(out);
}

namespace {

// WriteMarkdown finds its old section by these exact texts. After a change to either one, pages
// already written no longer match and get a second section at the end.
constexpr const char* kBegin = "<!-- balance report: written by build/tools/BalanceReport -->";
constexpr const char* kEnd = "<!-- end of the balance report -->";

// The report's section of the page.
std::string Section(const BalanceRun& run, const std::string& command, const std::string& plotName,
                    const std::string& breaks) {
  // The tap interval, the half share, the ten minutes and the floor comparison are fixed prose
  // here, not read from the options or the run. Change them together with the values they
  // describe.
  std::ostringstream out;
  out << "## Measured: the scripted player\n\n"
      << "How a player who plays at a human pace moves through the tower with the tuning in\n"
      << "`assets/configuration.json`. Made by `" << command << "`; the numbers below are that run's.\n\n"
      << "The scripted player plays the real game headless, frame by frame. It taps every post\n"
      << "without a manager whose workers stand idle, one tap every 0.8 s (a purchase takes the taps\n"
      << "of opening its popup, pressing and closing). It buys the floor, upgrade or hire that pays\n"
      << "for itself soonest, counting the time to save for it; its income estimate counts every cook\n"
      << "and waiter, and a post without a manager at half its output. It starts each barrier removal\n"
      << "as soon as it can pay for it, clears it when it is done, and collects the offline income\n"
      << "after each break (" << breaks << "). It never watches videos, spends diamonds or uses\n"
      << "manager skills.\n\n"
      << "The floors past the live part are extrapolated: the same choices on the economy's formulas,\n"
      << "time jumping from one purchase to the next, with income the chain's capacity (the slowest of\n"
      << "the kitchens' cooks, the elevator and the waiters, a post without a manager at half) times\n"
      << "the ratio of measured income to that capacity over the last ten minutes of the live part\n"
      << "(" << Fixed(run.calibration) << " in this run). A live run to floor 15 reached floors 11 to 15\n"
      << "up to 15 % sooner than the extrapolation: it errs on the slow side.\n\n"
      << "\"Nothing to buy\" means no floor, upgrade or hire that lifts the bottleneck (the slowest\n"
      << "stage as the overview figures it, or a post without a manager) is affordable; a barrier\n"
      << "removal is not a purchase, so a removal with nothing else to buy counts as waiting.\n\n";

  // Counts only the part of a wait that falls inside the hour.
  double firstHourWait = run.LongestWaitWithin(3600);
  int floorsInHour = 0;
  for (const BalanceFloor& f : run.floors)
    if (f.played <= 3600) ++floorsInHour;
  out << "### The first hour of play\n\n"
      << "- first manager hired after " << (run.firstManager >= 0 ? Clock(run.firstManager) : "never") << "\n"
      << "- floors bought: " << floorsInHour << "\n"
      << "- longest stretch with nothing to buy: " << Clock(firstHourWait) << "\n\n"
      << "![Time to each floor, income, cash and waiting](" << plotName << ")\n\n"
      << "### Floors\n\n"
      << "Time is since the first start, breaks included; played leaves the breaks out. Cash is what the\n"
      << "player held just before buying the floor; waits are the stretches with nothing to buy since\n"
      << "the floor before. Rows marked ~ are extrapolated.\n\n"
      << "| floor | time | played | price | cash | income/s | longest wait | all waits |\n"
      << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const BalanceFloor& f : run.floors)
    out << "| " << f.floor << (f.extrapolated ? " ~" : "") << " | " << Clock(f.time) << " | " << Clock(f.played)
        << " | " << Money(f.price) << " | " << Money(f.cash) << " | " << Money(f.income) << " | "
        << Clock(f.longestWait) << " | " << Clock(f.wait) << " |\n";
  out << "\n### Events\n\n";
  // Keeps events up to three hours of play, and later ones only if their text starts with
  // "barrier"; rewording those events would drop them from the list.
  for (const BalanceEvent& e : run.events)
    if (e.played <= 3 * 3600.0 || e.what.rfind("barrier", 0) == 0)
      out << "- " << Clock(e.time) << " (played " << Clock(e.played) << "): " << e.what << "\n";
  return out.str();
}

}  // namespace

bool WriteMarkdown(const BalanceRun& run, const std::string& command, const std::string& plotName,
                   const std::string& breaks, const std::string& path, const std::string& appendix) {
  // The report replaces its own section and leaves the hand-written rest of the page alone.
  std::string page;
  {
    // A page that doesn't exist yet reads as empty. The scope closes the file before it is opened
    // again for writing.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    page = text.str();
  }
  std::string begin = std::string(kBegin) + "\n";
  // The appendix goes before the end marker, so the next run replaces it too.
  std::string section = begin + Section(run, command, plotName, breaks) + appendix + kEnd + "\n";
  size_t from = page.find(kBegin);
  // The end marker counts only after a begin marker; if either is missing, the section is appended
  // instead.
  size_t to = from == std::string::npos ? std::string::npos : page.find(kEnd, from);
  if (to != std::string::npos) {
    // The section ends with its own newline, so the old one after the end marker is replaced too;
    // otherwise each run would add a blank line. With the markers at 100 and 500 and that newline
    // at 534, 435 characters are replaced.
    size_t after = page.find('\n', to);
    page.replace(from, (after == std::string::npos ? page.size() : after + 1) - from, section);
  } else {
    // Ends an unfinished last line first, then leaves a blank line before the section.
    page += (page.empty() || page.back() == '\n' ? "" : "\n") + std::string("\n") + section;
  }
  // Opening empties the file, so this must wait until the whole new page is in memory.
  std::ofstream out(path);
  out << page;
  return static_cast<bool>(out);
}

}  // namespace BalanceReport
