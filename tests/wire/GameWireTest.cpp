// Mistakes in the contract table that would make client and server disagree.
#include "wire/GameWire.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(GameWire, PathsAreUniqueAndFieldsFillTheirCount) {
    std::set<std::string_view> paths;
    for (const wire::Endpoint* e : wire::kEndpoints) {
        EXPECT_TRUE(paths.insert(e->path).second) << e->path;
        EXPECT_LE(e->fieldCount, e->fields.size()) << e->path;
        // Unset places in the fields array are empty views, so a fieldCount of 3 with two names
        // listed shows up here as an empty third field.
        for (std::string_view f : e->Fields()) EXPECT_FALSE(f.empty()) << e->path;
        // The secret is sent after the fields, never as one of them.
        for (std::string_view f : e->Fields()) EXPECT_NE(f, wire::field::kSecret) << e->path;
    }
}

TEST(GameWire, EveryAccountWriteNeedsTheSecretAndNamesTheAccountFirst) {
    // Endpoints that name an account yet need no secret. A new endpoint whose first field is uuid
    // fails below until it is marked needsSecret or added here.
    const std::set<std::string_view> reads{"GetTopCrystalAndCash", "GetTopCrystal", "GetTopCash"};
    for (const wire::Endpoint* e : wire::kEndpoints) {
        auto fields = e->Fields();
        bool namesAccount = !fields.empty() && fields[0] == wire::field::kUuid;
        // CheckIdentify, for example, starts with id, so it must not ask for a secret.
        if (!namesAccount) {
            EXPECT_FALSE(e->needsSecret) << e->path << " has no account to prove";
            continue;
        }
        EXPECT_EQ(e->needsSecret, !reads.contains(e->path)) << e->path;
    }
}

TEST(GameWire, ProfileMembersAreUniqueAndHoldTheItemCounts) {
    // The set drops duplicates, so equal sizes below mean that no member is listed twice.
    std::set<std::string_view> members(wire::profile::kMembers.begin(), wire::profile::kMembers.end());
    EXPECT_EQ(members.size(), wire::profile::kMembers.size());
    for (std::string_view count : wire::profile::kItemCounts) EXPECT_TRUE(members.contains(count)) << count;
    EXPECT_EQ(wire::profile::kMembers.front(), "uuid");
    EXPECT_EQ(wire::profile::kMembers.back(), "hasReward");
}

}  // namespace
