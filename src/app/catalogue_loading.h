// The game's catalogues read from the installed content at start-up: tracks ("meta/songs"), albums in carousel
// order ("meta/albums") and story chapters ("meta/story") and the tracks of player levels ("meta/level_rewards"), made the common instances for the run. A record that is
// missing leaves its catalogue empty; an entry that cannot be read is logged and skipped, so one bad entry never
// empties a catalogue.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Assets;
class SongMeta;
class ArrangedAlbumMeta;
class StoryMeta;
class LevelRewardMeta;

struct GameCatalogues {
    std::unique_ptr<SongMeta> songs;
    std::unique_ptr<ArrangedAlbumMeta> albums;
    std::unique_ptr<StoryMeta> story;
    std::unique_ptr<LevelRewardMeta> levelRewards;
    ~GameCatalogues();
};

[[nodiscard]] std::unique_ptr<GameCatalogues> LoadGameCatalogues(Assets& assets);
// From the record texts themselves (empty text: an empty catalogue).
[[nodiscard]] std::unique_ptr<GameCatalogues> ReadGameCatalogues(std::string_view songs, std::string_view albums,
                                                                 std::string_view story, std::string_view levelRewards);

// The cumulative exploration each reward level of the chapter needs; throws when no chapter has the key.
[[nodiscard]] std::vector<int> ChapterRewardCumsums(const std::string& chapterKey);

}  // namespace zv
