/*
 * Regroups tracks by their current product, by flattening the groups into one list and
 * distributing that list again.
 */
#include "content/catalogue/dictionary_song_items.h"

namespace zv {

void DictionarySongItems::UpdateGroupedItems() {
    // The list is refilled from the groups alone, so a track must be in groupedItems to survive
    // this call.
    items.clear();
    for (const Group& group : groupedItems) items.insert(items.end(), group.second.begin(), group.second.end());
    groupedItems.clear();
    for (const SongMeta::Item* item : items) {
        auto group = groupedItems.begin();
        while (group != groupedItems.end() && group->first != item->fromProductType) ++group;
        // insert may reallocate, so the iterator it returns replaces the old one before the push
        // below.
        if (group == groupedItems.end()) group = groupedItems.insert(group, {item->fromProductType, {}});
        group->second.push_back(item);
    }
}

}  // namespace zv
