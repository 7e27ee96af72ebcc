// The albums of album selection, in the order they are shown, with what each one holds.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/catalogue/song_meta.h"

namespace zv {

enum class ArrangedAlbumType {
    AllAlbum = 0,
    MainStoryAlbum = 1,
    PaidSideStoryAlbum = 2,
    EventStoryAlbum = 3,
    SingleAlbum = 4,
    LevelAlbum = 5,
};

struct ArrangedPlayableContent {
    int type = 0;
    EProduct eProduct = EProduct::None;
    std::string trackId;  // track address
};

struct ArrangedAlbum {
    std::string NameInInspector;
    std::string scopedId;
    // Text keys ("arranged_album_..."), translated where they are shown.
    std::string fullNameUntranslated;
    std::string shortNameUntranslated;
    std::string titleUntranslated;
    std::string summaryUntranslated;
    bool hasSideChapters = false;
    bool jumpSeparately = false;
    std::string SideChaptersId;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool useArrangedPlayableContents = false;
    std::vector<ArrangedPlayableContent> arrangedPlayableContents;
    EProduct productEnum = EProduct::None;
    ArrangedAlbumType type = ArrangedAlbumType::AllAlbum;

    [[nodiscard]] bool Holds(EProduct product) const;
};

class ArrangedAlbumMeta {
public:
    // The first common album catalogue stays the common instance while it lives.
    ArrangedAlbumMeta(std::vector<ArrangedAlbum> albums, bool isCommonInstance);
    ~ArrangedAlbumMeta();
    ArrangedAlbumMeta(const ArrangedAlbumMeta&) = delete;
    ArrangedAlbumMeta& operator=(const ArrangedAlbumMeta&) = delete;

    [[nodiscard]] static ArrangedAlbumMeta* CommonInstance();
    // The common catalogue's albums and lookups; each throws CatalogueError when nothing matches.
    [[nodiscard]] static const std::vector<ArrangedAlbum>& All();
    [[nodiscard]] static const ArrangedAlbum& FindByScopedId(std::string_view id);
    [[nodiscard]] static const ArrangedAlbum& GetArrangedAlbum(EProduct product);
    // The album of the track's product (the track is looked up in the common track catalogue).
    [[nodiscard]] static const ArrangedAlbum& GetArrangedAlbum(std::string_view address);

    std::vector<ArrangedAlbum> arrangedAlbums;
};

}  // namespace zv
