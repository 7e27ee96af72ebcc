// The store's product catalogue and its price tags. Products are grouped by their id: "side" an album of a side
// story, "single" a single track, "skin" a skin; the recommend carousel shows the main-story albums. Every
// catalogue product is owned: the only exchange the store performs is that of a free single for data particles.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/song_meta.h"
#include "engine/render/color.h"

namespace zv {

struct StoreProduct {
    int productEnum = 0;  // 0: none
    std::string id;       // the shop list's key
    std::string title;    // text keys
    std::string shortIntroduction;
    std::string contentIntroduction;
    std::vector<std::string> trackIds;
    Color basementColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool isNew = false;
};

// The banner of an album card, by product.
struct AlbumBanner {
    int productEnum = 0;
    std::string sprite;
};

// A skin product's skin and its preview picture.
struct SkinDataMap {
    int product = 0;
    std::string skinId;
    std::string skinPreview;
};

// A page of the recommend carousel: a main-story album.
struct RecommendPage {
    std::string id;  // "main02" ...
    int productEnum = 0;
    std::string picture;
    bool isUnlocked = false;
};

// The shipped catalogue.
[[nodiscard]] const std::vector<StoreProduct>& StoreProducts();
[[nodiscard]] const StoreProduct* ProductByEnum(int productEnum);
[[nodiscard]] const std::vector<AlbumBanner>& AlbumBanners();
[[nodiscard]] const std::vector<SkinDataMap>& SkinDataMaps();
[[nodiscard]] std::vector<RecommendPage> RecommendPages();

// What a card's price tag shows.
struct PriceTag {
    enum class Kind { FreeCoins = 0, Other = 1 };
    bool owned = false;
    Kind priceType = Kind::Other;
    std::string price;
    std::string originalPrice;
    bool discount = false;

    // "ui_button_purchased"'s text when owned, else the price, with the former price struck through under a
    // discount.
    [[nodiscard]] std::string Label(const std::string& purchasedText) const;
    [[nodiscard]] bool ShowsGot() const { return owned; }
    [[nodiscard]] bool ShowsCoins() const { return !owned && priceType == Kind::FreeCoins; }
};

// Fills the tag from the shop list's record of the product; a missing record or key is logged and the tag keeps
// what it had.
void SetPriceTag(const nlohmann::ordered_json& storeList, const std::string& productId, PriceTag& tag);

// "DD<day> HH<hour>" of the time left; "0D 0H" when less than a second is left.
[[nodiscard]] std::string RemainingTimeText(int64_t now, int64_t end, const std::string& dayWord,
                                            const std::string& hourWord);

// The free singles the store offers, newest version first (equal versions keep catalogue order).
[[nodiscard]] std::vector<const SongMeta::Item*> FreeSingles(const std::vector<SongMeta::Item>& catalogue);
// The price of a free single: its only type parameter, else 114.
[[nodiscard]] int SingleCost(const SongMeta::Item& track);

// The contest that holds one single back until its stage ends.
inline constexpr const char* kContestTrack = "s/emancipator";
inline constexpr int64_t kContestStageEnd = 1750996800;
[[nodiscard]] bool ContestHoldsBack(const std::string& address, const std::string& contestId, int stage,
                                    int64_t serverTime);

}  // namespace zv
