// Tracks grouped by the store product they belong to, in item order within a group and first-seen order of groups.
#pragma once

#include <utility>
#include <vector>

#include "content/catalogue/song_meta.h"

namespace zv {

class DictionarySongItems {
public:
    using Group = std::pair<EProduct, std::vector<const SongMeta::Item*>>;

    // Gathers every grouped item back into the list, then groups the list afresh by its product.
    void UpdateGroupedItems();

    std::vector<const SongMeta::Item*> items;
    std::vector<Group> groupedItems;
};

}  // namespace zv
