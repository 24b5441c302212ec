#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "core/LogicDef.h"
#include "world/Npc.h"

namespace zvbench {

// CPU time of the calling thread, in seconds: what the measured loop itself cost, whatever else
// the machine runs.
inline double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Walk destinations in the middle of a 2048-wide region, from a fixed generator so every run
// walks the same roads.
struct Destinations {
    uint32_t seed = 12345;
    int32_t Next() {
        seed = seed * 1103515245u + 12345u;
        return 100 + static_cast<int32_t>((seed >> 8) % 1848);
    }
};

// Sends every NPC that has arrived (it stands again) walking to its next destination.
inline void WalkArrivedOn(const std::vector<game::Npc*>& npcs, Destinations& dest,
                          int32_t velocity) {
    for (game::Npc* npc : npcs) {
        if (npc->m_MoveState == game::LogicDef::MOVE_STATE::OnStand) {
            npc->m_DestX = dest.Next();
            npc->m_DestY = dest.Next();
            npc->m_VelocityXY = velocity;
            npc->SetMoveState(game::LogicDef::MOVE_STATE::OnWalk, true);
        }
    }
}

// Runs every registered benchmark; false when the command line holds an unknown argument.
inline bool RunRegisteredBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

// Runs every registered benchmark through the reporter (a TimeReporter keeps each one's time for
// the ratio main prints); false when the command line holds an unknown argument. The caller
// calls benchmark::Shutdown() after reading the reporter.
inline bool RunRegisteredBenchmarks(int& argc, char** argv,
                                    benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

// A size line of /proc/self/status in kB ("VmRSS:" now, "VmHWM:" the peak); 0 when it cannot be
// read.
inline double ProcessStatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == key) {
            double kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace zvbench
