// The mail markup: the player's name, moments in the device's short date and time, and broken markers kept.
#include <gtest/gtest.h>

#include "front/menu_widgets/device_culture.h"
#include "front/menu_widgets/mail_markup.h"
#include "online/signin/platform_user.h"

namespace zv {
namespace {

// Expands player names and moments in mail text and checks the date, time and number forms of
// several languages. Utc fixes the name, British forms and a zero offset, so ParseMailMarkup gives
// the same result on any device; ExpandMailMarkup takes no context and gets its name from the
// platform record.
MailMarkupContext Utc(std::string name = "TESTER") {
    MailMarkupContext context;
    context.displayName = std::move(name);
    context.culture = DeviceCulture::FromLanguage("en_GB.UTF-8");
    context.offsetAt = [](std::int64_t) { return std::int64_t{0}; };
    return context;
}

TEST(MailMarkup, NamesThePlayerEverywhereAndExpandsEachMoment) {
    const auto context = Utc("Mira");
    EXPECT_EQ(ParseMailMarkup("Hi {username}, {username}!", context), "Hi Mira, Mira!");
    // 86460 seconds are one day and one minute, which moves both the date and the time.
    EXPECT_EQ(ParseMailMarkup("From {unix:0} to {unix:86460}.", context), "From 01/01/1970 00:00 to 02/01/1970 00:01.");
    EXPECT_EQ(ParseMailMarkup("<b>{unix:1700000000}</b> tail", context), "<b>14/11/2023 22:13</b> tail");
    EXPECT_EQ(ParseMailMarkup("no markers <i>kept</i>", context), "no markers <i>kept</i>");
    // The zone's offset applies.
    auto east = context;
    // The offset is in seconds and is added before formatting, so moment 0 reads 08:00.
    east.offsetAt = [](std::int64_t) { return std::int64_t{8 * 3600}; };
    EXPECT_EQ(ParseMailMarkup("{unix:0}", east), "01/01/1970 08:00");
}

TEST(MailMarkup, BrokenMarkersStayAsWrittenAndTheRestIsExpanded) {
    const auto context = Utc("Mira");
    // The cases cover a missing brace, letters, no digits, an exponent and a moment out of range.
    // A broken marker must not stop the scan: a good one before or after it is still expanded.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ends {unix:12", "ends {unix:12"},
        {"{unix:abc} then {unix:0}", "{unix:abc} then 01/01/1970 00:00"},
        {"{unix:} x", "{unix:} x"},
        {"{unix:1e99} {username}", "{unix:1e99} Mira"},
        {"{unix:0}{unix:", "01/01/1970 00:00{unix:"},
        {"{unix:99999999999999} y", "{unix:99999999999999} y"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMailMarkup(c.in, context), c.out) << c.in;
}

TEST(MailMarkup, WithoutAPlatformRecordThePlayerIsTester) {
    PlatformUser slot;
    EXPECT_EQ(ExpandMailMarkup("{username}"), "TESTER");
    // A record without a display name counts like no record; the other identifiers are not used
    // instead.
    slot.LocalPlayer = LocalPlayerRecord{.Id = "1", .DisplayName = std::nullopt, .LegacyIdentifier = "x"};
    EXPECT_EQ(ExpandMailMarkup("{username}"), "TESTER");
    slot.LocalPlayer->DisplayName = "Oriel";
    EXPECT_EQ(ExpandMailMarkup("{username}"), "Oriel");
}

TEST(DeviceCulture, ShortFormsFollowTheLanguage) {
    const ui::LocalDateTime at{2025, 3, 7, 21, 5, 0, 0};
    EXPECT_EQ(DeviceCulture::FromLanguage("en_US.UTF-8").ShortDate(at), "3/7/2025");
    EXPECT_EQ(DeviceCulture::FromLanguage("en_US.UTF-8").ShortTime(at), "9:05 PM");
    EXPECT_EQ(DeviceCulture::FromLanguage("zh_CN.UTF-8").ShortDate(at), "2025/3/7");
    EXPECT_EQ(DeviceCulture::FromLanguage("ja-JP").ShortTime(at), "21:05");
    EXPECT_EQ(DeviceCulture::FromLanguage("C").ShortDate(at), "2025-03-07");
    // Grouping counts digits only, so the minus sign of -1,000 causes no extra comma.
    EXPECT_EQ(DeviceCulture{}.Grouped(1234567), "1,234,567");
    EXPECT_EQ(DeviceCulture{}.Grouped(-1000), "-1,000");
    EXPECT_EQ(DeviceCulture{}.Grouped(999), "999");
}

}  // namespace
}  // namespace zv
