/*
 * Tests the settings panel as a whole: which tab it opens with, how tabs share pages, how the
 * remembered tab is repaired, how typed preferences are stored and how the side menu follows the
 * scroll position. The rig creates the panel and calls back to fill in tabs and cells; frames are
 * then run, and the tests look at lit tabs, shown pages and stored values. What must affect the
 * start, such as a remembered tab, has to be stored before the rig is built.
 */
#include "settings_fixture.h"

#include "base/game_exception.h"
#include "ui/settings/settings_cells.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::ui {
namespace {

using testing_support::PanelRig;
using testing_support::SettingsWorld;
using Tab = GenericSettingsPanel::Tab;

// Counts its refreshes; a -1 cell remembers what layout gave it.
struct ProbeCell : GenericSettingsPanel::Cell {
    // The counter belongs to the test and must outlive the cell. Null means that refreshes are not
    // counted.
    explicit ProbeCell(int prototype, int* updates = nullptr) : prototype_(prototype), updates_(updates) {}
    [[nodiscard]] int PrototypeIndex() const override { return prototype_; }
    void Layout(Object* root) override {
        laidOut = true;
        given = root;
    }
    void Update() override {
        if (updates_) ++*updates_;
    }
    int prototype_;
    int* updates_;
    bool laidOut = false;
    // A marker that is never followed as a pointer. It differs from null, so a test can tell a
    // layout call that passed null from no layout call.
    Object* given = reinterpret_cast<Object*>(1);
};

std::function<void(GenericSettingsPanel&)> OneTabPerPage(int tabs) {
    return [tabs](GenericSettingsPanel& panel) {
        for (int i = 0; i < tabs; ++i) {
            auto tab = std::make_unique<Tab>("t" + std::to_string(i));
            tab->Emplace<TitleCell>("title", "");
            // Tab i goes to page i, and tabs beyond the last page share that page: with 5 pages,
            // tab 5 lands on page 4. At least one page is needed, or the index would be -1.
            panel.Add(std::min(i, int(panel.viewPages.size()) - 1), std::move(tab));
        }
    };
}

TEST(SettingsPanel, StartingTabComesFromTheRememberedIndexRepairedWhenUnusable) {
    struct Case {
        std::optional<int> stored;
        int tabs;
        int defaultTab;
        int shownTab;
        std::optional<int> storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, 4, 2, 0, std::nullopt},  // absent reads as 0
        {5, 4, 2, 0, 0},                        // above 3: repaired to 0
        {-1, 4, 2, 0, 0},                       // negative: repaired to 0 too
        {3, 4, 2, 3, 3},
        {3, 2, 1, 1, 3},  // a remembered tab the screen lacks: the panel's default
    };
    for (const Case& c : cases) {
        SettingsWorld world;
        // An empty optional leaves the key absent, which is a case of its own: the panel starts on
        // tab 0 and must not write the key.
        if (c.stored) world.Prefs().SetInt(GenericSettingsPanel::kPrevTabKey, *c.stored);
        PanelRig rig(world.GetWorld(), c.tabs, c.tabs, OneTabPerPage(c.tabs), c.defaultTab);
        world.Frames(2);
        for (int t = 0; t < c.tabs; ++t) {
            EXPECT_EQ(rig.TabLit(t), t == c.shownTab) << "stored " << c.stored.value_or(99) << " tab " << t;
            EXPECT_EQ(rig.PageShown(t), t == c.shownTab) << "stored " << c.stored.value_or(99) << " page " << t;
        }
        if (c.storedAfter) {
            // In the last case 3 is a permitted index but this panel has two tabs. It opens its
            // default and leaves the 3 stored, so a panel with four tabs can still open it.
            EXPECT_EQ(world.Prefs().GetInt(GenericSettingsPanel::kPrevTabKey, 99), *c.storedAfter);
        } else {
            EXPECT_FALSE(world.Prefs().HasKey(GenericSettingsPanel::kPrevTabKey));
        }
    }
}

TEST(SettingsPanel, TwoTabsOnOnePageShareItsListAndAreRefreshedTogether) {
    SettingsWorld world;
    int firstUpdates = 0, secondUpdates = 0;
    PanelRig rig(world.GetWorld(), 2, 1, [&](GenericSettingsPanel& panel) {
        auto first = std::make_unique<Tab>("a");
        first->Emplace<TitleCell>("first_a", "");
        // Prototype 2 gives the probe a real object, so two tabs of two cells make the four
        // children counted below.
        first->Emplace<ProbeCell>(2, &firstUpdates);
        auto second = std::make_unique<Tab>("b");
        second->Emplace<TitleCell>("second_a", "");
        second->Emplace<ProbeCell>(2, &secondUpdates);
        panel.Add(0, std::move(first)).Add(0, std::move(second));
    }, 0);
    world.Frames(2);
    Object& content = rig.Content(0);
    ASSERT_EQ(content.ChildCount(), 4u);
    EXPECT_EQ(testing_support::TextOf(*content.Child(0), "Label"), "[FIRST_A]");
    // Rows follow the order in which the tabs were added: children 0 and 1 come from the first
    // tab, 2 and 3 from the second. Titles are looked up and then put in capitals.
    EXPECT_EQ(testing_support::TextOf(*content.Child(2), "Label"), "[SECOND_A]");

    rig.ClickTab(1);
    world.Frames(1);
    EXPECT_TRUE(rig.PageShown(0));
    EXPECT_FALSE(rig.TabLit(0));
    EXPECT_TRUE(rig.TabLit(1));
    EXPECT_EQ(world.Prefs().GetInt(GenericSettingsPanel::kPrevTabKey, -1), 1);
    const int before = secondUpdates;
    world.Frames(3);
    // Tab b alone is lit, yet both counters stay level, because cells are refreshed by page and
    // the two tabs share one.
    EXPECT_EQ(firstUpdates - secondUpdates, 0);
    EXPECT_GE(secondUpdates - before, 3);
}

TEST(SettingsPanel, ASixthTabHidesEveryPageAndIsRepairedAtTheNextStart) {
    SettingsWorld world;
    {
        // Tab 5 has its cells on page 4, but selecting it asks for page 5, which does not exist,
        // so no page is left on. Its index is remembered all the same.
        PanelRig rig(world.GetWorld(), 6, 5, OneTabPerPage(6), 0);
        world.Frames(2);
        rig.ClickTab(5);
        world.Frames(1);
        EXPECT_TRUE(rig.TabLit(5));
        for (int p = 0; p < 5; ++p) EXPECT_FALSE(rig.PageShown(p));
        EXPECT_EQ(world.Prefs().GetInt(GenericSettingsPanel::kPrevTabKey, -1), 5);
        // The first panel is destroyed and a frame is run before the second is built in the same
        // world. The preferences stay, which imitates leaving the screen and opening it again.
        world.GetWorld().Destroy(*rig.root);
        world.Frames(1);
    }
    PanelRig again(world.GetWorld(), 6, 5, OneTabPerPage(6), 0);
    world.Frames(2);
    // The remembered 5 is above the highest permitted index, 3, so the new panel starts on tab 0
    // and stores that.
    EXPECT_TRUE(again.PageShown(0));
    EXPECT_EQ(world.Prefs().GetInt(GenericSettingsPanel::kPrevTabKey, -1), 0);
}

TEST(SettingsPanel, ACellWithoutPrototypeGetsNoObject) {
    SettingsWorld world;
    ProbeCell* probe = nullptr;
    PanelRig rig(world.GetWorld(), 1, 1, [&](GenericSettingsPanel& panel) {
        auto tab = std::make_unique<Tab>("a");
        // Moving the tab's unique_ptr into the panel does not move the cell, so this pointer stays
        // usable after Add.
        probe = &tab->Emplace<ProbeCell>(-1);
        panel.Add(0, std::move(tab));
    }, 0);
    world.Frames(1);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->laidOut);
    // Null replaces the marker from the constructor, so layout did run and was given no object.
    // The page's content stays empty too.
    EXPECT_EQ(probe->given, nullptr);
    EXPECT_EQ(rig.Content(0).ChildCount(), 0u);
}

TEST(SettingsPanel, TypedPreferencesRefuseOtherTypesAndSaveAtOnce) {
    SettingsWorld world;
    // The process id keeps test runs at the same time from sharing a file, and the removal clears
    // a leftover with the same name.
    const auto file = std::filesystem::temp_directory_path() / ("zv-settings-prefs-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    // Replaces the world's service with a store backed by the file. The fixture's own accessor
    // still returns the earlier store, so the checks go through the panel's functions.
    world.GetWorld().SetService(std::make_shared<Preferences>(file));
    try {
        (void)GenericSettingsPanel::GetPref<bool>("k", false);
        // Reached when the call returns normally, so a missing exception fails the test.
        ADD_FAILURE() << "GetPref<bool> returned";
    } catch (const GameSystemException& error) {
        EXPECT_EQ(std::string(error.what()), "GetPref with wrong type: bool");
    }
    EXPECT_THROW(GenericSettingsPanel::SetPref<double>("k", 1.0), GameSystemException);
    // The refused write must not leave a key behind.
    EXPECT_FALSE(SettingsPreferences().HasKey("k"));
    GenericSettingsPanel::SetPref<std::string>("name", "hello");
    GenericSettingsPanel::SetPref<int>("count", 3);
    // The store is still alive while the file is read, so the values must have been written when
    // they were set and not at shutdown.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("hello"), std::string::npos);
    EXPECT_NE(text.str().find("count"), std::string::npos);
    EXPECT_EQ(GenericSettingsPanel::GetPref<int>("count", 0), 3);
    std::filesystem::remove(file);
}

TEST(SettingsSubMenu, TheEntryWhosePlaceReachedTheTopIsLitAndOnlyItsSubEntries) {
    SettingsWorld world;
    Object& root = world.GetWorld().CreateObject("Menu");
    kit::Node canvas = kit::MakeCanvas(root);
    kit::Node viewport = canvas.Add("Viewport", kit::Box{.size = {800, 400}});
    auto& scroll = viewport.Get().AddComponent<ScrollView>();
    scroll.viewport = &viewport.Rect();
    kit::Node content = viewport.Add("Content", kit::Box{.anchor = kit::Anchor::Top, .size = {800, 2000}});
    content.Rect().pivot = {0.5f, 1.0f};
    scroll.content = &content.Rect();
    auto place = [&](const char* name, float depth) {
        kit::Node at = content.Add(name, kit::Box{.anchor = kit::Anchor::Top, .offset = {0, -depth}, .size = {800, 100}});
        // With the pivot at the top, the offset places the upper edge, so depth is the distance
        // from the top of the content to the top of the entry.
        at.Rect().pivot = {0.5f, 1.0f};
        return Ref<RectTransform>(&at.Rect());
    };
    auto entry = [&](const char* name) {
        kit::ButtonNode button = canvas.Add(name, kit::Button{.raw = name});
        return Ref<TabActiveFlag>(&button.Get().AddComponent<TabActiveFlag>());
    };
    auto& menu = root.AddComponent<UnboundedMenu>();
    menu.scrollRect = &scroll;
    // An entry holds its light, its place in the content and its sub-entries. The depths grow in
    // reading order: 20, 40, 600, 700.
    menu.items = {{entry("one"), place("p1", 20), {{entry("one_a"), place("p1a", 40), {}}}},
                  {entry("two"), place("p2", 600), {{entry("two_a"), place("p2a", 700), {}}}}};
    world.Frames(1);
    EXPECT_TRUE(menu.items[0].animator->TabActive());  // at the top the first entry is lit, though below the top
    EXPECT_FALSE(menu.items[1].animator->TabActive());
    EXPECT_FALSE(menu.items[1].subs[0].animator->TabActive());

    // The content is 2000 high in a viewport of 400, so it can scroll up to 1600 and the place at
    // 700 can reach the top.
    menu.ScrollTo(menu.items[1].subs[0]);
    world.Frames(1);
    EXPECT_FALSE(menu.items[0].animator->TabActive());
    EXPECT_FALSE(menu.items[0].subs[0].animator->TabActive());
    // Places at 20 and 600 have both passed the top, and the later one wins. Its sub-entry at 700
    // is lit with it, while the first entry and its sub-entry go dark.
    EXPECT_TRUE(menu.items[1].animator->TabActive());
    EXPECT_TRUE(menu.items[1].subs[0].animator->TabActive());
    // The last item is looked for inside the sub-entries as well, so it is the sub-entry of the
    // second entry and not that entry itself.
    EXPECT_EQ(&UnboundedMenu::LastItem(menu.items), &menu.items[1].subs[0]);
}

}  // namespace
}  // namespace zv::ui

namespace zv::ui {
namespace {

TEST(SettingsSubMenu, TheLastEntryCanReachTheTopOfAShortPage) {
    testing_support::SettingsWorld world;
    Object& root = world.GetWorld().CreateObject("Menu");
    kit::Node canvas = kit::MakeCanvas(root);
    kit::Node viewport = canvas.Add("Viewport", kit::Box{.size = {800, 600}});
    auto& scroll = viewport.Get().AddComponent<ScrollView>();
    scroll.viewport = &viewport.Rect();
    Object& content = viewport.Get().AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1.0f};
    content.AddComponent<VerticalLayoutGroup>();
    // The rows alone set the content's height at first, so the test can see whether the menu makes
    // enough room below them.
    content.AddComponent<ContentSizeFitter>();
    scroll.content = &rect;
    std::vector<Ref<RectTransform>> places;
    for (int i = 0; i < 3; ++i) {
        Object& cell = BuildSettingsCell(content, 6, CellLook{});
        cell.SetActive(true);
        places.emplace_back(cell.GetComponent<RectTransform>());
    }
    auto& menu = root.AddComponent<UnboundedMenu>();
    menu.scrollRect = &scroll;
    kit::ButtonNode button = canvas.Add("Last", kit::Button{.raw = "last"});
    // The one menu entry points at the last of the three rows, the hardest to bring to the top.
    menu.items = {{Ref<TabActiveFlag>(&button.Get().AddComponent<TabActiveFlag>()), places[2], {}}};
    world.Frames(4);
    // Y points up, so a row below the top has a negative position and the sign is turned to get
    // its depth.
    const float depth = -places[2]->anchoredPosition.y;
    // To scroll by depth, the content must reach one full viewport of 600 below that point. With
    // less, scrolling would stop before the row is at the top. One unit is allowed for rounding.
    EXPECT_GE(rect.LocalRect().height, depth + 600.0f - 1.0f);
    button.Widget().Press();
    world.Frames(1);
    // The scroll position equals the row's depth, so its upper edge meets the top of the viewport.
    EXPECT_NEAR(rect.anchoredPosition.y, depth, 1.0f);
}

}  // namespace
}  // namespace zv::ui
