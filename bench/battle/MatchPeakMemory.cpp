// The peak resident memory of a whole headless match: testing/match's whole match (from the
// fixture home state through the real connector, battle scene, views, step players and pointer
// drags, six rounds, the award and back home) runs in this process, then the process's peak
// resident set is printed against the 200 MB goal. Any --gtest_filter picks other match tests.
//   build/release/bench/battle/battle_match_memory
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::GTEST_FLAG(filter) = "WholeMatchTest.*";
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    std::printf("headless match peak resident memory: %.1f MB (goal: under 200 MB: %s)\n", mb,
                mb < 200.0 ? "met" : "not met");
    return failed;
}
