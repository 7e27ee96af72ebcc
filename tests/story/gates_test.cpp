/*
 * Checks the hidden entrances of the story: the MD5 digest they compare with, the word panel, and
 * the in-game browser with its secret page and codes. The fixtures build bare widgets on a test
 * canvas, wire them into the component by hand and run a frame before using it. Unlocks go to the
 * save shared with the catalogue fixture, and timed effects such as page titles need further
 * frames before they can be read.
 */
#include "story/gates/gates.h"

#include "core/save/progress_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets_fixture.h"
#include "story/gates/md5.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

TEST(Md5Test, DigestsAreUpperCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(GetMd5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(GetMd5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GetMd5Hash("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
    // 1000 bytes fill fifteen blocks of 64 and leave 40 over, so this input takes the digest
    // through many blocks and the padding.
    EXPECT_EQ(GetMd5Hash(std::string(1000, 'a')), "CABE45DCC9AE5B66BA86600CCA6B8BA8");
    // Only the length is checked: 16 digest bytes give 32 hex digits, however many bytes the text
    // takes in UTF-8.
    EXPECT_EQ(GetMd5Hash("监听站").size(), 32u);
}

class GatesTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    InputField& Field(const char* name) {
        Object& object = world.canvas->AddChild(name);
        object.AddComponent<RectTransform>();
        return object.AddComponent<InputField>();
    }
    // A bare object is enough where a test only reads whether it is active.
    Object& Flag(const char* name) { return world.canvas->AddChild(name); }
    zv::testing_support::WidgetWorld world;
};

TEST_F(GatesTest, ThePanelTakesOnlyTheWordAsTyped) {
    Object& object = world.canvas->AddChild("Panel");
    ToPassWordInput& panel = object.AddComponent<ToPassWordInput>();
    // The panel holds the digest of the word, not the word itself.
    panel.TruePw = GetMd5Hash("Tempest");
    panel.inputField = &Field("Input");
    panel.pwPanel = &Flag("Pw");
    panel.loadingBar = &Flag("Loading");
    int errors = 0;
    panel.errorSound = [&] { ++errors; };
    world.Frame();
    panel.ToPassWordPanel();
    // An empty text, another letter case and a trailing space must all fail, so the input is
    // neither trimmed nor case-folded. Each attempt clears the field and sounds one error, which
    // makes three.
    for (const char* wrong : {"", "tempest", "Tempest "}) {
        panel.inputField->SetText(wrong);
        panel.CheckPassWord();
        EXPECT_EQ(panel.inputField->Text(), "");
    }
    EXPECT_EQ(errors, 3);
    EXPECT_FALSE(panel.LoadingStarted());
    panel.inputField->SetText("typed");
    panel.ClosePassWordPanel();
    EXPECT_EQ(panel.inputField->Text(), "");
    EXPECT_FALSE(panel.pwPanel->ActiveSelf());
    panel.ToPassWordPanel();
    panel.inputField->SetText("Tempest");
    panel.CheckPassWord();
    EXPECT_TRUE(panel.LoadingStarted());
    // The show does not start with the check itself: it is looked for after 100 frames, together
    // with the track it selects.
    world.Frames(100);
    EXPECT_TRUE(panel.ShowStarted());
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/stormyrage"));
}

class BrowserTest : public GatesTest {
protected:
    WebContainerControl& Browser() {
        Object& object = world.canvas->AddChild("Browser");
        WebContainerControl& web = object.AddComponent<WebContainerControl>();
        web.save = &save;
        web.road = &road;
        // The digest is of the lower-case word. Addresses are lower-cased up to the slash before
        // they are compared, so RAINFALL and Rainfall both match it.
        web.settings.browserDigest = GetMd5Hash("rainfall");
        web.WebInputField = &Field("Address");
        web.QEBInputField = &Field("Code");
        web.PageTitleText = &Flag("Title").AddComponent<Label>();
        web.NotFoundPage = &Flag("NotFound");
        web.StormyRagePage = &Flag("Page");
        // The flag is read at the time of the call, so a test can change the ownership after the
        // browser is built.
        web.backgroundOwned = [this] { return owned; };
        web.refreshUserInfo = [this] { ++refreshes; };
        web.openUrl = [this](const std::string& url) { opened.push_back(url); };
        // The token has a space, a slash and a plus, three characters that must not reach the
        // query as they are.
        web.webToken = [] { return std::string("a b/c+d"); };
        world.Frame();
        return web;
    }
    void Search(WebContainerControl& web, const std::string& text) {
        web.WebInputField->SetText(text);
        web.SearchWeb();
    }
    bool owned = false;
    int refreshes = 0;
    std::vector<std::string> opened;
};

TEST_F(BrowserTest, OnlyTheHostPartOfAnAddressIsLowerCased) {
    EXPECT_EQ(WebContainerControl::ToLowerString("ABC/DEF"), "abc/DEF");
    EXPECT_EQ(WebContainerControl::ToLowerString("Hello"), "hello");
    WebContainerControl& web = Browser();
    Search(web, "ABC/DEF");
    EXPECT_EQ(web.CacheURL(), std::optional<std::string>("abc/DEF"));
    EXPECT_TRUE(web.NotFoundPage->ActiveSelf());
    // The title and the mask get 150 frames to settle before they are read.
    world.Frames(150);
    EXPECT_EQ(web.PageTitleText->Text(), "Error");
    EXPECT_EQ(web.MaskInset(), 0.0f);
    Search(web, "abc/DEF");  // the same address again does nothing
    EXPECT_EQ(web.MaskInset(), 0.0f);
    Search(web, "");
    EXPECT_EQ(web.PageTitleText->Text(), "New Tab");
    EXPECT_FALSE(web.NotFoundPage->ActiveSelf());
}

TEST_F(BrowserTest, TheSecretPageNeedsItsTwoTracksAndAnUnownedBackground) {
    WebContainerControl& web = Browser();
    Search(web, "RAINFALL");
    EXPECT_TRUE(web.NotFoundPage->ActiveSelf());  // the tracks are still locked
    TrackUnlockStorage(save).Unlock("s/stardusttales", 1);
    TrackUnlockStorage(save).Unlock("s/intebreeze", 1);
    // The empty search in between is needed: the failed address is still the current one, and
    // searching for it again would do nothing despite the new unlocks.
    Search(web, "");
    Search(web, "Rainfall");
    EXPECT_TRUE(web.StormyRagePage->ActiveSelf());
    world.Frames(150);
    EXPECT_EQ(web.PageTitleText->Text(), "[achv_title__BGEverlastingRain]{0}{1}{2}{3}");
    Object& claim = Flag("Claim");
    // The button is wired just before the claim, which has to disable it.
    web.StormyRageButton = &claim.AddComponent<zv::Button>();
    web.GetStormyRageOnClick();
    EXPECT_TRUE(SpecialStorage(save).IsBgUnlocked());
    EXPECT_FALSE(web.StormyRageButton->Interactable());
    EXPECT_EQ(refreshes, 1);
    owned = true;
    // The address is cleared again, so the next search is decided anew with the background now
    // owned.
    Search(web, "");
    Search(web, "rainfall");
    EXPECT_TRUE(web.NotFoundPage->ActiveSelf());
}

TEST_F(BrowserTest, CodesUnlockTheirTrackAndTheTokenIsEncoded) {
    WebContainerControl& web = Browser();
    web.QEBInputField->SetText("RVN8461-Plume4");
    web.CheckQEB();
    // Mask 7 has the three lowest bits set, 1 + 2 + 4.
    EXPECT_EQ(TrackUnlockStorage(save).GetMask("s/argonovice"), 7);
    web.QEBInputField->SetText("rvn8461-plume7");
    web.CheckQEB();
    EXPECT_EQ(TrackUnlockStorage(save).GetMask("s/fieldtransistoreffect"), 0);
    web.OpenUrl();
    // In the query the space becomes a plus, the slash %2F and the real plus %2B, so the two kinds
    // of plus stay apart.
    EXPECT_EQ(opened, std::vector<std::string>{"https://event.zorvane.example/handoff.html?token=a+b%2Fc%2Bd"});
    web.JumpToChallengeScence();
    EXPECT_EQ(road.notices.size(), 1u);  // the challenge is still locked
}

}  // namespace
}  // namespace zv::story
