/*
 * Finds a rating's rank by a linear scan and keeps the one shared instance in a function-local
 * static that OnCreated fills and Instance reads.
 */
#include "ui/common/rating.h"

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace zv::ui {
namespace {

constexpr size_t kShownRanks = 5;

Ref<Rating>& Registered() {
    static Ref<Rating> rating;
    return rating;
}

}  // namespace

std::optional<size_t> RankIndex(int rating, std::span<const int> borders) {
    const size_t count = std::min(borders.size(), kShownRanks);
    for (size_t i = 0; i < count; ++i) {
        // Borders of 300, 200 and 100 give a rating of 200 the index 1: equality counts as
        // reached.
        if (rating >= borders[i]) return i;
    }
    return std::nullopt;
}

Rating* Rating::Instance() { return Registered().TryGet(); }

void Rating::OnCreated() {
    if (Registered()) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Object* root = &GetObject();
    while (root->Parent()) root = root->Parent();
    GetWorld().KeepAcrossLoads(*root);
    Registered() = Ref<Rating>(this);
}

}  // namespace zv::ui
