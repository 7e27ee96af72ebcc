// What stored story progress has earned and the save does not yet hold: opened chapters, exploration rewards
// (data particles, sections with their songs, skins) and level-reward tracks. CheckAll collects the missing grants
// without changing the save (apart from three quest tracks and a pending side-event skin); Commit applies them.
// Everything is recomputed from the save, so a grant lost when the game stopped comes back at the next call, and
// the received marks of data-particle rewards travel with their coins as one change.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zv {

struct SaveState;
class StyleUnlocker;
class ProgressSyncPort;

struct InvarianceActions {
    std::vector<std::string> storySectionsToUnlock;
    std::vector<std::string> storyTracksToUnlock;
    std::vector<std::string> levelTracksToUnlock;
    std::vector<std::string> skinsToUnlock;
    std::vector<std::string> coinRewardGuidsToRecord;
    int coinsToReward = 0;
};

struct ReconciliationServices {
    SaveState* save = nullptr;
    StyleUnlocker* styles = nullptr;
    ProgressSyncPort* sync = nullptr;
};

// The characters and outfits of the side albums and the extra outfit sets, granted to every player.
[[nodiscard]] const std::vector<std::string>& ContentSkins();

// One lives for the process: it remembers which rewards' coins are on their way to the server.
class CheckRewardInvariance {
public:
    explicit CheckRewardInvariance(ReconciliationServices services) : services_(services) {}

    // The section whose viewing opens this main chapter: the last boss point of the chapter before it.
    [[nodiscard]] static std::string UnlockDependentSection(const std::string& chapterKey);
    [[nodiscard]] InvarianceActions CheckAll();
    // Always true. Coins are granted through one upload with their received marks; a refused upload drops the
    // marks again, so the next reconciliation offers the same coins once more.
    bool Commit(const InvarianceActions& ia);

private:
    void ConsumePendingSkin(InvarianceActions& ia);

    ReconciliationServices services_;
    std::shared_ptr<std::set<std::string>> inFlight_ = std::make_shared<std::set<std::string>>();
};

}  // namespace zv
