/*
 * Finds the album that holds a store product or a track by scanning the common catalogue's list
 * from the front. The static lookups go through one file-local pointer, claimed in the constructor
 * and given up in the destructor, so they throw CatalogueError outside that span. A lookup by
 * track address also needs the common SongMeta, which supplies the track's product.
 */
#include "content/catalogue/arranged_album_meta.h"

#include <algorithm>

#include "content/catalogue/catalogue_error.h"

namespace zv {
namespace {

ArrangedAlbumMeta* gCommon = nullptr;

const ArrangedAlbumMeta& Common() {
    if (!gCommon) throw CatalogueError("There is no common album catalogue");
    return *gCommon;
}

}  // namespace

bool ArrangedAlbum::Holds(EProduct product) const {
    // The flag picks one source and ignores the other: when it is set, productEnum is not
    // consulted and an empty content list holds nothing.
    if (!useArrangedPlayableContents) return productEnum == product;
    return std::any_of(arrangedPlayableContents.begin(), arrangedPlayableContents.end(),
                       [product](const ArrangedPlayableContent& content) { return content.eProduct == product; });
}

ArrangedAlbumMeta::ArrangedAlbumMeta(std::vector<ArrangedAlbum> albums, bool isCommonInstance)
    : arrangedAlbums(std::move(albums)) {
    if (isCommonInstance && !gCommon) gCommon = this;
}

ArrangedAlbumMeta::~ArrangedAlbumMeta() {
    // A catalogue that never became the common one must leave the pointer alone.
    if (gCommon == this) gCommon = nullptr;
}

ArrangedAlbumMeta* ArrangedAlbumMeta::CommonInstance() {
    return gCommon;
}

const std::vector<ArrangedAlbum>& ArrangedAlbumMeta::All() {
    return Common().arrangedAlbums;
}

const ArrangedAlbum& ArrangedAlbumMeta::FindByScopedId(std::string_view id) {
    for (const ArrangedAlbum& album : All()) {
        if (album.scopedId == id) return album;
    }
    throw CatalogueError("No album has the id " + std::string(id));
}

const ArrangedAlbum& ArrangedAlbumMeta::GetArrangedAlbum(EProduct product) {
    for (const ArrangedAlbum& album : All()) {
        // When several albums hold the product, the earliest in the list wins.
        if (album.Holds(product)) return album;
    }
    throw CatalogueError("No album holds the product " + std::to_string(static_cast<int>(product)));
}

const ArrangedAlbum& ArrangedAlbumMeta::GetArrangedAlbum(std::string_view address) {
    return GetArrangedAlbum(SongMeta::GetTrack(address).fromProductType);
}

}  // namespace zv
