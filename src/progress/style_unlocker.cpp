/*
 * Asks the backend for styles and opens the dialogs that celebrate them. UnlockAchievement notes
 * the request in inFlight_; the backend's callback clears that note, checks ownership again and
 * then calls Celebrate. Ownership is read from the backend at each query and not cached here.
 */
#include "progress/style_unlocker.h"

#include "base/log.h"
#include "progress/progress_ports.h"

namespace zv {

bool StyleUnlocker::IsAchievementUnlocked(const AchievementStruct& style) const {
    return backend_->Owns(style.StyleType(), style.Id());
}

void StyleUnlocker::UnlockAchievement(const AchievementStruct& style) {
    auto key = std::make_pair(style.StyleType(), style.Id());
    if (backend_->Owns(key.first, key.second)) return;
    // A second request while the first is under way would celebrate the style twice.
    if (!inFlight_.insert(key).second) return;
    backend_->UnlockStyle(key.first, key.second, [this, style, key] {
        // Cleared before the outcome is known, so a refused style can be requested again.
        inFlight_.erase(key);
        if (!backend_->Owns(key.first, key.second)) {
            log::Warning("Style {} was not granted; it is asked for again at the next check", key.second);
            return;
        }
        Celebrate(style, nullptr);
    });
}

void StyleUnlocker::Celebrate(const AchievementStruct& style, std::function<void()> closed) {
    // Replaced so that the dialogs are handed a callable function even when the caller passes
    // nullptr.
    if (!closed) closed = [] {};
    if (style.StyleType() == EStyleType::Background) {
        dialogs_->NewBackground(style, std::move(closed));
    } else {
        dialogs_->NewTitle(style, std::move(closed));
    }
}

std::vector<AchievementStruct> StyleUnlocker::AllOfType(EStyleType type) const {
    std::vector<AchievementStruct> out;
    for (const auto& [kind, id] : backend_->Owned()) {
        if (kind == type) out.emplace_back(id);
    }
    return out;
}

}  // namespace zv
