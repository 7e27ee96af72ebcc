/*
 * Owns the track list and resolves an address through a map to the track's position in that list.
 * The static accessors forward to the common instance. Callers can edit the list through Items and
 * AllMeta, so UpdateCache has to run after tracks are added, removed, reordered or given another
 * address.
 */
#include "content/catalogue/song_meta.h"

#include <utility>

#include "content/catalogue/catalogue_error.h"

namespace zv {
namespace {

SongMeta* gCommon = nullptr;

}  // namespace

SongMeta::SongMeta(std::vector<Item> items, bool isCommonInstance) : items_(std::move(items)) {
    if (isCommonInstance) gCommon = this;
    UpdateCache();
}

SongMeta::~SongMeta() {
    // A catalogue that a later one has replaced must not clear its successor's pointer.
    if (gCommon == this) gCommon = nullptr;
}

SongMeta* SongMeta::CommonInstance() {
    return gCommon;
}

std::vector<SongMeta::Item>& SongMeta::AllMeta() {
    if (!gCommon) throw CatalogueError("There is no common track catalogue");
    return gCommon->items_;
}

SongMeta::Item& SongMeta::GetTrack(std::string_view address) {
    if (!gCommon) throw CatalogueError("There is no common track catalogue");
    return gCommon->Track(address);
}

SongMeta::Item& SongMeta::Track(std::string_view address) {
    Item* item = FindTrack(address);
    if (!item) throw CatalogueError("No track has the address " + std::string(address));
    return *item;
}

SongMeta::Item* SongMeta::FindTrack(std::string_view address) {
    const auto found = dictionaryItems_.find(address);
    // The map stores positions, not pointers, so it survives a reallocation of items_. The pointer
    // returned here does not.
    return found == dictionaryItems_.end() ? nullptr : &items_[found->second];
}

void SongMeta::UpdateCache() {
    // Built aside and moved in at the end, so a duplicate address throws with the previous map
    // still in place.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> map;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!map.emplace(items_[i].address, i).second) {
            throw CatalogueError("Two tracks have the address " + items_[i].address);
        }
    }
    dictionaryItems_ = std::move(map);
}

const SongMeta::Chart* ChartOfDifficultyOrNull(const SongMeta::Item& item, EDifficulty difficulty) {
    for (const SongMeta::Chart& chart : item.charts) {
        if (chart.difficulty == difficulty) return &chart;
    }
    return nullptr;
}

SongMeta::Chart* ChartOfDifficultyOrNull(SongMeta::Item& item, EDifficulty difficulty) {
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is valid because the item came in as non-const.
    return const_cast<SongMeta::Chart*>(ChartOfDifficultyOrNull(std::as_const(item), difficulty));
}

}  // namespace zv
