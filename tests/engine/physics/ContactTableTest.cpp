// The contact table's open-addressing index against a std::map, through many inserts and erases
// whose keys collide in the probe sequence and wrap around the end of the slot array.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/physics/ContactTable.h"

namespace {

TEST(ContactTable, AgreesWithAMapThroughInsertsAndErases) {
    engine::ContactTable table;
    std::map<uint64_t, uint32_t> reference;
    std::mt19937_64 rng(3);
    // Few distinct proxies: keys repeat often, so erase-then-insert of one key is common.
    auto randomKey = [&] {
        const uint64_t lo = rng() % 90, hi = lo + 1 + rng() % 90;
        return (lo << 32) | hi;
    };
    for (int round = 0; round < 20000; ++round) {
        const uint64_t key = randomKey();
        const bool present = reference.count(key) != 0;
        if (present && rng() % 2) {
            table.Erase(key);
            reference.erase(key);
        } else if (!present) {
            const auto seen = static_cast<uint32_t>(round);
            table.Insert({key, seen, false, 0});
            reference[key] = seen;
        }
        if (round % 97 == 0) {
            ASSERT_EQ(table.Size(), reference.size());
            for (const auto& [k, seen] : reference) {
                const auto* c = table.Find(k);
                ASSERT_NE(c, nullptr) << round;
                ASSERT_EQ(c->seen, seen);
            }
            ASSERT_EQ(table.Find((uint64_t{500} << 32) | 501), nullptr);
        }
    }
    for (const auto& [k, seen] : reference)
        table.Erase(k);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(randomKey()), nullptr);
}

}  // namespace
