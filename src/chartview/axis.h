// The sizes of the columns (or the rows) of a chart grid: one default size and
// other sizes for a few of them. A grid may have an enormous count of columns
// and rows while a chart uses a few dozen, so only the exceptions are kept;
// positions and lookups cost a binary search over them.
#pragma once

#include <cstdint>
#include <vector>

namespace corvanta::chart {

class AxisSizes {
  public:
    // `count` items of `default_size` (at least 1) each; forgets every other size.
    void reset(int count, int default_size);
    // Gives item `index` its own size (at least 1). Items must be given in
    // increasing order, each at most once, before the next reset.
    void set_size(int index, int size);

    int count() const { return count_; }
    int default_size() const { return default_; }
    int size(int index) const;
    // The position of the first pixel of item `index`; start(count) is the total.
    std::int64_t start(int index) const;
    std::int64_t total() const { return start(count_); }
    // The item that holds pixel `pos`: 0 for positions before the first, count
    // for positions past the last.
    int index_at(std::int64_t pos) const;

  private:
    struct Exception {
        int index;
        int size;
        std::int64_t extra_before; // sum of (size - default) of the exceptions before
    };
    // The first exception at or after `index`.
    std::vector<Exception>::const_iterator exception_from(int index) const;

    int count_ = 0;
    int default_ = 1;
    std::vector<Exception> exceptions_;
};

} // namespace corvanta::chart
