// The few web pages the game opens in the browser: privacy policy, user agreement, the name change, the
// forgotten password of e-mail accounts and the event rankings hand-off. Every value shown is escaped.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "server/http_types.h"

namespace SQLite {
class Database;
}

namespace zv::server {

struct CredentialContext;
struct ServerContent;

struct WebContext {
    SQLite::Database& db;
    const ServerContent& content;
    const std::filesystem::path& pagesDir;  // assets/server/pages
    CredentialContext& credentials;
};

[[nodiscard]] std::optional<HttpReply> HandleWebPages(std::string_view path, std::string_view query,
                                                      const HttpRequest& request, WebContext& context);

// Decodes "a=b&c=d" with percent escapes and '+' for blanks; a malformed escape is kept as it stands.
[[nodiscard]] std::string FormValue(std::string_view form, std::string_view name);
[[nodiscard]] std::string EscapeHtml(std::string_view text);

}  // namespace zv::server
