/*
 * Holds the store's fixed tables and the rules that turn catalogue and shop data into what a card
 * shows. The product number links the tables: banners use 1 and 2, skin maps 3 and 4, recommend
 * pages 5 to 7, and ProductByEnum resolves a number to its product. A price enters a tag through
 * SetPriceTag and leaves it as text through PriceTag::Label.
 */
#include "collection/store/store_products.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "base/log.h"
#include <fmt/format.h>

namespace zv {

namespace {
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

// The table is a local static, built on the first call, so the reference and the pointers
// ProductByEnum takes from it stay valid until the program exits.
const std::vector<StoreProduct>& StoreProducts() {
    static const std::vector<StoreProduct> products = {
        {1, "zorvane.side.pure_frequency", "arranged_album_title_pureAlbumTSL", "arranged_album_full_name_pureAlbumTSL",
         "arranged_album_summary_pureAlbumTSL", {"s/traxxendenza", "s/slash", "s/shinovazal", "s/wheelof4tune"},
         Rgb(95, 26, 245), true},
        {2, "zorvane.side.night_broadcast", "arranged_album_title_event", "arranged_album_full_name_event",
         "arranged_album_summary_event", {"s/timesup", "s/wintercube"}, Rgb(21, 161, 196), false},
        {3, "zorvane.skin.vuderi_update", "character_name_vuderi", "", "", {}, Rgb(95, 26, 245), true},
        {4, "zorvane.skin.zorv_update", "character_name_zorv", "", "", {}, Rgb(255, 151, 49), false},
        {5, "zorvane.story.main02", "store_main_chapter_2_translation", "", "", {}, Rgb(95, 26, 245), false},
        {6, "zorvane.story.main03", "store_main_chapter_3_translation", "", "", {}, Rgb(21, 161, 196), false},
        {7, "zorvane.story.main04", "store_main_chapter_4_translation", "", "", {}, Rgb(255, 151, 49), false},
    };
    return products;
}

// Null for 0 and for a number outside the table, so the result needs a check.
const StoreProduct* ProductByEnum(int productEnum) {
    for (const auto& p : StoreProducts())
        if (p.productEnum == productEnum) return &p;
    return nullptr;
}

const std::vector<AlbumBanner>& AlbumBanners() {
    static const std::vector<AlbumBanner> banners = {{1, "album/pureAlbumTSL/background"},
                                                     {2, "album/nightBroadcast/background"}};
    return banners;
}

const std::vector<SkinDataMap>& SkinDataMaps() {
    static const std::vector<SkinDataMap> maps = {{3, "vuderi/update", "character/skin/vuderi/update/avatar"},
                                                  {4, "zorv/update", "character/skin/zorv/update/avatar"}};
    return maps;
}

std::vector<RecommendPage> RecommendPages() {
    return {{"main02", 5, "chapter/chapter2/front", false},
            {"main03", 6, "chapter/chapter3/front", false},
            {"main04", 7, "chapter/chapter4/front", false}};
}

// Ownership wins over a discount, and originalPrice is read only under a discount.
std::string PriceTag::Label(const std::string& purchasedText) const {
    if (owned) return purchasedText;
    if (!discount) return price;
    return "<color=#15a1c4>" + price + "</color> <size=24><s>" + originalPrice + "</s></size>";
}

// All fields are read into locals before the first assignment, so an exception from a missing key
// or a wrong type cannot leave the tag half updated. before_discount must be present even when the
// discount is off.
void SetPriceTag(const nlohmann::ordered_json& storeList, const std::string& productId, PriceTag& tag) {
    try {
        const auto& record = storeList.at(productId);
        const std::string price = std::to_string(record.at("money_count").get<int>());
        const bool discount = record.at("discount").at("enable").get<bool>();
        const std::string original = std::to_string(record.at("discount").at("before_discount").get<int>());
        const bool dp = record.at("money_type").get<std::string>() == "dp";
        tag.price = price;
        tag.discount = discount;
        tag.originalPrice = original;
        if (dp) tag.priceType = PriceTag::Kind::FreeCoins;
    } catch (const std::exception& e) {
        log::Warning("Price of {0}: {1}", productId, e.what());
    }
}

// Whole hours, rounded down: 93784 seconds left give 1 day and 2 hours, printed as 01 and 02
// before their words. The expired text ignores both words.
std::string RemainingTimeText(int64_t now, int64_t end, const std::string& dayWord, const std::string& hourWord) {
    const int64_t s = end - now;
    if (s < 1) return "0D 0H";
    return fmt::format("{:02d}{} {:02d}{}", s / 86400, dayWord, (s % 86400) / 3600, hourWord);
}

// The result points into `catalogue`, which must outlive it and must not reallocate meanwhile.
std::vector<const SongMeta::Item*> FreeSingles(const std::vector<SongMeta::Item>& catalogue) {
    std::vector<const SongMeta::Item*> out;
    for (const auto& item : catalogue) {
        if (item.trackType != TrackType::FreeDataParticleSingle) continue;
        if (item.address == "s/stormyrage" || item.address == "s/pupauma" || item.address == "s/pupagarigari" ||
            item.address == "s/wheelof4tune")
            continue;
        out.push_back(&item);
    }
    std::stable_sort(out.begin(), out.end(), [](const SongMeta::Item* a, const SongMeta::Item* b) {
        return a->updateVersion > b->updateVersion;
    });
    return out;
}

// The whole text must be a number that fits an int: "120" gives 120, while "120a" or an empty text
// is logged and falls back to 114. No parameter, or more than one, falls back without a log.
int SingleCost(const SongMeta::Item& track) {
    if (track.typeParams.size() == 1) {
        const std::string& text = track.typeParams[0];
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc{} && end == text.data() + text.size()) return value;
        log::Warning("Price of {0} is not a number: '{1}'", track.address, text);
    }
    return 114;
}

// All four conditions must hold; at exactly kContestStageEnd the single is free again.
bool ContestHoldsBack(const std::string& address, const std::string& contestId, int stage, int64_t serverTime) {
    return address == kContestTrack && contestId == "qeb_2025" && stage == 2 && serverTime < kContestStageEnd;
}

}  // namespace zv
