/*
 * Tests a registry that owns objects under 32-bit ids, using a small probe type whose tag tells
 * which object came back. Register takes both the owning pointer and the id by reference, so after
 * a call the test reads from them who holds the object and which id was used: an id of 0 asks the
 * index to choose, another value is taken as given. The traverse tests share a fixture with three
 * entries, and the last test fixes the order of a walk.
 */
#include "core/ObjectIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

using namespace game;

namespace {

struct IndexedProbe {
    int m_Tag = 0;
};

std::unique_ptr<IndexedProbe> Probe(int tag) {
    auto p = std::make_unique<IndexedProbe>();
    p->m_Tag = tag;
    return p;
}

TEST(ObjectIndexTest, IdZeroTakesTheNextIdWithThePrefixInTheTopBits) {
    struct Case {
        std::optional<uint32_t> prefix;
        std::vector<uint32_t> ids;
    };
    // The prefix fills bits 30 and 31: prefix 3 is 3 << 30 = 0xC0000000, so the first id is
    // 0xC0000001. No prefix and prefix 0 give the same ids. Counting starts at 1, which leaves 0
    // free as the request for an own id.
    const Case cases[] = {
        {std::nullopt, {1, 2, 3}},
        {0u, {1, 2, 3}},
        {1u, {0x40000001u, 0x40000002u, 0x40000003u}},
        {2u, {0x80000001u, 0x80000002u, 0x80000003u}},
        {3u, {0xC0000001u, 0xC0000002u, 0xC0000003u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix ? static_cast<int>(*c.prefix) : -1);
        ObjectIndex<IndexedProbe> index(4);
        if (c.prefix) {
            index.SetPrefix(*c.prefix);
        }
        for (uint32_t want : c.ids) {
            auto p = Probe(static_cast<int>(want));
            // A successful Register empties p, so the address is taken beforehand to compare with
            // what GetObj returns.
            IndexedProbe* raw = p.get();
            uint32_t id = 0;
            ASSERT_TRUE(index.Register(p, id));
            EXPECT_EQ(id, want);
            EXPECT_EQ(p, nullptr);  // the registry owns it now
            EXPECT_EQ(index.GetObj(id), raw);
        }
        EXPECT_EQ(index.GetObjCount(), static_cast<int32_t>(c.ids.size()));
    }
}

TEST(ObjectIndexTest, GivenIdIsKeptAndADuplicateIsRefused) {
    ObjectIndex<IndexedProbe> index(2);
    auto first = Probe(1);
    IndexedProbe* firstRaw = first.get();
    uint32_t id = 7;
    ASSERT_TRUE(index.Register(first, id));
    EXPECT_EQ(id, 7u);

    auto second = Probe(2);
    uint32_t again = 7;
    EXPECT_FALSE(index.Register(second, again));
    ASSERT_NE(second, nullptr);  // still the caller's, to go back to its pool
    EXPECT_EQ(second->m_Tag, 2);
    EXPECT_EQ(index.GetObj(7), firstRaw);
    EXPECT_EQ(index.GetObjCount(), 1);
}

// The server's id 1 is also the first one the index would pick by itself. The first own attempt
// tries 1 and fails, but the counter has moved on, so a second attempt gets 2.
TEST(ObjectIndexTest, RefusedOwnIdIsNotHandedOutAgain) {
    ObjectIndex<IndexedProbe> index(2);
    auto server = Probe(1);
    uint32_t serverId = 1;
    ASSERT_TRUE(index.Register(server, serverId));

    auto mine = Probe(2);
    uint32_t id = 0;
    EXPECT_FALSE(index.Register(mine, id));
    EXPECT_EQ(id, 1u);
    // The refused call left 1 in id. Without this reset the retry would ask for id 1 by name and
    // be refused again.
    id = 0;
    EXPECT_TRUE(index.Register(mine, id));
    EXPECT_EQ(id, 2u);
}

TEST(ObjectIndexTest, UnregisterHandsTheObjectBack) {
    ObjectIndex<IndexedProbe> index(2);
    auto p = Probe(5);
    uint32_t id = 9;
    ASSERT_TRUE(index.Register(p, id));
    EXPECT_EQ(index.Unregister(10), nullptr);  // absent: ignored
    EXPECT_EQ(index.GetObjCount(), 1);
    auto back = index.Unregister(9);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Tag, 5);
    EXPECT_EQ(index.GetObj(9), nullptr);
    EXPECT_EQ(index.GetObjCount(), 0);
}

// A null pointer leaves id at 0, unlike a clash over an own id, which writes back the id it tried.
TEST(ObjectIndexTest, NoObjectIsRefusedWithoutTakingAnId) {
    ObjectIndex<IndexedProbe> index(2);
    std::unique_ptr<IndexedProbe> none;
    uint32_t id = 0;
    EXPECT_FALSE(index.Register(none, id));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(index.GetObjCount(), 0);
}

class ObjectIndexTraverseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t id : {11u, 22u, 33u}) {
            auto p = Probe(static_cast<int>(id));
            uint32_t given = id;
            ASSERT_TRUE(m_Index.Register(p, given));
        }
    }
    ObjectIndex<IndexedProbe> m_Index{16};
};

TEST_F(ObjectIndexTraverseTest, VisitsEveryEntryUntilFalse) {
    struct Case {
        int stopAfter;  // the handler returns false on this visit
        int visits;
    };
    // The visit on which the handler returns false still counts, so stopAfter 2 gives 2 visits.
    // The limit of 100 lies past the three entries, so there the walk ends by itself.
    const Case cases[] = {{1, 1}, {2, 2}, {100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        std::map<uint32_t, int> seen;
        int visits = 0;
        m_Index.Traverse([&](uint32_t id, IndexedProbe* obj) {
            seen[id] = obj->m_Tag;
            return ++visits < c.stopAfter;
        });
        EXPECT_EQ(visits, c.visits);
        for (auto& [id, tag] : seen) {
            EXPECT_EQ(static_cast<uint32_t>(tag), id);
        }
    }
}

TEST_F(ObjectIndexTraverseTest, ChangesDuringTraverseAreRefused) {
    // Both calls would succeed outside a walk: id 0 asks for a free id, and the visited id is
    // certainly present. Their refusal therefore comes from the walk in progress. The handler
    // returns true so that this is tried on each entry.
    m_Index.Traverse([&](uint32_t id, IndexedProbe*) {
        auto p = Probe(99);
        uint32_t newId = 0;
        EXPECT_FALSE(m_Index.Register(p, newId));
        EXPECT_EQ(m_Index.Unregister(id), nullptr);
        return true;
    });
    EXPECT_EQ(m_Index.GetObjCount(), 3);
    // Afterwards changes work again.
    EXPECT_NE(m_Index.Unregister(22), nullptr);
    EXPECT_EQ(m_Index.GetObjCount(), 2);
}

// The world's first-match look-ups depend on this order, whatever the ids hash to.
TEST(ObjectIndexOrderTest, TraverseFollowsRegistrationOrderAcrossRemovals) {
    ObjectIndex<IndexedProbe> index(4);
    // These ids are in neither rising nor falling order, so a walk sorted by id would not pass.
    for (uint32_t id : {900u, 7u, 0x40000005u, 31u}) {
        auto p = Probe(static_cast<int>(id & 0xFFFF));
        uint32_t given = id;
        ASSERT_TRUE(index.Register(p, given));
    }
    // Taking 7 out and adding it again moves it from second place to the last one, while the other
    // three keep their order.
    ASSERT_NE(index.Unregister(7), nullptr);
    auto again = Probe(7);
    uint32_t id = 7;
    ASSERT_TRUE(index.Register(again, id));
    std::vector<uint32_t> order;
    index.Traverse([&](uint32_t visited, IndexedProbe*) {
        order.push_back(visited);
        return true;
    });
    EXPECT_EQ(order, (std::vector<uint32_t>{900u, 0x40000005u, 31u, 7u}));
    EXPECT_EQ(index.GetObj(0x40000005u)->m_Tag, 5);
}

}  // namespace
