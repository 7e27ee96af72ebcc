#include "base/text_format.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TextFormatTest, FillsPlaceholdersWithSpecsAndAlignment) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} of {1}", "7 of Alice"},
        {"{1}{0}{1}", "Alice7Alice"},
        {"{0:D4}", "0007"},
        {"[{0,4}]", "[   7]"},
        {"[{0,-4}]", "[7   ]"},
        {"{2:F2}", "3.14"},
        {"{3:N0}", "1,234,567"},
        {"{{0}} is {0}", "{0} is 7"},
        {"{ 0 }", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.pattern, 7, "Alice", 3.14159, 1234567), c.expected) << c.pattern;
    }
    EXPECT_EQ(FormatText("{0:D3}", -5), "-005");
    EXPECT_EQ(FormatText("{0,3}", "日本"), " 日本");  // pads by characters, not bytes
}

TEST(TextFormatTest, SurvivesBadPatterns) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{5} and {0}", "{5} and x"},          // index out of range stays as written
        {"{a} and {0}", "{a} and x"},          // not a number
        {"tail {0", "tail {0"},                // unclosed
        {"{0} tail {", "x tail {"},
        {"}{0}}", "}x}"},                      // lone closing braces are kept
        {"{-1}", "{-1}"},
        {"{0,99999}", "{0,99999}"},            // alignment beyond the bound
        {"{9999999999}", "{9999999999}"},      // index too long to read
        {"{0:D999}", "x"},                     // a string ignores its spec
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, "x"), c.expected) << c.pattern;
    EXPECT_EQ(FormatText("{0:D999}", 3), "3");  // a precision beyond the bound falls back to plain digits
    EXPECT_EQ(FormatText("{0} {1}"), "{0} {1}");
}

}  // namespace
}  // namespace zv
