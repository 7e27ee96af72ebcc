/*
 * Loads the backend's JSON content from one folder into a ServerContent, or returns an error text.
 * The helpers report failures by throwing, and LoadServerContent turns any standard exception into
 * that text.
 */
#include "server/content.h"

#include <algorithm>

#include "base/durable_file.h"

namespace zv::server {
namespace {

using Json = nlohmann::ordered_json;

Json ReadJson(const std::filesystem::path& file) {
    const auto text = ReadWholeFile(file);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(file.string() + " is not valid JSON");
    return j;
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// A missing required field throws through at() or get(), while value() supplies defaults for
// optional ones. The content is built in a local, so a failure midway hands out nothing partial.
std::variant<ServerContent, std::string> LoadServerContent(const std::filesystem::path& folder) {
    try {
        ServerContent content;
        const Json mails = ReadJson(folder / "mail.json");
        for (const auto& [name, mail] : mails.items()) {
            MailTemplate t;
            t.title = mail.at("title").get<std::string>();
            t.senderName = mail.at("sender_name").get<std::string>();
            t.content = mail.at("content").get<std::string>();
            t.items = mail.value("item", Json::array());
            t.links = mail.value("link", Json::array());
            t.expireDays = mail.value("expire_days", 0);
            content.mails[name] = std::move(t);
        }
        const Json gifts = ReadJson(folder / "gift_codes.json");
        for (const auto& [code, gift] : gifts.items()) {
            GiftCode g;
            g.items = gift.at("item");
            g.message = gift.value("message", "");
            // Stored in upper case, so codes that differ only in case share one entry and the last
            // one wins.
            content.giftCodes[Upper(code)] = std::move(g);
        }
        content.shop = ReadJson(folder / "shop.json");
        content.courses = ReadJson(folder / "courses.json");
        content.serverState = ReadJson(folder / "server_state.json");
        content.translation = ReadJson(folder / "translation.json");
        content.songMeta = ReadJson(folder / "song_meta.json");
        const Json blocked = ReadJson(folder / "blocked_names.json");
        for (const auto& word : blocked) content.blockedNameWords.push_back(Lower(word.get<std::string>()));
        // Checked at load so that a folder without these two templates fails here and not later.
        if (!content.mails.contains("welcome") || !content.mails.contains("storm_rage"))
            throw std::runtime_error("mail.json needs the \"welcome\" and \"storm_rage\" mails");
        if (!content.courses.is_array() || !content.shop.is_object())
            throw std::runtime_error("courses.json must be a list and shop.json an object");
        return content;
    } catch (const std::exception& e) {
        // Names the folder in front of the cause, as not every exception text says where it arose.
        return "backend content in " + folder.string() + ": " + e.what();
    }
}

}  // namespace zv::server
