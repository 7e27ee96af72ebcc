// What the backend serves that is data, not code: mail, gift codes, the shop, courses, the server-state document
// and the text patches. Read once at start from assets/server/.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zv::server {

struct MailTemplate {
    std::string title;
    std::string senderName;
    std::string content;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();  // [{"type", "count", "id"}]
    nlohmann::ordered_json links = nlohmann::ordered_json::array();  // [{"addr", "text"}]
    int expireDays = 0;                                               // 0 never expires
};

struct GiftCode {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();  // what it gives, as mail attachments do
    std::string message;                                              // the reply text of the publisher's codes
};

struct ServerContent {
    std::map<std::string, MailTemplate> mails;  // by template name: "welcome", "storm_rage", ...
    std::map<std::string, GiftCode> giftCodes;  // by code, upper case
    nlohmann::ordered_json shop = nlohmann::ordered_json::object();
    nlohmann::ordered_json courses = nlohmann::ordered_json::array();
    nlohmann::ordered_json serverState = nlohmann::ordered_json::object();
    nlohmann::ordered_json translation = nlohmann::ordered_json::object();
    nlohmann::ordered_json songMeta = nlohmann::ordered_json::object();
    std::vector<std::string> blockedNameWords;  // lower case
};

// Nothing of a broken folder is half-used: any unreadable file is reported and the backend does not start.
[[nodiscard]] std::variant<ServerContent, std::string> LoadServerContent(const std::filesystem::path& folder);

}  // namespace zv::server
