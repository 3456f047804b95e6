// The gap vector against a plain vector doing the same: items taken out and
// put in one at a time, anywhere, the whole list changed through Flat() in
// between, and every item read back after each step.
#include "platform/gapvector.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> Items(GapVector<std::unique_ptr<int>>& list)
{
    std::vector<int> items;
    for (std::size_t i = 0; i < list.size(); ++i)
        items.push_back(list[i] ? *list[i] : -1);
    return items;
}

struct Walk {
    const char* name;
    unsigned seed;
    int flatEvery; // a whole-list change every so many steps; 0: none
};

const Walk kWalks[] = {
    {"takes and puts anywhere", 1, 0},
    {"with whole-list changes between", 2, 7},
    {"whole-list changes often", 3, 2},
};

TEST(GapVector, KeepsTheOrderOfAPlainVectorWhateverIsTakenAndPut)
{
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.name);
        std::mt19937 random(walk.seed);
        GapVector<std::unique_ptr<int>> list;
        std::vector<int> model;
        int next = 0;
        for (int step = 0; step < 3000; ++step) {
            const auto pick = [&](std::size_t count) {
                return static_cast<std::size_t>(random() % (count + 1));
            };
            if (walk.flatEvery && step % walk.flatEvery == 0) {
                // An item pushed at the end of the plain list the gap vector
                // hands out.
                list.Flat().push_back(std::make_unique<int>(next));
                model.push_back(next++);
            } else if (!model.empty() && random() % 2 == 0) {
                const std::size_t at = pick(model.size() - 1);
                const std::unique_ptr<int> taken = list.Take(at);
                ASSERT_TRUE(taken);
                EXPECT_EQ(*taken, model[at]);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                const std::size_t at = pick(model.size());
                list.Put(at, std::make_unique<int>(next));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next++);
            }
            ASSERT_EQ(Items(list), model) << "step " << step;
        }
        std::vector<int> flat;
        for (const auto& item : list.Flat())
            flat.push_back(*item);
        EXPECT_EQ(flat, model);
    }
}

// A walk down the list taking every other item, then putting them back in
// the same order, as hiding and showing rows one call each does.
TEST(GapVector, AWalkDownTheListTakesAndPutsBackEveryOtherItem)
{
    GapVector<std::unique_ptr<int>> list;
    for (int i = 0; i < 1000; ++i)
        list.Flat().push_back(std::make_unique<int>(i));
    std::vector<std::unique_ptr<int>> taken;
    for (std::size_t at = 1; at < list.size(); ++at)
        taken.push_back(list.Take(at));
    ASSERT_EQ(list.size(), 500u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(*list[i], static_cast<int>(2 * i));
    for (std::size_t i = 0; i < taken.size(); ++i)
        list.Put(2 * i + 1, std::move(taken[i]));
    ASSERT_EQ(list.size(), 1000u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(*list[i], static_cast<int>(i));
}

// An item whose making fails while Failing is set, as memory running out
// would make the list's growth fail.
struct Fragile {
    static inline bool Failing = false;
    int value = -1;
    Fragile()
    {
        if (Failing)
            throw std::bad_alloc();
    }
    explicit Fragile(int v) : value(v) {}
    Fragile(Fragile&&) noexcept = default;
    Fragile& operator=(Fragile&&) noexcept = default;
};

TEST(GapVector, AGrowthThatFailsLeavesTheListAsItWas)
{
    GapVector<Fragile> list;
    std::vector<int> model;
    // Items come in until the gap is used up, at the end and in the middle.
    for (int i = 0; i < 16; ++i) {
        const std::size_t at = i % 3 == 0 ? list.size() : list.size() / 2;
        list.Put(at, Fragile(i));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    auto items = [&] {
        std::vector<int> values;
        for (std::size_t i = 0; i < list.size(); ++i)
            values.push_back(list[i].value);
        return values;
    };
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{16}}) {
        Fragile::Failing = true;
        EXPECT_THROW(list.Put(at, Fragile(99)), std::bad_alloc);
        Fragile::Failing = false;
        ASSERT_EQ(list.size(), model.size()) << "after a failed growth at " << at;
        EXPECT_EQ(items(), model);
    }
    // It grows when it can again.
    list.Put(3, Fragile(100));
    model.insert(model.begin() + 3, 100);
    EXPECT_EQ(items(), model);
    list.Take(0);
    model.erase(model.begin());
    EXPECT_EQ(items(), model);
}

#ifndef NDEBUG
TEST(GapVectorDeathTest, AnIndexPastTheItemsStopsADebugBuildWhereItIsUsed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GapVector<int> list;
    for (int i = 0; i < 5; ++i)
        list.Put(static_cast<std::size_t>(i), i);
    list.Take(2); // the gap now lies inside the storage
    EXPECT_DEATH((void)list[4], "");
    EXPECT_DEATH(list.Take(4), "");
    EXPECT_DEATH(list.Put(6, 1), "");
}
#endif

} // namespace
