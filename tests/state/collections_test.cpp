// Tests of the insertion-ordered set and dictionary.
#include "state/collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that the set and the dictionary iterate in insertion order, through erasing, reassigning,
// growing and copying. The tests read the order back by walking the container into a vector, so a
// wrong order shows up just as missing content does. Each test builds its own containers, and no
// state passes between them.
TEST(OrderedSet, KeepsInsertionOrderAndUniqueness) {
    OrderedSet<int> set;
    EXPECT_TRUE(set.insert(5));
    EXPECT_TRUE(set.insert(1));
    EXPECT_FALSE(set.insert(5));
    EXPECT_TRUE(set.insert(3));
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{5, 1, 3}));
    EXPECT_TRUE(set.erase(1));
    EXPECT_FALSE(set.erase(1));
    EXPECT_FALSE(set.contains(1));
    // An erased value loses its old place, so inserting 1 again puts it last: 5, 3, 1.
    EXPECT_TRUE(set.insert(1));
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(set.size(), 3u);
}

TEST(OrderedDict, KeepsInsertionOrderAndStableValues) {
    OrderedDict<int> dict;
    dict["b"] = 1;
    // Held across the hundred insertions below; storage that moved its values while growing would
    // leave it dangling.
    int& a = dict["a"];
    a = 2;
    for (int i = 0; i < 100; ++i) dict["k" + std::to_string(i)] = i;
    EXPECT_EQ(&a, dict.find("a"));  // references survive later insertions
    dict.insert_or_assign("b", 7);  // a reassigned key keeps its place
    EXPECT_EQ(dict.begin()->first, "b");
    EXPECT_EQ(dict.begin()->second, 7);
    EXPECT_TRUE(dict.ContainsKey("k5"));
    EXPECT_TRUE(dict.erase("k5"));
    EXPECT_EQ(dict.find("k5"), nullptr);
    EXPECT_THROW(dict.at("k5"), std::out_of_range);
    // The lookup also inserts the key, which is why zz is the last key below.
    EXPECT_EQ(dict["zz"], 0);  // default-constructed when absent
    std::vector<std::string> keys;
    for (const auto& [k, v] : dict) keys.push_back(k);
    EXPECT_EQ(keys.front(), "b");
    EXPECT_EQ(keys[1], "a");
    EXPECT_EQ(keys.back(), "zz");
    // b, a and k0 to k99 make 102; k5 went and zz came.
    EXPECT_EQ(dict.size(), 102u);
}

TEST(OrderedDict, CopyIsIndependentAndKeepsTheOrder) {
    OrderedDict<int> dict;
    for (int i = 0; i < 50; ++i) dict["k" + std::to_string(i)] = i;
    OrderedDict<int> copy(dict);
    OrderedDict<int> assigned;
    // Content from before the assignment must be replaced, not merged.
    assigned["old"] = 1;
    assigned = dict;
    dict.erase("k3");  // the copies' lookups must not lead into the original
    dict["k4"] = -4;
    for (OrderedDict<int>* d : {&copy, &assigned}) {
        ASSERT_EQ(d->size(), 50u);
        EXPECT_FALSE(d->contains("old"));
        ASSERT_NE(d->find("k3"), nullptr);
        EXPECT_EQ(*d->find("k3"), 3);
        EXPECT_EQ(d->at("k4"), 4);
        EXPECT_TRUE(d->erase("k10"));
        (*d)["new"] = 7;
        std::vector<std::string> keys;
        for (const auto& [k, v] : *d) keys.push_back(k);
        EXPECT_EQ(keys.front(), "k0");
        // With k10 erased, k11 moves up from index 11.
        EXPECT_EQ(keys[10], "k11");
        EXPECT_EQ(keys.back(), "new");
    }
    EXPECT_EQ(dict.size(), 49u);
}

}  // namespace
