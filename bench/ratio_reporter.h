// Runs the benchmarks of a program and keeps each one's time per iteration (the median
// when the runs are repeated), so that the program can print its figure as a ratio to
// the floor measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

using Times = std::map<std::string, double>;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the median, which the reporter gives after the runs, holds; it is
      // also kept as "<name>/median".
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
      if (run.aggregate_name == "median") {
        times_[run.run_name.function_name + "/median"] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const Times& times() const { return times_; }

 private:
  Times times_;
};

// Prints "<label> = <work / floor>" when both were measured.
inline void PrintRatio(const Times& times, const char* work, const char* floor,
                       const char* label) {
  const auto w = times.find(work);
  const auto f = times.find(floor);
  if (w != times.end() && f != times.end() && f->second > 0) {
    std::printf("%s = %.2f\n", label, w->second / f->second);
  }
}

// Runs every benchmark of the program; returns the times, or nothing on bad arguments.
inline bool RunAll(int* argc, char** argv, Times* times) {
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return false;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  *times = reporter.times();
  benchmark::Shutdown();
  return true;
}

}  // namespace bench
