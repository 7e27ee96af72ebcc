/*
 * Checks the two ways a judgement changes the player's energy. LifeAfter is a plain calculation
 * from the old life to the new one, while ApplyChallengeHp changes the course it is given, so
 * consecutive calls on one course build on each other. In a course, a drop stops at a border, and
 * the kind of judgement decides whether that border still holds for the next drop.
 */
#include "play/life_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(LifeRulesTest, GainsAndLossesByRule) {
    struct Case {
        LifeTypeEnum rule;
        EJudgeResult result;
        float multiplier;
        int delta;
    };
    // The multiplier scales gains and losses alike: 0.5 turns 5'000 into 2'500 and -50'000 into
    // -25'000. A rule value outside the enum, such as 9, changes nothing.
    const Case cases[] = {
        {LifeTypeEnum::Default, EJudgeResult::Decrypted, 1.0f, 5'000},
        {LifeTypeEnum::Default, EJudgeResult::Decrypted, 0.5f, 2'500},
        {LifeTypeEnum::Default, EJudgeResult::Received, 1.0f, 1'000},
        {LifeTypeEnum::Default, EJudgeResult::Lost, 1.0f, -50'000},
        {LifeTypeEnum::Default, EJudgeResult::Lost, 0.5f, -25'000},
        {LifeTypeEnum::VODEDADAVUZ, EJudgeResult::Lost, 1.0f, -50'000},
        {LifeTypeEnum::Number1, EJudgeResult::Lost, 1.0f, -100'000},
        {LifeTypeEnum::Number1, EJudgeResult::Decrypted, 1.0f, 2'500},
        {LifeTypeEnum::NWAD, EJudgeResult::Lost, 1.0f, -200'000},
        {LifeTypeEnum::InvertedParadise, EJudgeResult::Received, 1.0f, 500},
        {LifeTypeEnum::None, EJudgeResult::Lost, 1.0f, 0},
        {LifeTypeEnum::Default, EJudgeResult::Decrypted, 0.0f, 0},
        {LifeTypeEnum::Default, EJudgeResult::None, 1.0f, 0},
        {static_cast<LifeTypeEnum>(9), EJudgeResult::Lost, 1.0f, 0},
    };
    for (const Case& c : cases) {
        // Starting from 500'000 leaves room for the largest loss of 200'000, so no row is cut off
        // at 0.
        EXPECT_EQ(LifeAfter(500'000, c.rule, c.result, c.multiplier) - 500'000, c.delta)
            << static_cast<int>(c.rule) << " " << static_cast<int>(c.result) << " " << c.multiplier;
    }
    int life = 1'000'000;
    // Twenty losses of 50'000 use up 1'000'000 exactly, so the last one lands on 0.
    for (int i = 0; i < 20; ++i) life = LifeAfter(life, LifeTypeEnum::Default, EJudgeResult::Lost, 1.0f);
    EXPECT_EQ(life, 0);
}

ChallengeVariables Course() {
    ChallengeVariables course;
    course.borders = {500};
    course.decrypted = 10;
    course.received = -300;
    course.lost = -300;
    course.maxHp = 1000;
    // One loss of 300 from 600 would reach 300, which is past the border at 500.
    course.hp = course.lowestHp = 600;
    return course;
}

TEST(ChallengeHpTest, AMissBreaksTheBorderItStopsAt) {
    ChallengeVariables course = Course();
    std::vector<int> broken;
    EXPECT_EQ(ApplyChallengeHp(course, EJudgeResult::Lost, 1.0f, [&](int b) { broken.push_back(b); }), 500);
    // One below the border marks it as broken, which is why the next miss runs through from 500 to
    // 200.
    EXPECT_EQ(course.lowestHp, 499);
    EXPECT_EQ(broken, std::vector<int>{500});
    EXPECT_EQ(ApplyChallengeHp(course, EJudgeResult::Lost, 1.0f, nullptr), 200);
}

TEST(ChallengeHpTest, OtherDropsLeaveTheBorderStandingAndGainsStopAtTheTop) {
    ChallengeVariables course = Course();
    std::vector<int> broken;
    EXPECT_EQ(ApplyChallengeHp(course, EJudgeResult::Received, 1.0f, [&](int b) { broken.push_back(b); }), 500);
    EXPECT_EQ(course.lowestHp, 500);
    // lowestHp is still 500, so the border holds a second time. The callback may be null.
    EXPECT_EQ(ApplyChallengeHp(course, EJudgeResult::Received, 1.0f, nullptr), 500);
    EXPECT_TRUE(broken.empty());
    // 995 + 10 would be 1005; the gain is cut at maxHp.
    course.hp = 995;
    EXPECT_EQ(ApplyChallengeHp(course, EJudgeResult::Decrypted, 1.0f, nullptr), 1000);
    course.maxHp = -1;
    EXPECT_THROW(ApplyChallengeHp(course, EJudgeResult::Decrypted, 1.0f, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace zv
