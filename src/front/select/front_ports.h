// What the song list, the pre-play loader and the result screen reach of the rest of the run, connected once in
// app/ as a world service (`world.SetService(std::make_shared<front::FrontPorts>(...))`). Every member may be
// missing: a list without a backend plays on without the server's check and keeps its records locally; a result
// without the reward rules pays nothing out. The save itself is the world's StorageService.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zv {
class World;
struct StorageService;
class BackendAPI;
class CheckRewardInvariance;
class AchievementHooks;
class PlayerHelper;
class SongMeta;
class ArrangedAlbumMeta;
struct PlayFacts;
struct StoryJump;
}  // namespace zv

namespace zv::front {

struct FrontPorts {
    BackendAPI* api = nullptr;  // the backend operations, run on their own host
    CheckRewardInvariance* invariance = nullptr;
    AchievementHooks* achievements = nullptr;
    PlayerHelper* player = nullptr;
    // The catalogues; none: the common instances.
    SongMeta* songs = nullptr;
    ArrangedAlbumMeta* albums = nullptr;
    // Whether an achievement (by its id) is already the player's.
    std::function<bool(const std::string& achievement)> isAchievementUnlocked;
    // The busy overlay is up; the loader waits for it before it leaves.
    std::function<bool()> busy;
    // Quits the application (the refused pre-play check).
    std::function<void()> quit;
    // The story section the track has unlocked but the player has not yet seen (never "4-7"), or none.
    std::function<std::optional<std::string>(const std::string& track)> unviewedStoryForTrack;
    // Fills what the after-play checks read beyond the record (skin, speed, note sizes).
    std::function<void(PlayFacts&)> completePlayFacts;
    // Puts the album carousel on an album (its index among the arranged albums).
    std::function<void(int index)> setCarouselIndex;
    // Enters a story chapter by key (the album's story link).
    std::function<void(const std::string& chapterKey)> enterChapter;
    // Opens the story player on a section (index, title, the scene it returns to).
    std::function<void(const StoryJump&)> openStory;
    // The translated name of a story chapter.
    std::function<std::string(const std::string& chapterKey)> chapterName;
    // The translated title of a story section.
    std::function<std::string(const std::string& sectionKey)> sectionTitle;
};

// The save of the screens: the world's StorageService, or the process's own save when the run registered none.
[[nodiscard]] StorageService* FrontStorage(World& world);

// The ports of the screens: the world's FrontPorts; else ports made once from the run's front services (the online
// client, the progress rules, the story hand-over) where the program has them; else none. The section and chapter
// texts and the story look-up get their defaults from the catalogue when left empty.
[[nodiscard]] FrontPorts* FrontPortsOf(World& world);
// The default story look-up: the first section of the story catalogue that plays the track, is unlocked and not
// yet viewed, never "4-7".
[[nodiscard]] std::optional<std::string> UnviewedStoryForTrack(StorageService& storage, const std::string& track);
[[nodiscard]] std::string SectionTitle(const std::string& sectionKey);

}  // namespace zv::front
