#pragma once
// Writes a balance run as the report's files: the table of floors and the timeline as CSV, the
// gnuplot script that draws them, and the markdown page with the plot and the table.

#include <string>

#include "tools/balance/BalanceRun.h"

namespace BalanceReport {

// Time as the table reads it: "1:05:09" (hours, minutes, seconds), "3d 4:05:00" past a day.
std::string Clock(double seconds);

bool WriteFloors(const BalanceRun& run, const std::string& path);
bool WriteTimeline(const BalanceRun& run, const std::string& path);
// The gnuplot script that reads the two CSV files in `dir` and draws `svgPath`.
bool WritePlotScript(const std::string& dir, const std::string& svgPath, const std::string& path);
// The report's section of the page at `path`: how the run was made (`breaks` says when the
// player left), its first-hour figures, the plot (`plotName`, relative to the page) and the table
// of floors. The rest of the page is kept; without a section yet, one is added at the end.
// `appendix` (markdown) ends the section: the later restaurants' figures.
bool WriteMarkdown(const BalanceRun& run, const std::string& command, const std::string& plotName,
                   const std::string& breaks, const std::string& path, const std::string& appendix = "");

}  // namespace BalanceReport
