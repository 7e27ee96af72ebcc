// Mail and style operations. Every body is built when the operation is made, not when it is sent.
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "online/backend/backend_api.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

void WarnNe(const std::string& message) { log::Warning("NE {}", message); }

// One style in the form shared by the update and acknowledge requests. UnlockStyle writes the same
// two fields itself because it sends `is_new` beside them.
Json StyleElement(StyleKind type, const std::string& id) {
    return Json{{"style_type", std::string(StyleTypeWireName(type))}, {"style_id", id}};
}

}  // namespace

Routine BackendAPI::ReadMailRoutine(std::function<void(std::optional<wire::MailEntries>)> onResult) {
    // As with the catalog version, a failure is only logged, and `onResult` is called from the
    // success callback alone, possibly with none.
    return SendKgServerEncrypted<wire::MailEntries>(
        *net_, "/user/get_mail", std::nullopt,
        [onResult](std::optional<wire::MailEntries> r) { if (onResult) onResult(std::move(r)); },
        [](int code) { log::Warning("LE {}", code); }, WarnNe);
}

Routine BackendAPI::ConfirmReadMailRoutine(std::string mailId) {
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/read_mail", Json{{"mail_id", mailId}},
        [mailId](std::optional<wire::TResBase>) { log::Info("Read mail {}", mailId); },
        [mailId](int code) { log::Warning("Read mail {0}: LE {1}", mailId, code); }, WarnNe,
        SendOptions{.quiet = true});
}

Routine BackendAPI::GetMailItemRoutine(std::string mailId, std::function<void(bool)> onResult) {
    // Both handlers write this flag and the routine reads it after the await. It starts false, so
    // a network failure, whose handler only logs, reports false.
    auto accepted = std::make_shared<bool>(false);
    auto call = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/get_mail_item", Json{{"mail_id", mailId}},
        [mailId, accepted](std::optional<wire::TResBase> r) {
            *accepted = true;
            log::Info("Get mail item from {}: {}", mailId, r ? r->status : std::string());
        },
        [mailId, accepted](int code) {
            log::Warning("Get mail item from {0}: LE {1}", mailId, code);
            // Granted by an earlier try whose answer never came: the attachments are the player's.
            if (code == wire::kReasonMailAlreadyClaimed) *accepted = true;
        },
        WarnNe);
    // The claim must finish before the user information is requested, or the totals could be those
    // from before the attachments were added. `onResult` comes after both, so its listener runs
    // once the refresh has ended.
    co_await call;
    // Whatever the outcome, the wallet and the header show the totals the server now holds.
    co_await RefreshUserInfoRoutine();
    if (onResult) onResult(*accepted);
}

Routine BackendAPI::FetchStylesRoutine() {
    return SendKgServerEncrypted<wire::StyleReturn>(
        *net_, "/user/get_style_list", std::nullopt,
        [this](std::optional<wire::StyleReturn> r) {
            // A reply without data leaves the owned styles as they are.
            if (r) ResolveStyles(r->data);
        },
        [](int code) { log::Warning("Fetch styles: LE {0}", code); }, WarnNe);
}

// The style joins the local set only in the success callback, so a refused unlock does not show as
// owned. `isNew` goes to the backend and is not kept here.
Routine BackendAPI::UnlockStyle(StyleKind styleType, std::string styleId, bool isNew) {
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/unlock_style",
        Json{{"style_type", std::string(StyleTypeWireName(styleType))}, {"style_id", styleId}, {"is_new", isNew}},
        [this, styleType, styleId](std::optional<wire::TResBase>) {
            // The set holds pairs of kind and id, so unlocking the same style twice adds nothing,
            // while the same id under two kinds makes two entries.
            StyleOwnSet.emplace(styleType, styleId);
            log::Info("Unlocked style {}", styleId);
        },
        [styleId](int code) { log::Warning("Unlocked style {0}: LE {1}", styleId, code); }, WarnNe);
}

Routine BackendAPI::UpdateStyleRoutine(StyleKind styleType, std::string styleId) {
    // Json::array states outright that the value is a list of one element; a bare brace list
    // leaves nlohmann to decide between an array and an object. No local state changes on success.
    return SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/update_style", Json{{"update_list", Json::array({StyleElement(styleType, styleId)})}},
        [styleId](std::optional<wire::TResBase>) { log::Info("Update style {}", styleId); },
        [styleId](int code) { log::Warning("Update style {0}: LE {1}", styleId, code); }, WarnNe);
}

// NewStyleOwnList holds bare ids, so each is turned into its kind and id through the style reader
// before sending. With no reader connected every id is logged as unknown and the request carries
// an empty list.
Routine BackendAPI::AcknowledgeStylesRoutine() {
    Json list = Json::array();
    for (const auto& id : NewStyleOwnList) {
        const auto style = ports_.styles ? ports_.styles->Style(id) : std::nullopt;
        // An id the reader cannot place is skipped so that the others can still be acknowledged.
        if (style) list.push_back(StyleElement(style->first, style->second));
        else log::Warning("ACK styles: unknown style '{}'", id);
    }
    return SendKgServerEncrypted<wire::StyleReturn>(
        *net_, "/user/read_style", Json{{"style_list", std::move(list)}},
        [this](std::optional<wire::StyleReturn>) {
            // Cleared only in the success callback: after a failure the ids stay and the next call
            // sends them again.
            NewStyleOwnList.clear();
            log::Info("ACK styles");
        },
        [](int code) { log::Warning("ACK styles: LE {0}", code); }, WarnNe);
}

}  // namespace zv
