// One game-backend operation as the router sees it: a path, a method and a function that runs inside the
// request's transaction. A refusal is thrown and rolls the whole request back.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "online/wire/records.h"

namespace SQLite {
class Database;
}

namespace zv {
class Calendar;
}

namespace zv::server {

struct Secrets;
struct ServerContent;
class Store;

using Json = nlohmann::ordered_json;

// Logical error codes sent as `reason`. Name refusals use the numbers that the game's name prompt knows.
enum class Reason : int {
    BadInput = 1,
    NameTaken = 2,
    NameBlocked = 3,
    NameInvalid = 4,
    Overdraft = 10,
    // The gift-code routes answer in the numbers the game's gift dialog knows (1 or 2 not valid, 3 at its limit,
    // 4 expired, 5 already used by this player); other routes never send these meanings.
    GiftCodeNotValid = 1,
    GiftCodeAlreadyUsed = 5,
    UnknownMail = 30,
    MailAlreadyClaimed = wire::kReasonMailAlreadyClaimed,
    UnknownStyle = 40,
    StyleNotOwned = 41,
    UnknownCourse = 50,
    NoOpenRun = 51,
    NothingToServe = 60,
};

struct Refusal {
    Reason reason;
    std::string code;  // a short word for the log and the reply's "code"
};

struct RouteContext {
    Store& store;
    SQLite::Database& db;
    const ServerContent& content;
    const Secrets& secrets;
    const Calendar& calendar;
    std::string_view baseUrl;  // "http://127.0.0.1:port", what signed addresses and catalog addresses start with
    std::int64_t uid;
    const Json& body;  // an empty object for GET
    std::string_view deviceId;
    const std::filesystem::path& packsDir;  // may be empty: no packs to serve
};

using RouteFunction = Json (*)(RouteContext&);

struct Route {
    std::string_view path;  // below "/server"
    bool post;
    RouteFunction run;
};

[[nodiscard]] std::vector<Route> AccountRoutes();
[[nodiscard]] std::vector<Route> SaveRoutes();
[[nodiscard]] std::vector<Route> PlayRoutes();
[[nodiscard]] std::vector<Route> MailStyleRoutes();
[[nodiscard]] std::vector<Route> ContentRoutes();

// Helpers for route bodies.
[[noreturn]] void Refuse(Reason reason, std::string code);
[[nodiscard]] const Json& Member(const Json& body, std::string_view name);  // refuses when absent
[[nodiscard]] std::string TextMember(const Json& body, std::string_view name, std::size_t maxLength = 256);
[[nodiscard]] int IntMember(const Json& body, std::string_view name);
[[nodiscard]] Json Ok();  // {"status":"OK"}

}  // namespace zv::server
