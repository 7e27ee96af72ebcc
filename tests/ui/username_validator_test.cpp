/*
 * Checks which usernames are accepted, by weighted length and by character, and when the dialog
 * lets a name be confirmed.
 */
#include "ui/dialogs/username_validator.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(UsernameValidator, WeighsIdeographsDouble) {
    struct Case {
        const char* name;
        bool valid;
    };
    // A weight of 3 to 16 passes, with an ideograph counting 2: two of them weigh 4, nine weigh
    // 18. The last name is not valid UTF-8.
    for (const Case& c : {Case{"ab", false}, Case{"abc", true}, Case{"信号", true}, Case{"信号信号信号信号信", false},
                          Case{"a b", false}, Case{"abcdefghijklmnop", true}, Case{"abcdefghijklmnopq", false},
                          Case{"Kit-2_x", true}, Case{"ab\xff", false}}) {
        EXPECT_EQ(UsernameValidator::ValidateChinaMainlandUsername(c.name), c.valid) << c.name;
    }
    // Its weight of 5 would fit; this validator refuses the ideographs themselves.
    EXPECT_FALSE(UsernameValidator::ValidateUsername("信号x"));
    EXPECT_TRUE(UsernameValidator::ValidateUsername("Kit"));
    EXPECT_FALSE(UsernameValidator::AcceptsTypedCharacter(U' '));
    EXPECT_TRUE(UsernameValidator::AcceptsTypedCharacter(U'信'));
}

TEST(UsernameValidator, TheConfirmWantsANewName) {
    const std::optional<std::string> current = "Kit#1234";
    // The part from # on is left out of the comparison, so this is the current name again.
    EXPECT_FALSE(UsernameConfirmAllowed("Kit", current));
    EXPECT_TRUE(UsernameConfirmAllowed("Kit2", current));
    EXPECT_TRUE(UsernameConfirmAllowed("Kit", std::nullopt));
    EXPECT_FALSE(UsernameConfirmAllowed("Ki", std::nullopt));
}

}  // namespace
}  // namespace zv::ui
