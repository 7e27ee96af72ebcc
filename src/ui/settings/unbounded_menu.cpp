/*
 * Scrolls a long page to the entry whose button is pressed and lights the entry the page stands
 * at. Registering connects the buttons to ScrollTo, StartUp waits for the layout and lengthens the
 * page, and Update derives the lit entries from the scroll position again. Both directions share
 * one measure: content y plus a place's y is 0 when the place is at the top. Click handlers and
 * pressed_ hold addresses of entries, so the entry lists must not change once registered.
 */
#include "ui/settings/unbounded_menu.h"

#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

#include <cmath>

namespace zv::ui {

namespace {
constexpr float kReachedTop = -0.1f;  // layout units a place may lie below the top and still count as reached

Button* ButtonOf(const UnboundedMenu::MenuItem& item) {
    const TabActiveFlag* flag = item.animator.TryGet();
    return flag ? flag->GetObject().GetComponentInChildren<Button>(true) : nullptr;
}
}  // namespace

void TabActiveFlag::SetTabActive(bool active) {
    // UpdateActive calls this on every update, so an unchanged state returns before touching the
    // panel or text.
    if (active_ == active) return;
    active_ = active;
    Apply();
}

void TabActiveFlag::Apply() {
    if (kit::PanelShape* panel = shape.TryGet()) {
        if (active_) {
            panel->look = kit::PanelLook::Selected();
        } else if (plainWhenOff) {
            panel->look = kit::PanelLook::Plain();
        }
    }
    if (Label* text = label.TryGet()) text->color = active_ ? theme::kText : theme::kDimText;
}

void UnboundedMenu::ScrollTo(const MenuItem& item) {
    ScrollView* scroll = scrollRect.TryGet();
    const RectTransform* bound = item.boundTransform.TryGet();
    if (!scroll || !bound) return;
    // Before the page is lengthened it may be too short to bring this place to the top, so StartUp
    // repeats the scroll; a later press replaces an earlier one.
    if (!started_) pressed_ = &item;
    RectTransform* content = scroll->content.TryGet();
    if (!content) return;
    scroll->StopMovement();
    content->anchoredPosition = {content->anchoredPosition.x, -bound->anchoredPosition.y};
}

void UnboundedMenu::Register(MenuItem& item) {
    if (Button* button = ButtonOf(item)) {
        MenuItem* entry = &item;
        button->onClick.Connect(Watch(), [this, entry] { ScrollTo(*entry); });
    }
    for (MenuItem& sub : item.subs) Register(sub);
}

void UnboundedMenu::PropagateButtonAction(MenuItem& item, const std::function<void()>& action) {
    if (Button* button = ButtonOf(item)) button->onClick.Connect(button->Watch(), action);
    for (MenuItem& sub : item.subs) PropagateButtonAction(sub, action);
}

// `entries` must not be empty, as back() of an empty vector is undefined; StartUp checks this
// first.
UnboundedMenu::MenuItem& UnboundedMenu::LastItem(std::vector<MenuItem>& entries) {
    MenuItem* at = &entries.back();
    while (!at->subs.empty()) at = &at->subs.back();
    return *at;
}

void UnboundedMenu::UpdateActive(std::vector<MenuItem>& entries, bool currentActive) {
    if (entries.empty()) return;
    const ScrollView* scroll = scrollRect.TryGet();
    const RectTransform* content = scroll ? scroll->content.TryGet() : nullptr;
    const float y = content ? content->anchoredPosition.y : 0.0f;
    // The first entry stands in while no place is reached. Entries must be in page order, because
    // the search stops at the first place still below the top: with content y 500, places at 0,
    // -500 and -900 give 500, 0 and -400, so the second is chosen.
    const MenuItem* candidate = &entries[0];
    for (const MenuItem& entry : entries) {
        const RectTransform* bound = entry.boundTransform.TryGet();
        if (!bound || y + bound->anchoredPosition.y < kReachedTop) break;
        candidate = &entry;
    }
    for (MenuItem& entry : entries) {
        // Passing `active` down keeps the sub-entries of an unlit entry dark, whatever their own
        // places say.
        const bool active = currentActive && &entry == candidate;
        if (TabActiveFlag* flag = entry.animator.TryGet()) flag->SetTabActive(active);
        if (!entry.subs.empty()) UpdateActive(entry.subs, active);
    }
}

void UnboundedMenu::Start() { StartRoutine(StartUp()); }

void UnboundedMenu::Update() { UpdateActive(items, true); }

void UnboundedMenu::OnDisabled() {
    for (MenuItem& item : items) UpdateActive(item.subs, false);
}

void UnboundedMenu::RegisterAll() {
    if (registered_ || items.empty()) return;  // a menu given its entries after it was made registers at its start
    registered_ = true;
    for (MenuItem& item : items) Register(item);
}

Routine UnboundedMenu::StartUp() {
    RegisterAll();
    if (items.empty()) co_return;
    ScrollView* scroll = scrollRect.TryGet();
    RectTransform* content = scroll ? scroll->content.TryGet() : nullptr;
    auto* group = content ? content->GetObject().GetComponent<VerticalLayoutGroup>() : nullptr;
    if (!group) co_return;
    co_await NextFrame();
    co_await NextFrame();
    // Lengthen the page so that even the last entry's place can reach the top of the window.
    const MenuItem& last = LastItem(items);
    const RectTransform* bound = last.boundTransform.TryGet();
    const RectTransform* viewport = scroll->viewport.TryGet();
    if (!bound || !viewport) co_return;
    const float viewportHeight = viewport->LocalRect().height;
    const float placeDepth = -bound->anchoredPosition.y;  // cells hang from their top edge
    const float withoutPadding = content->LocalRect().height - group->padding.bottom;
    // With the last place 1800 deep, a window of 900 and a page of 2000 including 20 of padding,
    // this gives 1800 + 900 - 1980 = 720, so the page becomes 2700 long and its furthest scroll is
    // exactly 1800.
    const float needed = std::ceil(placeDepth + viewportHeight - withoutPadding);
    group->padding.bottom = std::max(group->padding.bottom, needed);
    co_await NextFrame();  // laid out again at its new length
    started_ = true;
    // The press that showed this page came before the page was long enough to scroll to its entry.
    if (pressed_) ScrollTo(*pressed_);
}

}  // namespace zv::ui
