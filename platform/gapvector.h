#pragma once
// A list kept with a gap where it last changed: taking one item out or
// putting one in costs the distance from the last change, not the items
// after it, so a walk down the list that takes out or puts back one item at
// a time costs one move per item. Reading an item costs one comparison.
// Whatever works on the whole list asks for Flat(), which closes the gap at
// the end and hands the items as a plain vector.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class GapVector {
public:
    std::size_t size() const { return items_.size() - gap_; }
    T& operator[](std::size_t i) { return items_[i < at_ ? i : i + gap_]; }
    const T& operator[](std::size_t i) const { return items_[i < at_ ? i : i + gap_]; }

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
        MoveGap(i);
        T item = std::move(items_[at_ + gap_]);
        ++gap_;
        return item;
    }

    // Item comes in as item i; those from i on go one place further.
    void Put(std::size_t i, T item)
    {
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
    // make are paid back by the puts it takes.
    void Widen()
    {
        MoveGap(size());
        gap_ = std::max<std::size_t>(16, items_.size() / 8);
        items_.resize(items_.size() + gap_);
    }

    std::vector<T> items_;
    std::size_t at_ = 0;  // where the gap starts
    std::size_t gap_ = 0; // how many places it has
};

// The sizes of columns or rows as the geometry reads them, from either a
// plain vector or a gap vector.
class AxisSizes {
public:
    AxisSizes(const std::vector<int>& Sizes) : plain_(&Sizes) {}
    AxisSizes(const GapVector<int>& Sizes) : gapped_(&Sizes) {}
    std::size_t size() const { return plain_ ? plain_->size() : gapped_->size(); }
    int operator[](std::size_t i) const { return plain_ ? (*plain_)[i] : (*gapped_)[i]; }

private:
    const std::vector<int>* plain_ = nullptr;
    const GapVector<int>* gapped_ = nullptr;
};
