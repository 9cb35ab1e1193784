// Runs the benchmarks of a program five times each (unless the command line says
// otherwise) and keeps each one's median time per iteration, so that the program can
// print its figure as a ratio to the floor measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

using Times = std::map<std::string, double>;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        times_[name + "/median"] = run.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times_[name] = run.GetAdjustedRealTime();  // a single run, or the last so far
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const Times& times() const { return times_; }

 private:
  Times times_;
  std::set<std::string> medians_;
};

// Prints "<label> = <work / floor>" (medians) when both were measured.
inline void PrintRatio(const Times& times, const char* work, const char* floor,
                       const char* label) {
  const auto w = times.find(work);
  const auto f = times.find(floor);
  if (w != times.end() && f != times.end() && f->second > 0) {
    std::printf("%s = %.2f\n", label, w->second / f->second);
  }
}

// Runs every benchmark of the program, `repetitions` times unless the command line asks
// otherwise; returns the times, or nothing on bad arguments.
inline bool RunAll(int* argc, char** argv, Times* times, int repetitions = 5) {
  std::vector<char*> args(argv, argv + *argc);
  std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
  const bool asked = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string(a).starts_with("--benchmark_repetitions");
  });
  if (!asked && repetitions > 1) args.push_back(repeat.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  *times = reporter.times();
  benchmark::Shutdown();
  return true;
}

}  // namespace bench
