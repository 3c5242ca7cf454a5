#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The median of a stream of measurements in bounded memory: every value is
// kept up to `capacity`, so the median is exact up to that many; after
// that a uniform random sample of `capacity` values stands for them all
// (reservoir sampling), and the median is the sample's.
class median_sample {
public:
    static constexpr std::size_t default_capacity = 100'000;

    explicit median_sample(std::size_t capacity = default_capacity);

    void add(double value);
    // The median of the values added (of the upper middle one for an even
    // count). REQUIRES: a value was added.
    double median();

private:
    std::size_t capacity_;
    std::vector<double> kept_;
    std::uint64_t count_ = 0;
    std::minstd_rand random_;  // a fixed seed: runs are repeatable
};
