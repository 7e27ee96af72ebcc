// What the story screens need from the rest of the game, in one place: scene changes, dialogs, save uploads and
// texts. The scenes connect the game's own (SceneStoryRoad); tests record the calls.
#pragma once

#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct SaveState;
class World;
}  // namespace zv

namespace zv::story {

class StoryRoad {
public:
    using Action = std::function<void()>;
    virtual ~StoryRoad() = default;

    // Through the scene transition manager, without waiting for a ready signal.
    virtual void GoTo(const std::string& scene) = 0;
    virtual void LoadOnTop(const std::string& scene) = 0;
    // Texts as they stand (already localised).
    virtual void Notice(const std::string& title, const std::string& body, Action ok) = 0;
    virtual void Ask(const std::string& title, const std::string& body, Action yes, Action no) = 0;
    // The butterfly chapter's two-choice question, its buttons reading the two texts.
    virtual void AskPupa(const std::string& yesText, const std::string& noText, Action yes, Action no) = 0;
    // A story's choice of one or two lines, headed by the speaker's name (`speakerKey`); the answer changes nothing.
    virtual void OfferStoryChoices(const std::vector<std::string>& options, const std::string& speakerKey) = 0;
    virtual void AnnounceTrack(const std::string& address, Action closed) = 0;
    virtual void AnnounceSkin(const std::string& skinId, bool firstOfCharacter, Action closed) = 0;
    // An upload of the pending save changes with a currency change; `done` tells whether it was stored. A second
    // stash takes the pending changes at once, so that changes made meanwhile wait for the next upload.
    virtual void Sync(int navi, int dataParticles, bool secondStash, std::function<void(bool ok)> done) = 0;
    // Fire and forget.
    virtual void StartSync(bool quiet) = 0;
    [[nodiscard]] virtual std::string Text(std::string_view key) = 0;
    virtual void ButtonSound() {}
};

// The chapter of the selection, or none (no chapter selected or the catalogue lacks it).
[[nodiscard]] const Chapter* SelectedChapter();
void SelectChapter(const Chapter* chapter);
void SelectSection(const StorySection* section);
// The common track catalogue's track, or none.
[[nodiscard]] const SongMeta::Item* FindSong(const std::string& address);
// The data-particle price of a story track: entry 2 of its type parameters when above 0.
[[nodiscard]] std::optional<int> StoryTrackPrice(const SongMeta::Item& track);
// Leaves the story hand-over for a section: the selection, the story key and its localised title.
void PrepareStory(const StorySection& section, StoryRoad& road);

}  // namespace zv::story
