/*
 * Fills the relic tab. Build makes a button for each owned relic in table order, Select moves the
 * highlight, and RefreshRelicDetail writes the detail panel. RelicItemMap holds the widgets of the
 * listed relics, and lastSelectedRelicId names the one that the panel shows and EnterStory acts
 * on. The list is a snapshot of the save, so Build has to run again before a newly earned relic
 * appears.
 */
#include <algorithm>

#include "base/log.h"
#include "collection/collection/collection_scene.h"
#include "collection/widgets/asset_picture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;

namespace {
Object& Child(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    Object& child = parent.AddChild(name);
    auto& rect = child.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return child;
}
Image& Picture(Object& parent, const std::string& name, glm::vec2 size, const std::string& key) {
    Object& object = Child(parent, name, size);
    auto& image = object.AddComponent<Image>();
    // Starts fully transparent so that no plain white box stands in for the art at first. With
    // raycastTarget off, the picture does not take the pointer from the button it lies on.
    image.color = Color{1, 1, 1, 0};
    image.raycastTarget = false;
    object.AddComponent<AssetPicture>().Show(key);
    return image;
}
// The result points into table.relics and holds until that vector changes. An id that is not in
// the table gives null.
const RelicMeta* FindRelic(const RelicTable& table, const std::string& id) {
    for (const auto& relic : table.relics)
        if (relic.id == id) return &relic;
    return nullptr;
}
}  // namespace

void RelicItemManager::Build() {
    // Blanking the panel first means that the early return below leaves dashes instead of the
    // details of a relic no longer listed.
    RefreshRelicDetail(nullptr);
    // The entries hold the pointers to the objects, so destruction has to come before the map is
    // cleared.
    for (auto& [key, entry] : RelicItemMap)
        if (entry.root) GetWorld().Destroy(*entry.root);
    RelicItemMap.clear();
    lastSelectedRelicId.clear();
    if (!relicListContainer || !sources->relics) return;
    const RelicTable& table = *sources->relics;
    for (const RelicMeta& relic : table.relics) {
        // CheckRelic throws for an id without a checker; RelicTable::FromJson drops such records,
        // so a table loaded through it passes here.
        const RelicCheck check = CheckRelic(*sources->save, relic.id);
        if (!check.owned) continue;
        // The enum runs from 0 to 3 and indexes the four-slot frame arrays directly.
        const size_t rarity = static_cast<size_t>(relic.rarity);
        Entry entry;
        Object& root = Child(*relicListContainer, relic.id, {320, 400});
        entry.root = &root;
        root.AddComponent<Image>().color = Color{0, 0, 0, 0};
        auto& button = root.AddComponent<Button>();
        Object& art = Child(root, "Art", {320, 320}, {0, 40});
        Picture(art, "Back", {320, 320}, table.backFrames[rarity]);
        Picture(art, "Relic", {260, 260}, relic.sprite);
        Picture(art, "Front", {320, 320}, table.frontFrames[rarity]);
        Object& highlight = Child(art, "Highlight", {336, 336});
        entry.highlight = &highlight.AddComponent<Image>();
        entry.highlight->color = theme::kPurple.WithAlpha(0.0f);
        entry.highlight->raycastTarget = false;
        Object& cover = Child(art, "Cover", {320, 320});
        entry.progressCover = &cover.AddComponent<Image>();
        entry.progressCover->color = theme::kInk.WithAlpha(0.7f);
        entry.progressCover->type = ImageType::Filled;
        entry.progressCover->fillMethod = FillMethod::Vertical;
        // The cover hides what is still missing: a progress of 0.25 leaves 0.75 covered, and a
        // finished relic has none.
        entry.progressCover->fillAmount = 1.0f - check.progress;
        entry.progressCover->raycastTarget = false;
        Object& caption = Child(root, "Caption", {320, 56}, {0, -172});
        entry.caption = &caption.AddComponent<Label>();
        // An unfinished side story shows its percentage in place of the name.
        entry.caption->SetText(!check.progressText.empty() ? check.progressText : UiText(relic.NameKey()));
        entry.caption->size = theme::kTypeLabel;
        entry.caption->align = text::HAlign::Centre;
        // The handler outlives this loop pass, so it takes the id by copy and tests self before
        // the call.
        Ref<RelicItemManager> self(this);
        const std::string id = relic.id;
        button.onClick.Connect(Watch(), [self, id] {
            if (self) self->Select(id);
        });
        // The entry is copied into the map, so its pointers have to be filled in before this.
        RelicItemMap.emplace_back(relic.id, entry);
    }
    if (!RelicItemMap.empty()) {
        lastSelectedRelicId = RelicItemMap.front().first;
        RefreshRelicDetail(FindRelic(table, lastSelectedRelicId));
    }
}

void RelicItemManager::Select(const std::string& id) {
    if (id == lastSelectedRelicId) return;
    // Checked before any highlight changes, so an unlisted id leaves the current selection as it
    // was.
    const bool listed = std::any_of(RelicItemMap.begin(), RelicItemMap.end(), [&](const auto& e) { return e.first == id; });
    if (!listed) return;
    for (auto& [key, entry] : RelicItemMap) {
        if (key == lastSelectedRelicId && entry.highlight) entry.highlight->color = entry.highlight->color.WithAlpha(0.0f);
        if (key == id && entry.highlight) entry.highlight->color = entry.highlight->color.WithAlpha(1.0f);
    }
    lastSelectedRelicId = id;
    // Relies on the table that Build listed from still being set in sources.
    RefreshRelicDetail(FindRelic(*sources->relics, id));
}

void RelicItemManager::RefreshRelicDetail(const RelicMeta* relic) {
    if (!relic) {
        if (relicName) relicName->SetText("-");
        if (relicMainDesc) relicMainDesc->SetText("-");
        if (relicCompleteState) relicCompleteState->SetText("");
        if (relicToStoryButton) relicToStoryButton->SetActive(false);
        return;
    }
    if (relicName) relicName->SetText(UiText(relic->NameKey()));
    if (relicMainDesc)
        relicMainDesc->SetText(UiText(relic->MainDescriptionKey()) + "\n\n<size=32><color=#888>" +
                               UiText(relic->SubDescriptionKey()) + "</color></size>");
    const RelicCheck check = CheckRelic(*sources->save, relic->id);
    // Text with a percent sign means a side story still in progress; a finished relic gets an
    // empty state line.
    if (relicCompleteState)
        relicCompleteState->SetText(check.progressText.find('%') != std::string::npos ? check.progressText : "");
    if (relicToStoryButton) relicToStoryButton->SetActive(true);
}

void RelicItemManager::EnterStory() {
    const RelicMeta* relic = sources->relics ? FindRelic(*sources->relics, lastSelectedRelicId) : nullptr;
    if (!relic) return;
    // Any id other than "carnival" goes to enterChapter as it stands. The carnival has its own
    // gate, read from the save on each press, so progress made since the last one counts.
    if (relic->enterChapterId != "carnival") {
        if (sources->enterChapter) sources->enterChapter(relic->enterChapterId);
        return;
    }
    const CarnivalGate gate = CarnivalEntrance(*sources->save);
    if (gate.enter) {
        if (sources->enterCarnival) sources->enterCarnival();
    } else if (sources->hint) {
        sources->hint("dialog_title_hint", gate.hintBodyKey);
    }
}

}  // namespace zv
