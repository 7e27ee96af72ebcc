// Whether a style is owned, the owned titles and backgrounds, and the one road by which a style is unlocked: ask
// the backend, then celebrate it once it is owned.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "progress/style_id.h"

namespace zv {

class StyleBackendPort;
class CelebrationPort;

// One lives for the process: the requests and dialogs it starts call back into it.
class StyleUnlocker {
public:
    StyleUnlocker(StyleBackendPort& backend, CelebrationPort& dialogs) : backend_(&backend), dialogs_(&dialogs) {}

    [[nodiscard]] bool IsAchievementUnlocked(const AchievementStruct& style) const;
    [[nodiscard]] bool IsAchievementUnlocked(EAchievement value) const { return IsAchievementUnlocked({value}); }
    [[nodiscard]] bool IsUnlockAchievement(EAchievement value) const { return IsAchievementUnlocked(value); }

    // Requests an unowned style and, once the backend owns it, queues its celebration. A style already owned, or
    // already being requested, is left alone; a refused one is requested again by the next call.
    void UnlockAchievement(const AchievementStruct& style);
    void UnlockAchievement(EAchievement value) { UnlockAchievement(AchievementStruct(value)); }
    // The celebration alone, of a style the backend already granted; `closed` runs after the dialog.
    void Celebrate(const AchievementStruct& style, std::function<void()> closed);

    [[nodiscard]] std::vector<AchievementStruct> AllTitles() const { return AllOfType(EStyleType::Title); }
    [[nodiscard]] std::vector<AchievementStruct> AllBackgrounds() const { return AllOfType(EStyleType::Background); }

    [[nodiscard]] StyleBackendPort& Backend() const { return *backend_; }
    [[nodiscard]] CelebrationPort& Dialogs() const { return *dialogs_; }

private:
    [[nodiscard]] std::vector<AchievementStruct> AllOfType(EStyleType type) const;

    StyleBackendPort* backend_;
    CelebrationPort* dialogs_;
    std::set<std::pair<EStyleType, std::string>> inFlight_;
};

}  // namespace zv
