// The tabbed settings framework: a screen describes its settings in code as tabs of cells, each tab on one of the
// panel's scrolling view pages; the panel builds the cells' objects once, switches tabs, remembers the last tab in
// the device preferences and refreshes every cell of the shown page in every frame. Cells keep no copy of their
// value: they poll the preference store, which is the only state.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zv {
class Object;
class Label;
class RectTransform;
class ScrollView;
class Preferences;
}  // namespace zv

namespace zv::ui {

class UnboundedMenu;
class TabActiveFlag;

// One scrolling page of a panel. `instantiate` makes a new cell object of a template kind (0 to 6) as the last
// child of `content`; the kinds are those the cells name by their prototype index.
struct SettingsPage {
    Ref<Object> object;
    Ref<ScrollView> scroll;
    Ref<RectTransform> content;
    std::function<Object&(Object& content, int prototypeIndex)> instantiate;
};

class GenericSettingsPanel : public Component {
public:
    static constexpr const char* kPrevTabKey = "global_settings_prev_tab_index";
    static constexpr int kLastRememberedTab = 3;

    class Cell {
    public:
        virtual ~Cell() = default;
        // Which template the cell is made from, or -1 when it fills an object that exists already.
        [[nodiscard]] virtual int PrototypeIndex() const = 0;
        // Once, with the cell's fresh object (none for -1).
        virtual void Layout(Object* root) { (void)root; }
        // Every frame while the cell's page is shown.
        virtual void Update() {}
    };

    class CellWithLabelTooltip : public Cell {
    public:
        CellWithLabelTooltip(std::string labelKey, std::string tooltipKey)
            : label(std::move(labelKey)), tooltip(std::move(tooltipKey)) {}
        // "Label" and "Tooltip" show the two texts (as text keys: they follow the language).
        void Layout(Object* root) override;

        std::string label;
        std::string tooltip;
    };

    class Tab {
    public:
        explicit Tab(std::string title) : _title(std::move(title)) {}
        virtual ~Tab() = default;

        Tab& Add(std::unique_ptr<Cell> cell) {
            cells.push_back(std::move(cell));
            return *this;
        }
        template <class C, class... Args>
            requires std::is_base_of_v<Cell, C>
        C& Emplace(Args&&... args) {
            auto made = std::make_unique<C>(std::forward<Args>(args)...);
            C& result = *made;
            cells.push_back(std::move(made));
            return result;
        }
        void SetActive(bool active);
        void Update();
        virtual void Layout(GenericSettingsPanel& panel, Object& tabObject, Object& viewObject, int tabIndex,
                            int viewPageIndex);

        [[nodiscard]] auto begin() const { return cells.begin(); }
        [[nodiscard]] auto end() const { return cells.end(); }

        Ref<Object> tab;
        Ref<Object> view;
        std::string _title;
        std::vector<std::unique_ptr<Cell>> cells;
        int pageIndex = -1;
    };

    int nextTabIndex = 0;
    std::vector<Ref<UnboundedMenu>> unboundedMenus;  // one per view page; may stay empty
    bool useSlots = false;
    Ref<Object> slotContainer;
    std::vector<std::unique_ptr<Tab>> tabs;
    Ref<Object> tabParent;  // holds the tab buttons as children, in tab order
    std::vector<SettingsPage> viewPages;
    int defaultTab = 2;

    GenericSettingsPanel& Add(int viewPageIndex, std::unique_ptr<Tab> tab);
    void SetAllTabsInactive();
    void SetAllPagesInactive();
    // What a tab's button does: remember the tab, highlight it, show its page.
    void ClickTab(int tabIndex, int viewPageIndex);
    // Shows a tab and its page unless that page is already shown (the side menus of other pages call it).
    void ShowTab(int tabIndex);
    [[nodiscard]] bool IsPageShown(int viewPageIndex) const;

    // Typed access to the device preferences of the running world (int, float, string); SetPref saves at once.
    template <class T>
    [[nodiscard]] static T GetPref(const std::string& key, const T& defaultValue);
    template <class T>
    static void SetPref(const std::string& key, const T& value);

    [[nodiscard]] const char* TypeName() const override { return "GenericSettingsPanel"; }

protected:
    void Start() override;
    void Update() override;

private:
    void SelectStartingTab();
};

// The store behind GetPref and SetPref: the running world's preferences.
[[nodiscard]] Preferences& SettingsPreferences();
void SaveSettingsPreferences();
[[nodiscard]] std::string TypeFullName(const std::type_info& type);
[[noreturn]] void ThrowWrongType(const char* operation, const std::type_info& type);
[[nodiscard]] int PrefGetInt(const Preferences& store, const std::string& key, int fallback);
[[nodiscard]] float PrefGetFloat(const Preferences& store, const std::string& key, float fallback);
[[nodiscard]] std::string PrefGetString(const Preferences& store, const std::string& key, const std::string& fallback);
void PrefSetInt(Preferences& store, const std::string& key, int value);
void PrefSetFloat(Preferences& store, const std::string& key, float value);
void PrefSetString(Preferences& store, const std::string& key, const std::string& value);

template <class T>
T GenericSettingsPanel::GetPref(const std::string& key, const T& defaultValue) {
    Preferences& store = SettingsPreferences();
    if constexpr (std::is_same_v<T, int>) {
        return PrefGetInt(store, key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
        return PrefGetFloat(store, key, defaultValue);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return PrefGetString(store, key, defaultValue);
    } else {
        ThrowWrongType("GetPref", typeid(T));
    }
}

template <class T>
void GenericSettingsPanel::SetPref(const std::string& key, const T& value) {
    Preferences& store = SettingsPreferences();
    if constexpr (std::is_same_v<T, int>) {
        PrefSetInt(store, key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        PrefSetFloat(store, key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        PrefSetString(store, key, value);
    } else {
        ThrowWrongType("SetPref", typeid(T));
    }
    SaveSettingsPreferences();
}

}  // namespace zv::ui
