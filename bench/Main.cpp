// Runs the benchmarks, then prints each pair's ratio beside its target.
#include "Ratios.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  corvath_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int missed = reporter.PrintRatios(stdout);
  std::printf("%d target%s missed\n", missed, missed == 1 ? "" : "s");
  benchmark::Shutdown();
  return 0;
}
