/*
 * Turns plain values about a finished play into what the result screen shows and where it leads,
 * without touching the scene or the save. The functions depend on their arguments alone, so the
 * panel and the paged area can call them in any order. ShikaDataCount is the exception in kind: it
 * first updates the state passed in, then derives the picture and the ending from the updated
 * totals.
 */
#include "front/result/result_rules.h"


#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace zv::front {

std::vector<HistogramBar> HistogramBars(const std::vector<int>& counts) {
    int m = 0;
    for (int c : counts) m = std::max(m, c);
    std::vector<HistogramBar> bars(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        // Small counts are lifted so they stay visible: counts 0, 1 and 76 give heights 2, 3 (from
        // 0.5) and 38.
        if (m != 0 && counts[i] != 0) {
            bars[i].height = std::max(3.0f, float(counts[i]) * 38.0f / float(m));
        } else {
            bars[i].height = 2.0f;
        }
        // The exact float comparison holds because a counted bar is at least 3 high, so 2 can only
        // come from the literal above.
        bars[i].alpha = bars[i].height == 2.0f ? 0.5f : 1.0f;
    }
    return bars;
}

std::string SevenDigits(int score) { return fmt::format("{:07d}", score); }

std::string DeltaText(int delta) {
    if (delta == 0) return "0";
    // Widened before negating, since the lowest int has no positive counterpart. The sign stands
    // outside the seven digits: -1234 becomes "-0001234".
    return delta > 0 ? fmt::format("+{:07d}", delta) : fmt::format("-{:07d}", -static_cast<long long>(delta));
}

int RolledScore(int oldBest, int currentBest, float roller, bool isNewRecord) {
    if (!isNewRecord) return currentBest;
    const float t = std::clamp(roller, 0.0f, 1.0f);
    // Adding 0.5 before truncation rounds to the nearest point for scores from zero up; 900000 to
    // 950000 at roller 0.5 shows 925000.
    return int(float(oldBest) + float(currentBest - oldBest) * t + 0.5f);
}

// Tested from the best result down, since one record can carry several flags: a play with both
// FLAG_AD and FLAG_FC gives 2, and the maximum score wins over both.
int ClearType(const BestScoreItem& r) {
    if ((r.flags & BestScoreItem::FLAG_CLR) == 0) return -1;
    if (r.score == 1010000) return 1;
    if ((r.flags & BestScoreItem::FLAG_AD) != 0) return 2;
    if ((r.flags & BestScoreItem::FLAG_FC) != 0) return 3;
    return 4;
}

bool PlaysClearMusic(const BestScoreItem& r) { return (r.flags & BestScoreItem::FLAG_CLR) != 0 && r.score > 799999; }

// A lower index is a better grade. Index 3 gets the second blur and particles, index 5 the blur
// alone, and index 8 or above neither.
RevealEffects EffectsOf(int gradeIndex, const BestScoreItem& r) {
    RevealEffects e;
    if (gradeIndex < 2) {
        e.infinityBlur = true;
    } else if (gradeIndex < 8) {
        e.aaaBlur = true;
    }
    e.particles = gradeIndex < 4;
    if ((r.flags & BestScoreItem::FLAG_AD) != 0) {
        e.badge = 1;
    } else if ((r.flags & BestScoreItem::FLAG_FC) != 0) {
        e.badge = 2;
    }
    return e;
}

// A triangle that is 1 midway between the two ends and 0 at or beyond them. Equal ends skip the
// division and give 0. With ends 0 and 0.8, a position of 0.6 gives t = 0.75 and alpha 0.5.
float RangeToAlphaLR(float minZeroPos, float maxZeroPos, float current) {
    float u = -0.5f;
    if (minZeroPos != maxZeroPos) {
        const float t = (current - minZeroPos) / (maxZeroPos - minZeroPos);
        u = t < 0.0f ? -0.5f : t > 1.0f ? 0.5f : t - 0.5f;
    }
    return 1.0f - 2.0f * std::fabs(u);
}

float RangeToAlphaCenter(float center, float radius, float current) {
    return RangeToAlphaLR(center - radius, center + radius, current);
}

float SnapTarget(float position, int pages) {
    const float w = 1.0f / float(std::max(1, pages - 1));
    for (int i = 0; i < pages; ++i) {
        if (w * (float(i) - 0.5f) <= position && position <= w * (float(i) + 0.5f)) return w * float(i);
    }
    // Reached when the area is dragged beyond the outer windows: with four pages -0.3 returns to
    // the first page and 1.3 to the last.
    return position < 0.0f ? 0.0f : 1.0f;
}

// The preference is not the page number: 0 opens the second page, 1 the third, 2 the first and 3
// the last.
float FirstPagePosition(int preference) {
    switch (preference) {
        case 0: return 0.333f;
        case 1: return 0.667f;
        case 2: return 0.0f;
        case 3: return 1.0f;
        default: throw std::out_of_range(fmt::format("early/late display {} is no page", preference));
    }
}

// The first matching rule wins, so the order of the tests is part of the behaviour: the two title
// exits come before any story rule, and the song list serves plays without a chapter.
BackRoute RouteBack(const BackFacts& f) {
    BackRoute r;
    if (f.track == "s/nwad" && f.playFromScene == "ED") {
        r.scene = "Scenes/TapToStart";
        return r;
    }
    if (f.isBackToTTS) {
        r.scene = "Scenes/TapToStart";
        r.clearBackToTTS = true;
        return r;
    }
    if (!f.hasChapter) {
        r.kind = BackKind::SongList;
        return r;
    }
    if (f.viewed2_5 && f.nwadDetected == -2) {
        r.scene = "Scenes/NWAD";
        r.queueChapter = true;
    } else if (f.viewed3_6 && f.cvDetected == -1) {
        r.scene = "Scenes/CV";
        r.queueChapter = true;
    } else if (f.viewed4_7 || f.observatoryProgress != 0 || f.track != "s/observatory") {
        r.scene = "Scenes/StoryChapter";
    } else {
        // Left only for "s/observatory" with section 4-7 not viewed and progress exactly 0.
        r.kind = BackKind::StoryOf4_7;
        r.scene = "Scenes/Story";
    }
    return r;
}

std::optional<int> CarouselIndexAfterBack(const std::optional<std::string>& selected,
                                          const std::vector<std::string>& scopedIds) {
    if (!selected) return std::nullopt;
    for (size_t i = 0; i < scopedIds.size(); ++i) {
        if (scopedIds[i] == *selected) return int(i);
    }
    return std::nullopt;
}

CourseStep NextCourseStep(size_t finishedPlays, size_t courseLength, bool challengeOver) {
    CourseStep s;
    // The count of finished plays doubles as the zero-based index of the next track: after 2 of 4
    // it is 2, the third track. At 4 of 4 the index lies past the end, so check the over flag
    // first.
    s.next = int(finishedPlays);
    s.over = challengeOver || finishedPlays >= courseLength;
    return s;
}

int CarnivalPrice(bool viewed4S4) { return viewed4S4 ? 100 : 1000; }

namespace {

// Below 850000 the factor is 0: such a play adds no speed or mystery and takes the full hp loss.
float ScoreFactor(int s) {
    if (s > 999999) return 1.5f;
    if (s > 979999) return 1.2f;
    if (s > 949999) return 1.0f;
    if (s > 899999) return 0.75f;
    if (s >= 850000) return 0.5f;
    return 0.0f;
}

// Always an even gain from 2 to 50, whatever the score. With b = 4 and column 3 the product is
// 19.2, cut to 19 and doubled to 38.
int StatStep(float b, float column) {
    const int h = std::min(int(std::floor(b * column * 1.6f)), 25);
    return h > 1 ? 2 * h : 2;
}

int SpecialPicture(const std::string& address) {
    static const std::pair<const char*, int> kPictures[] = {
        {"s/gcb", 1},           {"s/burn", 2},           {"s/velkor", 3},         {"s/milk", 4},
        {"s/heartpoint", 5},    {"s/cyberneticvampire", 6}, {"s/sakurathunder", 7}, {"s/summermemories", 8},
        {"s/grin", 9},          {"s/conflict", 10}};
    for (const auto& [name, picture] : kPictures) {
        if (address == name) return picture;
    }
    return -1;
}

}  // namespace

std::optional<ShikaOutcome> ShikaDataCount(ShikaState& st, const std::string& address, int level, const ShikaRow& row,
                                           const BestScoreItem& play, const std::string& previousEnding) {
    if (level == 0) return std::nullopt;
    const bool ad = (play.flags & BestScoreItem::FLAG_AD) != 0;
    const bool fc = (play.flags & BestScoreItem::FLAG_FC) != 0;
    // A fresh state starts at round -1, so six plays are counted. Later ones leave the totals
    // alone but still produce an outcome.
    if (st.round <= 4) {
        // Level 1 gives 3, level 8 gives 4, and level 17 or above gives 5.
        const float b = std::clamp(std::sqrt(float(level + 8)), 3.0f, 5.0f);
        const float f = ScoreFactor(play.score);
        const float power = float(std::pow(double(std::min(row.bpm, 900.0f)), 0.5454545454545454));
        st.speed += 2 * std::clamp(int(std::floor(f * power)), 0, 45);
        st.core += StatStep(b, row.core);
        st.soothing += StatStep(b, row.soothing);
        st.mystery += 2 * std::clamp(int(std::floor(row.mystery * 4.0f * f)), 0, 22);
        // At level 8 and score 1000000, b is 4 and f is 1.5, so v is 18 - 22 = -4 and hp drops by
        // 8. A full combo adds 6 and gains 4 hp; all decrypted adds 12 and gains 16.
        float v = b * 3.0f * f - 5.5f * b;
        if (ad) {
            v += 2.0f * b * f;
        } else if (fc) {
            v += b * f;
        }
        st.hp += 2 * int(std::floor(v));
        // Counts an unbroken run of one track; another track in between starts again at 1.
        if (st.lastTrack != address) {
            st.lastTrack = address;
            st.repeat = 1;
        } else {
            ++st.repeat;
        }
        ++st.round;
    }
    ShikaOutcome out;
    if (std::fabs(row.special - 1.0f) < 1e-5f) {
        const int picture = SpecialPicture(address);
        // With no picture for the address the number falls back to 0, so the flag must be read
        // before the number.
        out.pictureSet = picture >= 0;
        out.picture = std::max(picture, 0);
    } else if (ad) {
        out.picture = 11;
    } else if (fc) {
        out.picture = 12;
    } else if (play.score == 0) {
        out.picture = 13;
    } else if (row.mystery > 0.0f) {
        out.picture = 14;
    } else if (row.core < row.soothing) {
        out.picture = 15;
    } else if (row.core > row.soothing) {
        out.picture = 16;
    } else {
        out.picture = 0;
    }
    out.core = int(row.core);
    out.soft = int(row.soothing);
    out.mysteryColumn = int(row.mystery);
    out.adOrFc = ad || fc;
    out.lastScore = play.score;
    out.ending = previousEnding;
    // Three in a row outranks spent hp, which outranks the totals. When none applies, the previous
    // ending is kept.
    if (st.repeat == 3) {
        out.ending = "SK-8";
    } else if (st.hp <= 0) {
        out.ending = "SK-2";
    } else if (st.round >= 5) {
        if (st.mystery >= 150) {
            out.ending = "SK-7";
        } else if (st.speed >= 200 && st.core >= 200 && st.soothing >= 200) {
            out.ending = "SK-6";
        } else if (st.speed >= 300) {
            out.ending = "SK-3";
        } else if (st.core >= 200 && st.soothing <= 200) {
            out.ending = "SK-4";
        } else if (st.core > 200) {
            // The order settles the borders, with speed and mystery low: core 220 and soothing 210
            // give "SK-1", while core 200 and soothing 210 fall through to "SK-5".
            out.ending = "SK-1";
        } else if (st.soothing >= 200) {
            out.ending = "SK-5";
        } else {
            out.ending = "SK-1";
        }
    }
    return out;
}

}  // namespace zv::front
