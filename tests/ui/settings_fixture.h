// A headless world with a settings panel built from code: tab buttons, scrolling view pages and the cell
// templates of the settings screen, so that cells are laid out and refreshed as on the screen.
#pragma once

#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/common/ui_text.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/settings_cell_templates.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zv::ui::testing_support {

// A fixed step makes a number of frames stand for the same time in each run: 30 frames are half a
// second.
inline constexpr double kFrame = 1.0 / 60.0;

// Owns the host and the preferences that a test runs on. Rigs and cells keep references into its
// world, so it has to outlive them.
struct SettingsWorld {
    explicit SettingsWorld(int width = 640, int height = 360) {
        // The brackets let a test tell a looked-up text from a raw one and see which key was asked
        // for.
        SetTextLookup([](std::string_view key) { return "[" + std::string(key) + "]"; });
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.width = width;
        options.height = height;
        std::string error;
        host = Host::Create(options, error);
        // A constructor has no return value to report with, so the host's message travels in the
        // exception.
        if (!host) throw std::runtime_error(error);
        preferences = std::make_shared<Preferences>();
        // Cells find the preferences through the world's service. The shared pointer is kept as
        // well, so that a test reads and writes the same store.
        GetWorld().SetService(preferences);
    }
    ~SettingsWorld() {
        // The host and its widgets go first, while the lookup is still installed.
        host.reset();
        SetTextLookup(nullptr);
    }

    World& GetWorld() { return host->GetWorld(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) host->Frame(kFrame);
    }
    // Returns the store made in the constructor, even after a test has registered another one as
    // the world's service.
    Preferences& Prefs() { return *preferences; }

    std::unique_ptr<Host> host;
    std::shared_ptr<Preferences> preferences;
};

// A panel with `tabCount` tab buttons and `pageCount` pages. Build the tabs in `describe`, which runs in the
// creation step as the screens do.
struct PanelRig {
    // The world owns the panel and the root. Both pointers are stale once the root has been
    // destroyed.
    GenericSettingsPanel* panel = nullptr;
    Object* root = nullptr;

    PanelRig(World& world, int tabCount, int pageCount, const std::function<void(GenericSettingsPanel&)>& describe,
             int defaultTab = 2) {
        root = &world.CreateObject("Rig");
        {
            // The batch holds back the creation step until this scope closes. Without it the panel
            // and the hook could be created before tabs and pages exist.
            World::Batch batch(world);
            kit::Node canvas = kit::MakeCanvas(*root);
            panel = &root->AddComponent<GenericSettingsPanel>();
            panel->defaultTab = defaultTab;
            kit::Node tabs = canvas.Add("Tabs", kit::Box{.anchor = kit::Anchor::Left, .size = {400, 800}});
            panel->tabParent = &tabs.Get();
            for (int i = 0; i < tabCount; ++i) {
                kit::ButtonNode tab = tabs.Add("Tab" + std::to_string(i), kit::Button{.raw = "tab"});
                auto& flag = tab.Get().AddComponent<TabActiveFlag>();
                flag.shape = tab.Shape();
                // Tabs and pages start switched off, so whatever a test finds shown was switched
                // on by the panel.
                tab.Get().SetActive(false);
            }
            for (int i = 0; i < pageCount; ++i) {
                kit::Node page = canvas.Add("Page" + std::to_string(i), kit::Box{.size = {1800, 1000}});
                auto& scroll = page.Get().AddComponent<ScrollView>();
                scroll.horizontal = false;
                scroll.viewport = &page.Rect();
                Object& content = page.Get().AddChild("Content");
                auto& rect = content.AddComponent<RectTransform>();
                // The content spans the page's width and hangs from its top edge. With the pivot
                // at the top it grows downwards, and a positive y position means that it is
                // scrolled by that much.
                rect.SetAnchors({0, 1}, {1, 1});
                rect.pivot = {0.5f, 1.0f};
                content.AddComponent<VerticalLayoutGroup>();
                // The height follows from the rows that the panel adds later, since no size is set
                // here.
                content.AddComponent<ContentSizeFitter>();
                scroll.content = &rect;
                // The panel calls this with a content object and a prototype index to get a cell
                // object, so tests use the same builder for their rows.
                panel->viewPages.push_back({&page.Get(), &scroll, &rect, [](Object& into, int prototype) -> Object& {
                                                return BuildSettingsCell(into, prototype, CellLook{});
                                            }});
                page.Get().SetActive(false);
            }
            auto& hook = root->AddComponent<CreationHook>();
            hook.run = describe;
            hook.panel = panel;
        }
    }

    // The index must be below the page count; it is used without a check, as in the accessors that
    // follow.
    [[nodiscard]] bool PageShown(int page) const { return panel->viewPages[size_t(page)].object->ActiveSelf(); }
    [[nodiscard]] bool TabLit(int tab) const {
        return panel->tabParent->Child(size_t(tab))->GetComponent<TabActiveFlag>()->TabActive();
    }
    // Goes through the button, so it also covers the panel's binding of the tab and not just the
    // selection itself.
    void ClickTab(int tab) { panel->tabParent->Child(size_t(tab))->GetComponent<Button>()->Press(); }
    [[nodiscard]] Object& Content(int page) const { return panel->viewPages[size_t(page)].content->GetObject(); }

    // Runs `run` in its creation step, after the whole rig is built and bound.
    struct CreationHook : Component {
        std::function<void(GenericSettingsPanel&)> run;
        GenericSettingsPanel* panel = nullptr;
        void OnCreated() override {
            // An empty function is allowed and leaves the panel without tabs.
            if (run) run(*panel);
        }
    };
};

// The label text of the named child of a cell object.
inline std::string TextOf(Object& cell, const char* child) {
    Object* found = cell.FindChild(child);
    // The two marker texts make a failed comparison say whether the child or its label was
    // missing.
    if (!found) return "<none>";
    Label* label = found->GetComponentInChildren<Label>(true);
    return label ? label->Text() : "<no label>";
}

}  // namespace zv::ui::testing_support
