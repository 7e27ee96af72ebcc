/*
 * Builds SkinServices on a bare world and checks that it works with no skin table, and that
 * loading a scene reaches its voice manager.
 */
#include "collection/skins/skin_services.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/skin_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "log_capture.h"

namespace zv {
namespace {

TEST(SkinServices, WithoutATableTheFallbackSkinServesAndScenesReachTheVoices) {
    zv::testing::LogCapture log;
    ManualClock clock;
    World world(clock);
    SkinServices services(world);
    EXPECT_EQ(services.Skins().Skins().size(), 1u);
    EXPECT_EQ(services.Skins().GetSkin("vuderi/default").name, "vuderi/default");
    EXPECT_FALSE(log.errors.empty());  // the missing table is reported

    world.Scenes().Define("Menu", [](Scene&) {});
    EXPECT_FALSE(services.Voices().UnlockVoice);
    // The dialogue lock is left taken on purpose of the check: arriving in Menu must release it
    // and unlock the voices, and both are looked at after a step.
    services.Voices().DialogTextSwitch = false;
    world.Scenes().Load("Menu");
    world.Step(0.016);
    EXPECT_TRUE(services.Voices().UnlockVoice);
    EXPECT_TRUE(services.Voices().DialogTextSwitch);
}

}  // namespace
}  // namespace zv
