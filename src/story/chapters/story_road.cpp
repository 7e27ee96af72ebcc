/*
 * Translates between the selection kept in GlobalStaticInfo and the catalogue's objects, and fills
 * the story hand-over. The selection is stored as keys and not as pointers, so SelectedChapter
 * searches the catalogue on each call. Where the global info or a catalogue is absent, lookups
 * give null and selections change nothing.
 */
#include "story/chapters/story_road.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "story/player/story_hand_over.h"

#include <charconv>

namespace zv::story {

const Chapter* SelectedChapter() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info == nullptr || StoryMeta::CommonInstance() == nullptr) return nullptr;
    const std::optional<std::string> key = info->SelectedChapter();
    if (!key) return nullptr;
    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        if (chapter->key == *key) return chapter;
    }
    log::Warning("the selected chapter {} is not in the story catalogue", *key);
    return nullptr;
}

// Null clears the selection, as it does in SelectSection.
void SelectChapter(const Chapter* chapter) {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        info->selectedChapter = chapter ? std::optional<std::string>(chapter->key) : std::nullopt;
    }
}

void SelectSection(const StorySection* section) {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        info->selectedSection = section ? std::optional<std::string>(section->key) : std::nullopt;
    }
}

const SongMeta::Item* FindSong(const std::string& address) {
    SongMeta* songs = SongMeta::CommonInstance();
    return songs ? songs->FindTrack(address) : nullptr;
}

std::optional<int> StoryTrackPrice(const SongMeta::Item& track) {
    if (track.typeParams.size() < 3) return std::nullopt;
    const std::string& text = track.typeParams[2];
    int price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // The whole text must be a positive number: "300" gives 300, while "300x", " 300", "0" and a
    // value too large for an int give no price.
    if (error != std::errc() || end != text.data() + text.size() || price <= 0) return std::nullopt;
    return price;
}

void PrepareStory(const StorySection& section, StoryRoad& road) {
    SelectSection(&section);
    StoryHandOver::StoryIndex = section.key;
    StoryHandOver::StoryTitle = road.Text(section.TitleKey());
}

}  // namespace zv::story
