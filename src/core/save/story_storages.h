// Views of the save for story progress: exploration points per chapter and the state of each section.
#pragma once

#include <string>
#include <vector>

namespace zv {

struct SaveState;

// "/storyexp/" + chapter key -> integer exploration points
class StoryExplorationStorage {
public:
    struct Item {
        std::string Id;
        int exploration = 0;
        int lv = 0;  // reward levels reached
    };

    explicit StoryExplorationStorage(SaveState& save) : save_(&save) {}

    void UpsertExplore(const std::string& chapterKey, int exp);
    [[nodiscard]] int QueryExplore(const std::string& chapterKey) const;
    // Reward levels of the chapter whose cumulative exploration is at most exp. Throws when no chapter has the
    // key, or when no story catalogue is connected.
    [[nodiscard]] int Level(const std::string& chapterKey, int exp) const;
    [[nodiscard]] int QueryLevel(const std::string& chapterKey) const;
    [[nodiscard]] int TotalExplore() const;
    [[nodiscard]] std::vector<Item> GetAll() const;
    [[nodiscard]] int TotalLevel() const;

private:
    SaveState* save_;
};

// "/storyunlock/" + section key -> 1 unlocked, 2 viewed
class StoryUnlockStorage {
public:
    struct Item {
        std::string Id;
        bool viewed = false;
    };

    explicit StoryUnlockStorage(SaveState& save) : save_(&save) {}

    [[nodiscard]] bool IsUnlocked(const std::string& sectionKey) const;
    [[nodiscard]] bool HasViewed(const std::string& sectionKey) const;
    // A viewed section stays viewed.
    void Unlock(const std::string& sectionKey);
    // Viewing also unlocks.
    void View(const std::string& sectionKey);
    // Logs every entry first, then lists them.
    [[nodiscard]] std::vector<Item> GetAll() const;

private:
    SaveState* save_;
};

}  // namespace zv
