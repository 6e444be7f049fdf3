/*
 * Keeps the pixel extents of a grid axis as one default size plus a sorted list of exceptions,
 * each storing the summed size differences of the exceptions before it. reset sets the count and
 * the default, set_size appends exceptions in increasing index order, and size, start and index_at
 * answer by binary search over that list.
 */
#include "chartview/axis.h"

#include <algorithm>

namespace corvanta::chart {

void AxisSizes::reset(int count, int default_size) {
    count_ = std::max(0, count);
    default_ = std::max(1, default_size);
    exceptions_.clear();
}

void AxisSizes::set_size(int index, int size) {
    size = std::max(1, size);
    if (index < 0 || index >= count_ || size == default_) return;
    // Out-of-order or repeated indices are dropped silently, which keeps the list sorted for the
    // binary searches.
    if (!exceptions_.empty() && exceptions_.back().index >= index) return;
    // With default 20, set_size(2, 50) stores extra 0, and a later set_size(5, 10) stores 0 + 50 -
    // 20 = 30.
    const std::int64_t before =
        exceptions_.empty() ? 0
                            : exceptions_.back().extra_before + exceptions_.back().size - default_;
    exceptions_.push_back({index, size, before});
}

std::vector<AxisSizes::Exception>::const_iterator AxisSizes::exception_from(int index) const {
    return std::lower_bound(exceptions_.begin(), exceptions_.end(), index,
                            [](const Exception& e, int i) { return e.index < i; });
}

int AxisSizes::size(int index) const {
    const auto e = exception_from(index);
    return e != exceptions_.end() && e->index == index ? e->size : default_;
}

std::int64_t AxisSizes::start(int index) const {
    index = std::clamp(index, 0, count_);
    const auto e = exception_from(index);
    // With no exception at or after index, every exception lies before it: on those two, start(6)
    // is 6 * 20 + (30 + 10 - 20) = 140.
    const std::int64_t extra = e != exceptions_.end()
                                   ? e->extra_before
                                   : (exceptions_.empty() ? 0
                                                          : exceptions_.back().extra_before +
                                                                exceptions_.back().size - default_);
    return std::int64_t{index} * default_ + extra;
}

int AxisSizes::index_at(std::int64_t pos) const {
    if (pos < 0) return 0;
    // The last exception that starts at or before pos.
    const auto after = std::upper_bound(
        exceptions_.begin(), exceptions_.end(), pos, [this](std::int64_t p, const Exception& e) {
            return p < std::int64_t{e.index} * default_ + e.extra_before;
        });
    std::int64_t index = 0;
    if (after == exceptions_.begin()) {
        index = pos / default_;
    } else {
        const Exception& e = *(after - 1);
        const std::int64_t e_start = std::int64_t{e.index} * default_ + e.extra_before;
        // Inside the exception the answer is its own item; past it, whole default steps are
        // counted: pos 95 lies past item 2 (40 to 90), giving 3 + 5 / 20 = 3.
        if (pos < e_start + e.size)
            index = e.index;
        else
            index = e.index + 1 + (pos - e_start - e.size) / default_;
    }
    return static_cast<int>(std::min<std::int64_t>(index, count_));
}

} // namespace corvanta::chart
