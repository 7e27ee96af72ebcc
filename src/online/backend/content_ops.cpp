// Content patches and the catalog: the catalog version, signed pack addresses, the text patch and the
// song-metadata patch.
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "i18n/translation_engine.h"
#include "online/backend/backend_api.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

constexpr double kSignTimeout = 30.0;  // seconds; signing a long list takes the server a while

void WarnLe(int code) { log::Warning("LE {}", code); }
void WarnNe(const std::string& message) { log::Warning("NE {}", message); }

// The "data" member of a reply, or none with the warning the callers know.
std::optional<Json> DataObject(const std::string& raw) {
    // With exceptions turned off, text that is not JSON yields a discarded value. That value is
    // not an object, so it falls through to the warning like any other unfit reply.
    Json all = Json::parse(raw, nullptr, false);
    if (all.is_object()) {
        // The member is moved out of the local document to spare a copy. A `data` that is null, an
        // array or a plain value counts as none.
        if (auto it = all.find("data"); it != all.end() && it->is_object()) return std::move(*it);
    }
    log::Warning("Not JObject: the reply carries no data object");
    return std::nullopt;
}

}  // namespace

// `onResult` is tied to the success callback and may receive none. The two failure handlers only
// log, so a caller that must react to a failure cannot rely on hearing from it.
Routine BackendAPI::GetDynamicCatalogVersion(std::function<void(std::optional<wire::HotUpdateCatalogRes>)> onResult) {
    return SendKgServerEncrypted<wire::HotUpdateCatalogRes>(
        *net_, "/hotassets/catalog", std::nullopt,
        [onResult](std::optional<wire::HotUpdateCatalogRes> r) { if (onResult) onResult(std::move(r)); }, WarnLe,
        WarnNe);
}

Routine BackendAPI::SignAssetsToDownload(
    std::vector<std::string> relativeURLs,
    std::function<void(std::vector<std::pair<std::string, std::string>>)> onResult) {
    // The generic reply type is used because the members of `data` are named by the asset paths
    // themselves; the pairs are read from the raw text instead of from fixed fields.
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/hotassets/sign", Json{{"url_list", relativeURLs}},
        [onResult](std::optional<wire::TResBase> r) {
            if (!r) return;
            const auto data = DataObject(r->raw);
            if (!data) return;
            std::vector<std::pair<std::string, std::string>> signedUrls;
            for (const auto& [path, address] : data->items()) {
                // An entry whose address is not a string is left out, so the result can be shorter
                // than `relativeURLs`. Match the pairs by path, not by position.
                if (address.is_string()) signedUrls.emplace_back(path, address.get<std::string>());
            }
            if (onResult) onResult(std::move(signedUrls));
        },
        WarnLe, WarnNe, SendOptions{.timeout = kSignTimeout});
}

Routine BackendAPI::GetHotI18NPatch() {
    i18n::TranslationEngine* translation = ports_.translation;
    // The port's function is copied when the operation is made, so a reply uses the one that was
    // connected then. When it is set, it does the showing, and the language is not selected again
    // below.
    std::function<void(const std::string&)> onTextPatch = ports_.onTextPatch;
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/hotassets/translation", std::nullopt,
        [translation, onTextPatch](std::optional<wire::TResBase> r) {
            if (!r) return;
            // The translation reads the reply itself, refusing a bad one without losing the texts it holds.
            if (onTextPatch) onTextPatch(r->raw);
            const auto data = DataObject(r->raw);
            if (!data) return;
            std::unordered_map<std::string, std::unordered_map<std::string, std::string>> patch;
            for (const auto& [language, texts] : data->items()) {
                if (!texts.is_object()) continue;
                // The table is created before its texts are looked at, so a language with no
                // usable text still counts. {"en": {}, "fr": 5} gives a patch of size 1, holding
                // an empty "en".
                auto& table = patch[language];
                for (const auto& [key, text] : texts.items())
                    if (text.is_string()) table[key] = text.get<std::string>();
            }
            // An empty patch stops here, so texts stored by an earlier patch are kept.
            if (patch.empty()) {
                if (!onTextPatch) log::Info("No i18n hot update");
                return;
            }
            if (!onTextPatch) log::Info("Got {0} i18n hot update", patch.size());
            // The new patch replaces the stored dictionary whole; languages it lacks are not
            // carried over. The move must follow the size logged above and precede the selection
            // below, which is made for the new texts.
            if (auto* info = GlobalStaticInfo::Instance()) info->I18NHotUpdateDict = std::move(patch);
            if (!onTextPatch && translation) translation->SelectLanguage(translation->Language());
        },
        WarnLe, WarnNe);
}

Routine BackendAPI::GetHotMetaPatch() {
    SongMeta* songs = ports_.songs;
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/hotassets/songmeta", std::nullopt,
        [songs](std::optional<wire::TResBase> r) {
            if (!r) return;
            // Unlike the text patch, this does not go through DataObject: `data` of any JSON type
            // is passed on, and a reply without it is dropped with no warning.
            Json all = Json::parse(r->raw, nullptr, false);
            if (!all.is_object() || !all.contains("data")) return;
            // The fallback instance is looked up when the reply comes, not when the operation is
            // made, so it may be set up in between.
            SongMeta* target = songs ? songs : SongMeta::CommonInstance();
            if (target) target->UpdateMetaFromJSON(all["data"].dump());
        },
        WarnLe, WarnNe);
}

}  // namespace zv
