#include "median_sample.h"

#include <algorithm>

median_sample::median_sample(std::size_t capacity) : capacity_(capacity)
{
    kept_.reserve(capacity);
}

void median_sample::add(double value)
{
    ++count_;
    if (kept_.size() < capacity_) {
        kept_.push_back(value);
        return;
    }
    // The value replaces a kept one with probability capacity / count, which
    // keeps every value seen equally likely to be in the sample.
    const std::uint64_t slot = std::uniform_int_distribution<std::uint64_t>(0, count_ - 1)(random_);
    if (slot < capacity_)
        kept_[static_cast<std::size_t>(slot)] = value;
}

double median_sample::median()
{
    const auto middle = kept_.begin() + static_cast<std::ptrdiff_t>(kept_.size() / 2);
    std::nth_element(kept_.begin(), middle, kept_.end());
    return *middle;
}
