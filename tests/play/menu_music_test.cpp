/*
 * Covers the menu's sound rules: how the music fades, pauses and comes back, how nested blockers
 * silence it, and which clip a button plays. Fading and clip choice are plain functions tested
 * with numbers alone. The blocker count is static and therefore shared by everything in the
 * process. Only the last test needs a host, where ButtonSFX hooks the buttons below a root and its
 * play callback records clips in place of sounding them.
 */
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "play/audio/button_sounds.h"
#include "play/audio/menu_music.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zv {
namespace {

TEST(MenuMusic, FadesOutInAThirdOfASecondPausesAndResumes) {
    float volume = 1.0f;
    int frames = 0;
    MusicFade fade{volume};
    // The limit of 100 frames ends the loop should pause never be raised.
    while (!fade.pause && frames < 100) {
        // Speed 3 at 1/60 s takes 0.05 off a frame, so going from 1 to 0 needs about 20 frames;
        // each result is fed back in as the next start.
        fade = FadeMusic(volume, 0.0f, 3.0f, 1.0f / 60.0f, true, true, true);
        volume = fade.volume;
        ++frames;
    }
    EXPECT_EQ(volume, 0.0f);
    EXPECT_NEAR(frames, 20, 2);
    fade = FadeMusic(volume, 1.0f, 3.0f, 1.0f / 60.0f, true, false, true);  // paused: frozen, but asked back
    EXPECT_TRUE(fade.resume);
    EXPECT_EQ(fade.volume, 0.0f);
    fade = FadeMusic(0.5f, 0.0f, 3.0f, 0.1f, false, true, true);  // during a transition: frozen
    EXPECT_EQ(fade.volume, 0.5f);
}

TEST(MenuMusic, BlockersNestAndTheChallengeStaysSilent) {
    // The count is static, so a value left by other code would shift each expectation below.
    BGMBlocking::reentrant = 0;
    EXPECT_EQ(BGMBlocking::Block(), 0.0f);
    BGMBlocking::Block();
    EXPECT_EQ(BGMBlocking::Unblock("Menu"), 0.0f);  // one still blocks
    EXPECT_EQ(BGMBlocking::Unblock("Menu"), 1.0f);
    BGMBlocking::Block();
    // The last blocker is gone, yet the target stays 0 because of the scene name.
    EXPECT_EQ(BGMBlocking::Unblock("Challenge"), 0.0f);
    BGMBlocking::Unblock("Menu");
    EXPECT_EQ(BGMBlocking::Reentrant(), 0);  // never below 0
}

TEST(ButtonSounds, ClipsByListenerAndNameAndTheTrianglesFlash) {
    const std::vector<std::string_view> back{"OnClick", "BackToMenu"};
    const std::vector<std::string_view> plain{"OnClick"};
    // The listener and the name must both point back: the same listener on "Start" gives NextMenu,
    // and the name "Back" without BackToMenu gives Versa.
    EXPECT_EQ(ClickClipOf(back, "Back (Left)"), ClickClip::PrevMenu);
    EXPECT_EQ(ClickClipOf(back, "Start"), ClickClip::NextMenu);
    EXPECT_EQ(ClickClipOf(plain, "Back"), ClickClip::Versa);
    // 0.65 is halfway from 0.9 to 0.4; by 0.5 s the value rests at 0.4.
    EXPECT_NEAR(TrianglesAlpha(0.9f, 1.0f / 12.0f), 0.65f, 1e-6f);
    EXPECT_EQ(TrianglesAlpha(0.9f, 0.5f), 0.4f);
}

TEST(ButtonSounds, EveryButtonSoundsOnceAndABlockedOneNever) {
    HostOptions options;
    options.graphics = false;
    options.manualClock = true;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();
    auto& sfx = world.CreateObject("Button sounds").AddComponent<ButtonSFX>();
    std::vector<const audio::AudioClip*> played;
    sfx.versa = std::make_shared<audio::AudioClip>("versa", std::vector<float>(2, 0.0f));
    sfx.play = [&](const audio::ClipPtr& clip) { played.push_back(clip.get()); };
    Object& root = world.CreateObject("Screen");
    auto& one = root.AddChild("Start").AddComponent<Button>();
    Object& quiet = root.AddChild("Quiet");
    auto& blocked = quiet.AddComponent<Button>();
    quiet.AddComponent<ButtonSFXBlocking>();
    sfx.HookAll(root);
    sfx.HookAll(root);  // seen again: still one sound a click
    one.Press();
    blocked.Press();
    // A second hook on the first button or a sound from the blocked one would each make this 2.
    EXPECT_EQ(played.size(), 1u);
}

}  // namespace
}  // namespace zv
