#pragma once
// The console reporter of a benchmark program that also keeps each benchmark's real time per
// iteration (seconds), so that main can print the ratio against the floor measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zvbench {

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                m_Times[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the named benchmark function, or nullptr when it did not run.
    const double* Seconds(const std::string& name) const {
        auto it = m_Times.find(name);
        return it == m_Times.end() ? nullptr : &it->second;
    }

    std::map<std::string, double> m_Times;
};

}  // namespace zvbench
