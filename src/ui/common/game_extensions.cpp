/*
 * Packs and unpacks colours, adjusts a graphic's alpha, maps numbers to slots and breaks times
 * into text or calendar fields, with no state kept between calls. ColorKeepA and AddAlpha write to
 * the graphic passed in; the others only compute a result. The padding text builds on ToRgbaHex,
 * and UnixToDateTime asks for the device's zone only when its caller gives no offset function.
 */
#include "ui/common/game_extensions.h"

#include "base/log.h"
#include "content/catalogue/song_meta.h"
#include "engine/widgets/graphic.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <set>

namespace zv::ui {

Color ToRgb(uint32_t c) {
    return {float((c >> 16) & 0xffu) / 255.0f, float((c >> 8) & 0xffu) / 255.0f, float(c & 0xffu) / 255.0f, 1.0f};
}

Color ToRgba(uint64_t c) {
    return {float((c >> 24) & 0xffu) / 255.0f, float((c >> 16) & 0xffu) / 255.0f, float((c >> 8) & 0xffu) / 255.0f,
            float(c & 0xffu) / 255.0f};
}

std::string ToRgbaHex(const Color& c) {
    std::string text;
    for (float channel : {c.r, c.g, c.b, c.a}) {
        const float scaled = channel * 255.0f;
        // A channel of 0.5 scales to 127.5 and becomes 128, written 80.
        const auto value = int32_t(std::nearbyint(scaled));  // the default rounding mode: halves to even
        text += fmt::format("{:02X}", uint32_t(value));
    }
    if (text.size() > 8) log::Info("?");
    return text;
}

std::string PadLeftWithColoredCharAsRichTextString(std::string_view toPad, const Color& padColor, int totalLength,
                                                   char paddingChar) {
    // Lengths count the bytes of `toPad` and not the markup: "7" padded to 3 with '0' gets "00"
    // inside the colour tag and "7" after it.
    if (int(toPad.size()) >= totalLength) return std::string(toPad);
    return "<color=#" + ToRgbaHex(padColor) + ">" + std::string(size_t(totalLength - int(toPad.size())), paddingChar) +
           "</color>" + std::string(toPad);
}

Color LerpTo(const Color& fromColor, const Color& toColor, float p) {
    const float t = std::clamp(p, 0.0f, 1.0f);
    return {fromColor.r + (toColor.r - fromColor.r) * t, fromColor.g + (toColor.g - fromColor.g) * t,
            fromColor.b + (toColor.b - fromColor.b) * t, fromColor.a + (toColor.a - fromColor.a) * t};
}

Color ColorKeepA(const Color& target, Graphic& graphic) {
    graphic.color = target.WithAlpha(graphic.color.a);
    return target;
}

void AddAlpha(Graphic& graphic, float delta) { graphic.color.a += delta; }

float Divide01(int index, int total) {
    // The early returns also keep a total of 1 from dividing by zero at indices 0 and 1. Otherwise
    // index 2 of 5 gives 2 * 1/4 = 0.5.
    if (index == 0) return 0.0f;
    if (index == total) return 1.0f;
    return float(index) * (1.0f / float(total - 1));
}

int ToDivideIndex(float num, int total) {
    // Rounds total * num - 0.5, held within 0..total - 1: with 4 slots, 0.3 gives 0.7 and so slot
    // 1, while 1.0 stops at slot 3. A value right on a border goes to the even slot, 0.25 to 0 and
    // 0.5 to 2.
    const float x = float(total) * num * 2.0f - 1.0f;
    const float y = x < 0.0f ? 0.0f : std::min(x, float(2 * total - 2)) * 0.5f;
    return int(std::nearbyint(y));
}

bool HasStory(int trackType) {
    return trackType == int(TrackType::FreeMainStoryAlbum) || trackType == int(TrackType::PaidMainStoryAlbum);
}

bool TryGetChance(float possibility, const std::function<float()>& uniform01) { return possibility >= uniform01(); }

bool IsEquivalentSetTo(const std::vector<std::string>& list1, const std::vector<std::string>& list2) {
    // Sets drop order and repeats, so {a, a, b} matches {b, a}.
    return std::set<std::string>(list1.begin(), list1.end()) == std::set<std::string>(list2.begin(), list2.end());
}

std::string ToGameStringRepr(double seconds) {
    if (seconds < 0) return "-" + ToGameStringRepr(-seconds);
    const auto minutes = int32_t(seconds / 60.0);
    // 75.5 s leaves 15.5 after 1 minute and prints as 1:15.50; the width of 5 counts the point and
    // both decimals.
    const double rest = seconds - double(minutes) * 60.0;
    return fmt::format("{}:{:05.2f}", minutes, rest);
}

std::string ToLongStringRepr(double seconds) {
    if (seconds < 0) return "-" + ToLongStringRepr(-seconds);
    const auto hours = int64_t(seconds / 3600.0);
    const auto minutes = int64_t(seconds / 60.0) - hours * 60;
    const double rest = seconds - double(minutes) * 60.0 - double(hours) * 3600.0;
    return fmt::format("{}:{:02}:{:02.0f}", hours, minutes, rest);
}

namespace {

int64_t DeviceOffsetAt(int64_t utcSeconds) {
    const std::time_t at = std::time_t(utcSeconds);
    std::tm local{};
    localtime_r(&at, &local);
    return int64_t(local.tm_gmtoff);
}

}  // namespace

LocalDateTime UnixToDateTime(double timestamp, const std::function<int64_t(int64_t)>& offsetAt) {
    const auto totalMs = int64_t(std::llround(timestamp * 1000.0));
    // Integer division truncates toward zero, so times before 1970 are rounded down by hand: -1500
    // ms belongs to second -2, not -1.
    const int64_t utcSeconds = totalMs >= 0 ? totalMs / 1000 : -((-totalMs + 999) / 1000);
    const int64_t offset = offsetAt ? offsetAt(utcSeconds) : DeviceOffsetAt(utcSeconds);
    const int64_t localMs = totalMs + offset * 1000;
    using namespace std::chrono;
    const sys_time<milliseconds> at{milliseconds(localMs)};
    // Rounding down, not toward zero, keeps the time of day non-negative for dates before 1970.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{at - day};
    return LocalDateTime{int(date.year()),        int(unsigned(date.month())),     int(unsigned(date.day())),
                         int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count()),
                         int(time.subseconds().count())};
}

}  // namespace zv::ui
