// The peak resident memory of a whole headless match: the scripted match tests of testing/match
// (login, the battle through the real connector, state and playback loop, to its end) run in
// this process, then the process's peak resident set is printed against the 200 MB goal.
//   build/release/bench/battle/battle_match_memory
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    std::printf("headless match peak resident memory: %.1f MB (goal: under 200 MB: %s)\n", mb,
                mb < 200.0 ? "met" : "not met");
    return failed;
}
