// Content without an account's data: the catalog version, signed pack addresses, text patches and the shop.
#include "base/clock.h"
#include "base/durable_file.h"
#include "server/content.h"
#include "server/paths.h"
#include "server/route.h"
#include "server/secrets.h"

namespace zv::server {
namespace {

constexpr std::int64_t kSignedAddressLifetime = 6 * 3600;  // seconds; a slow download must still finish
constexpr std::size_t kMaxSignedPaths = 10000;
constexpr std::size_t kMaxPackPath = 512;

Json Catalog(RouteContext& c) {
    const auto published = PublishedCatalog(c.packsDir);
    if (!published) Refuse(Reason::NothingToServe, "no catalog");
    Json reply = Ok();
    reply["url"] = {{"catalog", std::string(c.baseUrl) + "/content/" + published->catalog},
                    {"checksum", std::string(c.baseUrl) + "/content/" + published->checksum}};
    reply["version"] = published->version;
    return reply;
}

Json Sign(RouteContext& c) {
    const Json& list = Member(c.body, "url_list");
    if (!list.is_array() || list.size() > kMaxSignedPaths) Refuse(Reason::BadInput, "url_list is not a list");
    const std::string expires = std::to_string(c.calendar.UnixSeconds() + kSignedAddressLifetime);
    Json data = Json::object();
    for (const auto& entry : list) {
        if (!entry.is_string() || entry.get<std::string>().size() > kMaxPackPath)
            Refuse(Reason::BadInput, "pack path is not text");
        std::string path = entry.get<std::string>();
        if (!FileInside(c.packsDir.empty() ? std::filesystem::path("/nonexistent") : c.packsDir, path))
            Refuse(Reason::BadInput, "pack path leads outside the packs");
        std::string relative = path;
        while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
        data[path] = std::string(c.baseUrl) + "/packs/" + relative + "?expires=" + expires +
                     "&sig=" + server::Sign(c.secrets, relative + "\n" + expires);
    }
    Json reply = Ok();
    reply["data"] = std::move(data);
    return reply;
}

Json Translation(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = c.content.translation;
    return reply;
}

Json SongMeta(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = c.content.songMeta;
    return reply;
}

// The game keeps this reply whole as its product list, so it carries nothing but products.
Json Shop(RouteContext& c) { return c.content.shop; }

}  // namespace

std::vector<Route> ContentRoutes() {
    return {
        {"/hotassets/catalog", false, Catalog},       {"/hotassets/sign", true, Sign},
        {"/hotassets/translation", false, Translation}, {"/hotassets/songmeta", false, SongMeta},
        {"/shop/get_list", false, Shop},
    };
}

}  // namespace zv::server
