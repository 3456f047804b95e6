#pragma once
// A list kept with a gap where it last changed: taking one item out or
// putting one in costs the distance from the last change, not the items
// after it, so a walk down the list that takes out or puts back one item at
// a time costs one move per item. Reading an item costs one comparison.
// Whatever works on the whole list asks for Flat(), which closes the gap at
// the end and hands the items as a plain vector.
//
// An index past the items stops a debug build where it is used.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class GapVector {
public:
    std::size_t size() const { return items_.size() - gap_; }
    T& operator[](std::size_t i)
    {
        assert(i < size());
        return items_[i < at_ ? i : i + gap_];
    }
    const T& operator[](std::size_t i) const
    {
        assert(i < size());
        return items_[i < at_ ? i : i + gap_];
    }

    // The items in order with nothing in between; the vector may be changed
    // at will until the next Take or Put.
    std::vector<T>& Flat()
    {
        MoveGap(size());
        items_.resize(size());
        gap_ = 0;
        return items_;
    }

    // Item i goes out of the list; those after it come one place nearer.
    T Take(std::size_t i)
    {
        assert(i < size());
        MoveGap(i);
        T item = std::move(items_[at_ + gap_]);
        ++gap_;
        return item;
    }

    // Item comes in as item i; those from i on go one place further. When
    // the storage cannot grow, the list stays as it was.
    void Put(std::size_t i, T item)
    {
        assert(i <= size());
        if (gap_ == 0)
            Widen();
        MoveGap(i);
        items_[at_] = std::move(item);
        ++at_;
        --gap_;
    }

private:
    void MoveGap(std::size_t i)
    {
        if (gap_ == 0) {
            at_ = i;
            return;
        }
        const auto base = items_.begin();
        if (i < at_)
            std::move_backward(base + static_cast<std::ptrdiff_t>(i), base + static_cast<std::ptrdiff_t>(at_),
                               base + static_cast<std::ptrdiff_t>(at_ + gap_));
        else if (i > at_)
            std::move(base + static_cast<std::ptrdiff_t>(at_ + gap_), base + static_cast<std::ptrdiff_t>(i + gap_),
                      base + static_cast<std::ptrdiff_t>(at_));
        at_ = i;
    }

    // A new gap, an eighth of the list, at the end: the items it costs to
    // make are paid back by the puts it takes. Called with no gap left, so
    // the items fill the storage; it grows first, and only once it has
    // grown does the gap stand at its end.
    void Widen()
    {
        const std::size_t count = items_.size();
        items_.resize(count + std::max<std::size_t>(16, count / 8));
        at_ = count;
        gap_ = items_.size() - count;
    }

    std::vector<T> items_;
    std::size_t at_ = 0;  // where the gap starts
    std::size_t gap_ = 0; // how many places it has
};
