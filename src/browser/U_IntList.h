// TIntList: a growable list of 32-bit integers, as the class-browser parser
// uses it for its class and level stacks and the invalidated class IDs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace corvanta::browser {

class TIntList {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    int Add(std::int32_t value) {
        items_.push_back(value);
        return Count() - 1;
    }
    void Delete(int index) {
        check(index);
        items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    // Position of the first item equal to `value`, or -1.
    int IndexOf(std::int32_t value) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == value) return static_cast<int>(i);
        return -1;
    }
    std::int32_t operator[](int index) const {
        check(index);
        return items_[static_cast<std::size_t>(index)];
    }
    std::int32_t Last() const { return (*this)[Count() - 1]; }
    void DeleteLast() { Delete(Count() - 1); }

  private:
    void check(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("List index Error");
    }
    std::vector<std::int32_t> items_;
};

} // namespace corvanta::browser
