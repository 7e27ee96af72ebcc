/*
 * Turns tabs of cells into objects on the view pages and switches between them. Add pairs a tab
 * with the next button under `tabParent` and a page, and leaves both active; Start then hides all
 * pages and shows one. The button order, `tabs` and `nextTabIndex` therefore have to stay in step.
 * Clicks and ShowTab change which page object is active, and Update chooses the tabs to refresh
 * from that alone.
 */
#include "ui/settings/generic_settings_panel.h"

#include "base/game_exception.h"
#include "base/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/text_key.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zv::ui {

Preferences& SettingsPreferences() { return World::Current().Service<Preferences>(); }

void SaveSettingsPreferences() {
    // A failed save is only logged, so a caller of SetPref does not learn of it.
    if (auto error = SettingsPreferences().Save()) log::Warning("preferences not saved: {}", *error);
}

std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter. On a non-zero status the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ThrowWrongType(const char* operation, const std::type_info& type) {
    throw GameSystemException(std::string(operation) + " with wrong type: " + TypeFullName(type));
}

// The header only forward-declares Preferences, so its GetPref and SetPref templates reach the
// store's members through these plain functions.
int PrefGetInt(const Preferences& store, const std::string& key, int fallback) { return store.GetInt(key, fallback); }
float PrefGetFloat(const Preferences& store, const std::string& key, float fallback) {
    return store.GetFloat(key, fallback);
}
std::string PrefGetString(const Preferences& store, const std::string& key, const std::string& fallback) {
    return store.GetString(key, fallback);
}
void PrefSetInt(Preferences& store, const std::string& key, int value) { store.SetInt(key, value); }
void PrefSetFloat(Preferences& store, const std::string& key, float value) { store.SetFloat(key, value); }
void PrefSetString(Preferences& store, const std::string& key, const std::string& value) {
    store.SetString(key, value);
}

namespace {

// A TextKey receives the key, while a bare Label shows the key itself as its text. A missing root,
// child or component is passed over silently, so cells with index -1, which get no root, come
// through.
void ShowKey(Object* root, const char* child, const std::string& key) {
    if (!root) return;
    Object* object = root->FindChild(child);
    if (!object) return;
    if (auto* text = object->GetComponent<kit::TextKey>()) {
        text->SetKey(key);
    } else if (auto* label = object->GetComponent<Label>()) {
        label->SetText(key);
    }
}

}  // namespace

void GenericSettingsPanel::CellWithLabelTooltip::Layout(Object* root) {
    ShowKey(root, "Label", label);
    ShowKey(root, "Tooltip", tooltip);
}

// Changes the tab button's highlight only; callers switch the page object themselves. Before
// Layout has set `tab` it does nothing.
void GenericSettingsPanel::Tab::SetActive(bool active) {
    if (!tab) return;
    if (auto* flag = tab->GetComponent<TabActiveFlag>()) flag->SetTabActive(active);
}

void GenericSettingsPanel::Tab::Update() {
    for (auto& cell : cells) cell->Update();
}

void GenericSettingsPanel::Tab::Layout(GenericSettingsPanel& panel, Object& tabObject, Object& viewObject, int tabIndex,
                                       int viewPageIndex) {
    log::Info("Layout tabIndex: {} viewPageIndex: {}", tabIndex, viewPageIndex);
    tab = &tabObject;
    view = &viewObject;
    pageIndex = viewPageIndex;
    SettingsPage& page = panel.viewPages[size_t(viewPageIndex)];
    Object& content = page.content->GetObject();
    if (auto* text = tabObject.GetComponentInChildren<kit::TextKey>(true)) {
        text->SetKey(_title);
    } else if (auto* label = tabObject.GetComponentInChildren<Label>(true)) {
        label->SetText(_title);
    }
    if (auto* button = tabObject.GetComponentInChildren<Button>(true)) {
        GenericSettingsPanel* owner = &panel;
        // The indices are captured by value, so reordering `tabs` later would make the buttons
        // open the wrong ones.
        button->onClick.Connect(panel.Watch(), [owner, tabIndex, viewPageIndex] {
            owner->ClickTab(tabIndex, viewPageIndex);
        });
    }
    bool first = true;
    for (auto& cell : cells) {
        if (cell->PrototypeIndex() == -1) {
            cell->Layout(nullptr);
        } else {
            Object& made = page.instantiate(content, cell->PrototypeIndex());
            cell->Layout(&made);
            made.SetActive(true);
        }
        // The tab's first cell gives the page's side menu its target: the item whose animator is
        // this tab's flag is bound to the last child of `content`. This relies on `instantiate`
        // appending, and has to happen before the second cell adds another child.
        if (!panel.unboundedMenus.empty() && first && size_t(viewPageIndex) < panel.unboundedMenus.size()) {
            if (UnboundedMenu* menu = panel.unboundedMenus[size_t(viewPageIndex)].TryGet()) {
                TabActiveFlag* flag = tabObject.GetComponent<TabActiveFlag>();
                for (auto& item : menu->items) {
                    if (flag && item.animator.TryGet() == flag && content.ChildCount() > 0) {
                        item.boundTransform = content.Child(content.ChildCount() - 1)->GetComponent<RectTransform>();
                        break;
                    }
                }
            }
        }
        first = false;
        log::Info("Cell PrototypeIndex: {}", cell->PrototypeIndex());
    }
}

GenericSettingsPanel& GenericSettingsPanel::Add(int viewPageIndex, std::unique_ptr<Tab> tab) {
    log::Info("Adding Tab at viewPageIndex: {}, tabCellCount: {}, tabChild: {}", viewPageIndex, tab->cells.size(),
              tabs.size());
    if (!tabParent || viewPageIndex < 0 || size_t(viewPageIndex) >= viewPages.size()) {
        log::Error("settings panel: no tab button or view page {} for a new tab", viewPageIndex);
        return *this;
    }
    // tabs.size() is still the new tab's own index here: with two tabs present, the third takes
    // child 2. The early returns drop the tab and leave `nextTabIndex` alone, so the numbering
    // gets no gaps.
    Object* tabObject = tabParent->Child(tabs.size());
    Object* viewObject = viewPages[size_t(viewPageIndex)].object.TryGet();
    if (!tabObject || !viewObject) {
        log::Error("settings panel: tab button {} or view page {} is missing", tabs.size(), viewPageIndex);
        return *this;
    }
    Tab& added = *tab;
    tabs.push_back(std::move(tab));
    added.Layout(*this, *tabObject, *viewObject, nextTabIndex, viewPageIndex);
    ++nextTabIndex;
    viewObject->SetActive(true);
    tabObject->SetActive(true);
    return *this;
}

void GenericSettingsPanel::SetAllTabsInactive() {
    for (auto& tab : tabs) tab->SetActive(false);
}

void GenericSettingsPanel::SetAllPagesInactive() {
    for (SettingsPage& page : viewPages) {
        if (page.object) page.object->SetActive(false);
    }
}

bool GenericSettingsPanel::IsPageShown(int viewPageIndex) const {
    if (viewPageIndex < 0 || size_t(viewPageIndex) >= viewPages.size()) return false;
    const Object* object = viewPages[size_t(viewPageIndex)].object.TryGet();
    return object && object->ActiveSelf();
}

void GenericSettingsPanel::ClickTab(int tabIndex, int viewPageIndex) {
    log::Info("Click tabIndex: {} viewPageIndex: {}", tabIndex, viewPageIndex);
    SettingsPreferences().SetInt(kPrevTabKey, tabIndex);
    // All tabs and pages go off before one goes on: tabs may share a page, and a later hide would
    // undo the show. A negative index becomes a huge size_t and fails the bound below.
    SetAllTabsInactive();
    if (size_t(tabIndex) < tabs.size()) tabs[size_t(tabIndex)]->SetActive(true);
    SetAllPagesInactive();
    if (tabIndex >= 0 && tabIndex <= 4 && size_t(tabIndex) < tabs.size()) {
        if (Object* view = tabs[size_t(tabIndex)]->view.TryGet()) view->SetActive(true);
    }
}

void GenericSettingsPanel::ShowTab(int tabIndex) {
    if (tabIndex < 0 || size_t(tabIndex) >= tabs.size()) return;
    Tab& tab = *tabs[size_t(tabIndex)];
    // The test is on the page, not the tab, so a request for another tab of the shown page leaves
    // the highlight as it is. Unlike ClickTab, this method does not store the index.
    if (IsPageShown(tab.pageIndex)) return;
    SetAllTabsInactive();
    SetAllPagesInactive();
    tab.SetActive(true);
    if (Object* view = tab.view.TryGet()) view->SetActive(true);
}

void GenericSettingsPanel::SelectStartingTab() {
    Preferences& store = SettingsPreferences();
    int remembered = store.GetInt(kPrevTabKey, 0);
    // A negative index is as unusable as one past the last remembered tab.
    if (remembered > kLastRememberedTab || remembered < 0) {
        store.SetInt(kPrevTabKey, 0);
        remembered = 0;
    }
    // `remembered` is 0 to 3 here, so `defaultTab` survives only when the panel has too few tabs:
    // a stored 3 on a two-tab panel keeps it, while a store without the key selects tab 0.
    if (size_t(remembered) < tabs.size()) defaultTab = remembered;
    SetAllTabsInactive();
    SetAllPagesInactive();
    if (tabs.empty()) return;
    if (defaultTab < 0 || size_t(defaultTab) >= tabs.size()) {
        log::Warning("settings panel: default tab {} names no tab; showing the first", defaultTab);
        defaultTab = 0;
    }
    tabs[size_t(defaultTab)]->SetActive(true);
    if (Object* view = tabs[size_t(defaultTab)]->view.TryGet()) view->SetActive(true);
}

void GenericSettingsPanel::Start() { SelectStartingTab(); }

void GenericSettingsPanel::Update() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        Tab& tab = *tabs[i];
        const Object* view = tab.view.TryGet();
        // Tabs that share the shown page are all updated, and the last of them decides about the
        // slots: tabs 0 and 1 show the container, later ones hide it. With no page active it stays
        // as it was.
        if (!view || !view->ActiveSelf()) continue;
        if (useSlots) {
            if (Object* slots = slotContainer.TryGet()) slots->SetActive(i < 2);
        }
        tab.Update();
    }
}

}  // namespace zv::ui
