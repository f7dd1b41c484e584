// The table `./test.sh bench` ends with: every benchmark pair's ratio beside its target. A pair
// is a benchmark and its baseline, the plain way to do the same work; targets are listed once,
// in Targets.cpp.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace corvath_bench {

struct Target {
  const char* ours;      // benchmark name, with "/ARG" where it takes one
  const char* baseline;  // what it is measured against
  double atMost;         // the ratio not to pass; 0 when the pair has no ratio target
  const char* what;      // the work, in a few words
};

// Every pair with its target.
const std::vector<Target>& Targets();

// The console output as usual, and each run's real time kept by name for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the table; returns how many targets were missed.
  int PrintRatios(std::FILE* out) const;

 private:
  std::map<std::string, double> seconds_;  // the median when repeated, else the run itself
  std::map<std::string, bool> fromMedian_;
};

}  // namespace corvath_bench
