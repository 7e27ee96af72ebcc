// The rating ranks: thresholds, highest first, and the background of each rank, shared by every screen that shows
// a player's rating. One instance lives across scenes; a later one destroys itself.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

#include <optional>
#include <span>
#include <vector>

namespace zv::ui {

// The first rank whose border the rating reaches, among the first five; none below them all.
[[nodiscard]] std::optional<size_t> RankIndex(int rating, std::span<const int> borders);

class Rating : public ComponentOf<Rating> {
public:
    [[nodiscard]] static Rating* Instance();
    std::vector<int> ratingBorders;
    std::vector<SpritePtr> ratingBackgrounds;

protected:
    void OnCreated() override;
};

}  // namespace zv::ui
