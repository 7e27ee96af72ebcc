// The side menu of a long scrolling page: pressing an entry scrolls the page so that the entry's place is at the
// top, and the entry whose place has scrolled past the top is highlighted; entries may hold sub-entries.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>
#include <vector>

namespace zv {
class RectTransform;
class ScrollView;
class Label;
}  // namespace zv

namespace zv::kit {
class PanelShape;
}

namespace zv::ui {

// The "TabActive" state of a tab button, a choice or a menu entry: lit in the selection purple, or plain.
class TabActiveFlag : public ComponentOf<TabActiveFlag> {
public:
    Ref<kit::PanelShape> shape;
    Ref<Label> label;
    bool plainWhenOff = true;  // off: the plain panel; else only the text dims

    void SetTabActive(bool active);
    [[nodiscard]] bool TabActive() const { return active_; }

protected:
    void OnEnabled() override { Apply(); }

private:
    void Apply();
    bool active_ = false;
};

class UnboundedMenu : public Component {
public:
    // An entry; an entry with `subs` is one with sub-entries, which may have their own.
    struct MenuItem {
        Ref<TabActiveFlag> animator;   // its object also holds the entry's button
        Ref<RectTransform> boundTransform;  // the place on the page the entry stands for
        std::vector<MenuItem> subs;
    };

    std::vector<MenuItem> items;
    Ref<ScrollView> scrollRect;

    // The entry's button scrolls to the entry's place; then the same for every sub-entry.
    void Register(MenuItem& item);
    // Adds `action` to the entry's button and those of all its sub-entries.
    static void PropagateButtonAction(MenuItem& item, const std::function<void()>& action);
    void UpdateActive(std::vector<MenuItem>& entries, bool currentActive);
    // The deepest last entry.
    [[nodiscard]] static MenuItem& LastItem(std::vector<MenuItem>& entries);
    void ScrollTo(const MenuItem& item);

    [[nodiscard]] const char* TypeName() const override { return "UnboundedMenu"; }

protected:
    // Entries are bound as soon as the menu exists, so that the first press on an entry of a page still hidden
    // (which shows the page) already scrolls it.
    void OnCreated() override { RegisterAll(); }
    void Start() override;
    void Update() override;
    // The page went: its sub-entries go dark (the top-level entries are the panel's tabs, which it lights).
    void OnDisabled() override;

private:
    Routine StartUp();
    void RegisterAll();
    bool registered_ = false;
    bool started_ = false;               // the page has been lengthened
    const MenuItem* pressed_ = nullptr;  // an entry pressed before that, scrolled to again once it is
};

}  // namespace zv::ui
