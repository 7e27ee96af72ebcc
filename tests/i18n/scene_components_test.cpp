// The translation's scene components on real objects: a text group over the labels below it, and the objects of
// one language, both following the switcher.
#include <gtest/gtest.h>

#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "i18n/language_switcher.h"
#include "i18n/scene_translation.h"
#include "i18n/translation_engine.h"
#include "i18n_fixture.h"

namespace zv::i18n {
namespace {

// Joins a host without graphics, run by a manual clock, to an engine and switcher that the
// components find without being handed them. host_ is declared last so that the world and its
// components are destroyed while the engine and the switcher still exist.
class SceneComponentsTest : public ::testing::Test {
protected:
    SceneComponentsTest() {
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host_ = Host::Create(options, error);
        // Throwing here makes the test fail with the host's own message before its body can use a
        // null host.
        if (!host_) throw std::runtime_error(error);
        // Gives each test the same starting language, Simplified Chinese.
        switcher_.SetLanguage(ELanguage::ChineseSimplified);
    }
    World& GetWorld() { return host_->GetWorld(); }
    // Each label gets a child object of its own, so a test can place it under an active or an
    // inactive parent.
    Label& AddLabel(Object& parent, const char* name, std::string text) {
        Object& object = parent.AddChild(name);
        Label& label = object.AddComponent<Label>();
        label.SetText(std::move(text));
        return label;
    }

    struct Table : testing::Sources {
        Table() { resources.Put("translation.csv", testing::kFourLanguageTable); }
    };
    Table sources_;
    TranslationEngine engine_{sources_.Context(), EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}}};
    testing::RememberingPreferences preferences_;
    I18nLanguageSwitcher switcher_{engine_, preferences_};
    std::unique_ptr<Host> host_;
};

TEST_F(SceneComponentsTest, ATextGroupRebuildsItsLabelsFromTheirWordingAndGivesItBack) {
    Object& group = GetWorld().CreateObject("Group");
    Label& level = AddLabel(group, "Level", "Lv. {lv_suggestion_short}");
    Label& plain = AddLabel(group, "Plain", "no keys");
    Object& hidden = group.AddChild("Hidden");
    hidden.SetActive(false);
    Label& inside = AddLabel(hidden, "Inside", "{guide_menu_10}");
    // The group is added last because it gathers the active labels below it when it is enabled,
    // which happens here at once.
    group.AddComponent<TextGroup>();
    EXPECT_EQ(level.Text(), "Lv. 等级");
    EXPECT_EQ(plain.Text(), "no keys");
    EXPECT_EQ(inside.Text(), "{guide_menu_10}");  // inactive when the group was enabled
    switcher_.SetLanguage(ELanguage::English);
    EXPECT_EQ(level.Text(), "Lv. Level");
    group.SetActive(false);
    EXPECT_EQ(level.Text(), "Lv. {lv_suggestion_short}");
    switcher_.SetLanguage(ELanguage::Japanese);
    EXPECT_EQ(level.Text(), "Lv. {lv_suggestion_short}");  // no longer follows
    // Activating the hidden object while the group is off lets the group's next enabling gather
    // its label too. Both labels then appear in Japanese, the language chosen meanwhile.
    hidden.SetActive(true);
    group.SetActive(true);
    EXPECT_EQ(level.Text(), "Lv. レベル");
    EXPECT_EQ(inside.Text(), "メニュー");
}

TEST_F(SceneComponentsTest, LanguageObjectsShowOnlyTheCurrentLanguage) {
    Object& holder = GetWorld().CreateObject("Names");
    Object& zh = holder.AddChild("zh");
    Object& en = holder.AddChild("en");
    auto& objects = holder.AddComponent<LanguageObjects>();
    objects.items = {{"zh", &zh}, {"en", &en}};
    // The component was enabled with an empty list when it was added. Switching the holder off and
    // on enables it again, now with its items.
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_TRUE(zh.ActiveSelf());
    EXPECT_FALSE(en.ActiveSelf());
    switcher_.SetLanguage(ELanguage::English);
    EXPECT_FALSE(zh.ActiveSelf());
    EXPECT_TRUE(en.ActiveSelf());
    Object& late = holder.AddChild("en too");
    late.SetActive(false);
    // An entry added later is matched against the current language at once: late was off and is
    // shown because English is current. Two entries may share a language.
    objects.AddTranslatable({"en", &late});
    EXPECT_TRUE(late.ActiveSelf());
    // The list still has the entry for this object, so the next change of language has to get past
    // it and still set the others.
    GetWorld().Destroy(en);
    switcher_.SetLanguage(ELanguage::ChineseSimplified);  // a destroyed entry is passed over
    EXPECT_TRUE(zh.ActiveSelf());
    EXPECT_FALSE(late.ActiveSelf());
}

}  // namespace
}  // namespace zv::i18n
