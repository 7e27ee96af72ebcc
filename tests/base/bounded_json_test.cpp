/*
 * Pins down ParseBoundedJson, which returns a refusal text on failure and nothing on success, so
 * ASSERT_FALSE means the text was parsed.
 */
#include "base/bounded_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

TEST(BoundedJsonTest, ParsesKeepingMemberOrder) {
    nlohmann::ordered_json out;
    ASSERT_FALSE(ParseBoundedJson(R"({"b":1,"a":[true,null,"x"]})", out));
    EXPECT_EQ(out.dump(), R"({"b":1,"a":[true,null,"x"]})");
}

TEST(BoundedJsonTest, RefusesBadTextAndPassedLimitsLeavingOutputAlone) {
    const JsonLimits small{.maxBytes = 1000, .maxDepth = 4, .maxMembersPerObject = 3, .maxElementsPerArray = 3};
    // Five nested arrays pass the depth of 4, four members or elements pass 3, and 2001 bytes pass
    // 1000; a lone 0xff byte is not valid UTF-8.
    const std::string cases[] = {
        "",
        "{",
        "{\"a\":1,}",
        "[[[[[1]]]]]",
        R"({"a":1,"b":2,"c":3,"d":4})",
        "[1,2,3,4]",
        std::string(2000, ' ') + "1",
        "{\"a\":1} trailing",
        std::string("\"\xff\""),
    };
    for (const std::string& text : cases) {
        nlohmann::ordered_json out = "untouched";
        EXPECT_TRUE(ParseBoundedJson(text, out, small)) << text;
        EXPECT_EQ(out, "untouched");
    }
}

TEST(BoundedJsonTest, DeepNestingIsRefusedWithoutRecursing) {
    nlohmann::ordered_json out;
    // A parser that recursed once per bracket could exhaust the stack on a million levels.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    const auto refusal = ParseBoundedJson(deep, out);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("deeper"), std::string::npos);
}

}  // namespace
}  // namespace zv
