#pragma once
// The grid control's own per-row state: what it keeps in each row's record
// (the row's marks), and the rows it has taken out of view (hidden by a
// filter or a collapsed node), each with its record whole.
#include "platform/grids.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// What the grid control keeps for a row beside its cells: the row's
// selection flag and the columns of its selected cells. It lives in the
// row's record in the storage, so it goes wherever the row goes (inserted,
// removed, moved, exchanged, hidden, shown, filtered, sorted) by the one
// road every change of the rows takes. A new fact of a row is a new field
// here.
struct TGridRowData : TStringGrid::TRowData {
    bool Selected = false;
    // Ascending, each once.
    std::vector<int> SelectedCols;

    bool Empty() const { return !Selected && SelectedCols.empty(); }
    bool ColSelected(int ACol) const { return std::binary_search(SelectedCols.begin(), SelectedCols.end(), ACol); }
    // False when the column already was as asked.
    bool SetColSelected(int ACol, bool Value)
    {
        const auto at = std::lower_bound(SelectedCols.begin(), SelectedCols.end(), ACol);
        const bool was = at != SelectedCols.end() && *at == ACol;
        if (was == Value)
            return false;
        if (Value)
            SelectedCols.insert(at, ACol);
        else
            SelectedCols.erase(at);
        return true;
    }
    // The selected cells follow a change of the columns (Map: -1 for a
    // column that goes).
    void MapColumns(const std::function<int(int)>& Map)
    {
        std::vector<int> moved;
        for (int col : SelectedCols)
            if (const int to = Map(col); to >= 0)
                moved.push_back(to);
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        SelectedCols = std::move(moved);
    }
};

// The rows taken out of the grid, by real index, each with its record
// whole: texts, properties, graphics, check boxes, node buttons, height and
// marks come back as they were. Real row r is display row r less the
// hidden rows before it.
// Which rows are hidden is counted in a binary indexed tree over the real
// indices: hiding or showing one row, and mapping a row either way, costs
// the logarithm of the rows, never a shift of the hidden rows after it, so
// rows hidden or shown one call at a time cost in proportion to their
// number.
class THiddenRows {
public:
    struct Row {
        int Idx = 0;
        TStringGrid::TTakenRow Cells;
    };

    // Drop lets go of a row still hidden when the store goes (its cell
    // objects belong to the grid).
    explicit THiddenRows(std::function<void(TStringGrid::TTakenRow&)> Drop) : drop_(std::move(Drop)) {}
    THiddenRows(const THiddenRows&) = delete;
    THiddenRows& operator=(const THiddenRows&) = delete;
    ~THiddenRows()
    {
        for (size_t r = 0; r < hidden_.size(); ++r)
            if (hidden_[r])
                drop_(cells_[r]);
    }

    int Count() const { return count_; }

    // Visit(real index, row) for every hidden row, in order.
    template <typename F>
    void ForEach(F&& Visit)
    {
        for (size_t r = 0; r < hidden_.size(); ++r)
            if (hidden_[r])
                Visit(static_cast<int>(r), cells_[r]);
    }

    bool IsHidden(int ARow) const { return ARow >= 0 && ARow < Size() && hidden_[static_cast<size_t>(ARow)]; }

    // Hidden rows before real row ARow.
    int HiddenBefore(int ARow) const { return Prefix(std::clamp(ARow, 0, Size())); }

    int DisplayRow(int ARow) const { return ARow - HiddenBefore(ARow); }

    // The real row reached after ADisplay + 1 rows that are not hidden:
    // the tree is descended to the last index before which at most
    // ADisplay rows show; past the indices it holds every row shows.
    int RealRow(int ADisplay) const
    {
        if (ADisplay < 0)
            return ADisplay;
        int at = 0;
        int left = ADisplay;
        for (int step = HighestStep(); step > 0; step /= 2) {
            const int next = at + step;
            if (next > Size())
                continue;
            const int shown = step - tree_[static_cast<size_t>(next)];
            if (shown <= left) {
                at = next;
                left -= shown;
            }
        }
        return at + left;
    }

    // Adds rows (ascending, none hidden yet, none before row 0).
    void Add(std::vector<Row>&& Rows)
    {
        if (!Rows.empty())
            Reach(Rows.back().Idx);
        for (Row& row : Rows) {
            const auto r = static_cast<size_t>(row.Idx);
            hidden_[r] = 1;
            cells_[r] = std::move(row.Cells);
            Change(row.Idx, 1);
        }
    }

    // Takes out the rows with an index in First..Last, ascending.
    std::vector<Row> Take(int First, int Last)
    {
        std::vector<int> indices;
        for (int k = HiddenBefore(First); k < count_; ++k) {
            const int r = Select(k);
            if (r > Last)
                break;
            indices.push_back(r);
        }
        std::vector<Row> taken(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            const int r = indices[i];
            hidden_[static_cast<size_t>(r)] = 0;
            taken[i] = {r, std::move(cells_[static_cast<size_t>(r)])};
            Change(r, -1);
        }
        return taken;
    }

private:
    int Size() const { return static_cast<int>(hidden_.size()); }

    // The largest power of two not above Size (0 when empty).
    int HighestStep() const
    {
        int step = 1;
        while (step * 2 <= Size())
            step *= 2;
        return Size() > 0 ? step : 0;
    }

    // Hidden rows among real rows 0 .. End - 1 (End within Size).
    int Prefix(int End) const
    {
        int sum = 0;
        for (int i = End; i > 0; i -= i & -i)
            sum += tree_[static_cast<size_t>(i)];
        return sum;
    }

    void Change(int ARow, int By)
    {
        count_ += By;
        for (int i = ARow + 1; i <= Size(); i += i & -i)
            tree_[static_cast<size_t>(i)] += By;
    }

    // The real index of the hidden row with K hidden rows before it.
    int Select(int K) const
    {
        int at = 0;
        for (int step = HighestStep(); step > 0; step /= 2) {
            const int next = at + step;
            if (next <= Size() && tree_[static_cast<size_t>(next)] <= K) {
                at = next;
                K -= tree_[static_cast<size_t>(next)];
            }
        }
        return at;
    }

    // Room up to real row ARow: the indices at least double, and the tree
    // is built again from the flags in one pass.
    void Reach(int ARow)
    {
        if (ARow < Size())
            return;
        const auto size = static_cast<size_t>(std::max({ARow + 1, 2 * Size(), 64}));
        hidden_.resize(size, 0);
        cells_.resize(size);
        tree_.assign(size + 1, 0);
        for (size_t i = 1; i <= size; ++i) {
            tree_[i] += hidden_[i - 1];
            if (const size_t up = i + (i & (~i + 1)); up <= size)
                tree_[up] += tree_[i];
        }
    }

    std::function<void(TStringGrid::TTakenRow&)> drop_;
    // By real index: whether the row is hidden, and its cells while it is.
    std::vector<std::uint8_t> hidden_;
    std::vector<TStringGrid::TTakenRow> cells_;
    // tree_[i] counts the hidden rows among real rows i - (i & -i) .. i - 1.
    std::vector<int> tree_;
    int count_ = 0;
};
