// Every interface and hit sound the game ships, rendered as the content build renders it: it sounds from its first
// millisecond, is clearly audible and never clips.
#include "packs/sound/sound_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::packs {
namespace {

TEST(ShippedSounds, EachStartsAtOnceIsAudibleAndStaysBelowFullScale) {
    const char* data = std::getenv("ZV_TEST_DATA");
    const std::filesystem::path folder = std::filesystem::path(data ? data : "tests/data") / "../../assets/sounds";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".sfx") continue;
        ++count;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().filename().string();
        const std::vector<float> samples = RenderSoundEffect(text.str(), name);
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0.0f;
        double energy = 0.0;
        for (const float s : samples) {
            peak = std::max(peak, std::fabs(s));
            energy += double(s) * s;
        }
        const double rms = std::sqrt(energy / double(samples.size()));
        EXPECT_LE(LeadingSilence(samples), std::size_t(kMaxLeadingSilenceFrames)) << name;
        EXPECT_LT(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name;  // about -26 dB: heard over the music
        EXPECT_GT(rms, 0.005) << name;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace zv::packs
