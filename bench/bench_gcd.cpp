// Nanoseconds per pair over a fixed, seeded array of 65,536 pairs, for two distributions of
// operands: the whole 32-bit range, and magnitudes below 1000 (what people type).
#include "bench/GcdReferences.h"
#include "core/GreatestCommonDivisor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Pair
{
    std::int32_t a;
    std::int32_t b;
};

constexpr std::size_t PairCount = 65536;
constexpr std::uint32_t Seed = 20240601;

bool overflows(Pair pair)
{
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    return (pair.a == min && pair.b == -1) || (pair.a == -1 && pair.b == min);
}

// mt19937's output is fixed by the standard, unlike the standard distributions', so the array
// is the same with every library. The two pairs that overflow are left out: every variant has
// to run through the whole array.
template<typename Draw>
std::vector<Pair> makePairs(Draw draw)
{
    std::mt19937 engine(Seed);
    std::vector<Pair> pairs;
    pairs.reserve(PairCount);
    while (pairs.size() < PairCount) {
        const Pair pair { draw(engine), draw(engine) };
        if (!overflows(pair))
            pairs.push_back(pair);
    }
    return pairs;
}

const std::vector<Pair> &wholeRange()
{
    static const auto pairs
        = makePairs([](std::mt19937 &engine) { return static_cast<std::int32_t>(engine()); });
    return pairs;
}

const std::vector<Pair> &belowThousand()
{
    static const auto pairs = makePairs(
        [](std::mt19937 &engine) { return static_cast<std::int32_t>(engine() % 1999) - 999; });
    return pairs;
}

// One pair per iteration, so the reported time is the time per pair.
template<auto Gcd, const std::vector<Pair> &(*Pairs)()>
void perPair(benchmark::State &state)
{
    const std::vector<Pair> &pairs = Pairs();
    std::size_t index = 0;
    for (auto _ : state) {
        const Pair pair = pairs[index];
        benchmark::DoNotOptimize(Gcd(pair.a, pair.b));
        index = (index + 1) % PairCount;
    }
}

double minimum(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

template<auto Gcd, const std::vector<Pair> &(*Pairs)()>
void add(const char *name)
{
    benchmark::RegisterBenchmark(name, perPair<Gcd, Pairs>)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum);
}

} // namespace

int main(int argc, char **argv)
{
    add<GreatestCommonDivisor, wholeRange>("whole_range/GreatestCommonDivisor");
    add<plainLoopGcd, wholeRange>("whole_range/plain_loop");
    add<plainLoopGcdUnchecked, wholeRange>("whole_range/plain_loop_unchecked");
    add<stdGcdOfMagnitudes, wholeRange>("whole_range/std_gcd_magnitudes");
    add<GreatestCommonDivisor, belowThousand>("below_1000/GreatestCommonDivisor");
    add<plainLoopGcd, belowThousand>("below_1000/plain_loop");
    add<plainLoopGcdUnchecked, belowThousand>("below_1000/plain_loop_unchecked");
    add<stdGcdOfMagnitudes, belowThousand>("below_1000/std_gcd_magnitudes");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
