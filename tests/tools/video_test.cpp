/*
 * Follows a text recipe to a finished WebM: parsing refuses bad settings with a message that says
 * where they are, rendering gives a VP8 stream of the promised size and length, and the content
 * build packs the result under the recipe's path. The first two tests work on strings in memory.
 * The last one writes a real asset folder, runs the build and finds the catalogue through
 * content.json, as the catalogue's file name is known only from there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "packs/build/build.h"
#include "packs/build/content_error.h"
#include "packs/music/render.h"
#include "packs/video/abstract_video.h"
#include "temp_folder.h"

namespace zv::packs {
namespace {

using testing::TempFolder;
using Json = nlohmann::ordered_json;

// One second at 12 fps makes the 12 frames counted below, and "rings" occurs once, so it can be
// swapped for another style.
constexpr std::string_view kSmall = "size 64 36\nfps 12\nseconds 1\nstyle rings\nseed 3\ncolors #070A16 #5F1AF5 #15A1C4\n";

TEST(Video, EveryStyleEncodesTheFramesItPromisesTheSameWayEachTime) {
    for (const char* style : {"rings", "tunnel", "drift", "bars"}) {
        std::string text(kSmall);
        text.replace(text.find("rings"), 5, style);
        const VideoRecipe recipe = ParseVideoRecipe(text, "test.video");
        const std::string webm = RenderVideo(recipe, "test.video");
        const VideoProbe probe = ProbeVideo(webm);
        EXPECT_EQ(probe.codec, "vp8") << style;
        EXPECT_EQ(probe.width, 64) << style;
        EXPECT_EQ(probe.height, 36) << style;
        EXPECT_EQ(probe.frames, 12) << style;
        // A second rendering must give the same bytes, so nothing in the output may depend on the
        // clock or on unseeded chance.
        EXPECT_EQ(RenderVideo(recipe, "test.video"), webm) << style;
    }
}

TEST(Video, RefusesRecipesItCannotRenderNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"size 63 36\ncolors #000000 #FFFFFF\n", "test.video: the size must be even"},
        {"size 3840 2160\ncolors #000000 #FFFFFF\n", "within 16 x 16 to 1920 x 1080"},
        {"fps 240\ncolors #000000 #FFFFFF\n", "fps must lie in 12 to 60"},
        {"seconds 0\ncolors #000000 #FFFFFF\n", "seconds must lie in 0.5 to 120"},
        {"colors #000000\n", "a background and 1 to 4 lights"},
        {"style swirl\n", "test.video:1: style is rings"},
        {"\ncolors #00000G #FFFFFF\n", "test.video:2: a colour is #RRGGBB"},
        {"speed 3\n", "test.video:1: unknown setting 'speed'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            (void)ParseVideoRecipe(text, "test.video");
            // Reached only if no exception came; ADD_FAILURE notes it and the loop goes on to the
            // other cases.
            ADD_FAILURE() << text << ": accepted";
        } catch (const std::runtime_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(message), std::string::npos) << text << "\n" << refused.what();
        }
    }
}

TEST(Video, TheBuildPacksEachRecipeAsAWebmUnderItsName) {
    TempFolder folder;
    folder.Write("assets/video/intro.video", kSmall);
    const BuildOptions options{.assets = folder.Path() / "assets", .out = folder.Path() / "out", .soundFont = music::FindSoundFont(), .jobs = 2};
    EXPECT_EQ(Build(options).steps.ran, 1);
    std::ifstream in(folder.Path() / "out/content.json");
    const Json content = Json::parse(in);
    std::ifstream catalogFile(folder.Path() / "out" / content["catalog"].get<std::string>());
    const Json catalog = Json::parse(catalogFile);
    ASSERT_TRUE(catalog["assets"].contains("video/intro"));
    EXPECT_EQ(catalog["assets"]["video/intro"]["type"], "video/webm");
    EXPECT_EQ(catalog["assets"]["video/intro"]["pack"], "packs/video.zvpk");
    // Unchanged input must run no step at all, where the first build ran one.
    EXPECT_EQ(Build(options).steps.ran, 0);

    folder.Write("assets/video/intro.video", "style swirl\n");
    EXPECT_THROW((void)Build(options), ContentRefused);
}

}  // namespace
}  // namespace zv::packs
