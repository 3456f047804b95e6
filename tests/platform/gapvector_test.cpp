// The gap vector against a plain vector doing the same: items taken out and
// put in one at a time, anywhere, the whole list changed through Flat() in
// between, and every item read back after each step.
#include "platform/gapvector.h"

#include <gtest/gtest.h>

#include <memory>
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

} // namespace
