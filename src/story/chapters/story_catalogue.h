// Reads the story catalogue record ("meta/story", from catalogue/story.json): main and side chapters with their
// map points and reward levels, enumerations by name. Text that is not such a record gives a clear error.
#pragma once

#include "content/catalogue/story_meta.h"
#include "core/save/save_ports.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace zv {
class World;
struct SaveState;
}

namespace zv::story {

[[nodiscard]] std::variant<std::unique_ptr<StoryMeta>, std::string> ReadStoryCatalogue(std::string_view json,
                                                                                        bool isCommonInstance);

// The reward ladders of the common story catalogue, for the save's exploration levels.
class CatalogueExplorationLevels final : public ExplorationLevelSource {
public:
    [[nodiscard]] std::vector<int> RewardCumsums(const std::string& chapterKey) const override;
    [[nodiscard]] static const CatalogueExplorationLevels& Instance();
};
// Connects it to a save that has none.
void ConnectExplorationLevels(SaveState& save);

// Starts loading the common story catalogue from the content when there is none yet; `Ready` tells when the
// story screens can build (a failed load is logged and leaves an empty catalogue, so no screen waits for ever).
void EnsureStoryCatalogue(World& world);
[[nodiscard]] bool StoryCatalogueReady();

}  // namespace zv::story
