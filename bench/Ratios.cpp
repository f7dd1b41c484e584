/*
 * ReportRuns stores one time in seconds per benchmark name as results arrive. PrintRatios later
 * looks up both sides of each pair from Targets() and divides them, so it has to be called after
 * the runs. The two halves meet only through the names that Key builds.
 */
#include "Ratios.h"

namespace corvath_bench {

namespace {

std::string Key(const benchmark::BenchmarkReporter::Run& run) {
  const auto& n = run.run_name;
  return n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
}

std::string Duration(double seconds) {
  char text[32];
  if (seconds >= 1e-3)
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  else if (seconds >= 1e-6)
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  else
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  return text;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    const std::string key = Key(run);
    // Repeated runs and their median share one key, so a plain run must not replace a median
    // already stored. For a new key the lookup itself inserts false.
    if (fromMedian_[key] && !median) continue;
    // The adjusted time is per iteration in the run's own unit; dividing by the multiplier gives
    // seconds, so 250 us / 1e6 = 0.00025.
    seconds_[key] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    fromMedian_[key] = median;
  }
}

int RatioReporter::PrintRatios(std::FILE* out) const {
  int missed = 0;
  std::fprintf(out, "\n%-58s %11s %11s %7s %8s\n", "pair", "ours", "baseline", "ratio", "target");
  for (const Target& t : Targets()) {
    const auto ours = seconds_.find(t.ours), base = seconds_.find(t.baseline);
    if (ours == seconds_.end() || base == seconds_.end()) continue;  // filtered out
    const double ratio = ours->second / base->second;
    char target[16] = "-";
    if (t.atMost > 0) std::snprintf(target, sizeof target, "%.2f", t.atMost);
    const bool miss = t.atMost > 0 && ratio > t.atMost;
    missed += miss;
    std::fprintf(out, "%-58.58s %11s %11s %7.2f %8s%s\n", t.what, Duration(ours->second).c_str(),
                 Duration(base->second).c_str(), ratio, target, miss ? "  missed" : "");
  }
  return missed;
}

}  // namespace corvath_bench
