// The backend's database: one SQLite file per data folder, written through one transaction per request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace SQLite {
class Database;
}

namespace zv::server {

// Wallet caps, the same as the game's own.
inline constexpr int kDataParticleCap = 999999;
inline constexpr int kNavidataCap = 9999;

struct Account {
    std::int64_t uid = 0;
    std::string username;
    std::string usernameId;
    int dp = 0;
    int navi = 0;
    int rating = 0;
    int isFoolSp = 0;
    int maxClearCommonChallenge = 0;
    std::string background;
    std::string title;
    std::string lastDeviceId;
};

class Store {
public:
    // Opens or creates DIR/backend.db. A file that is not a database, or of a newer layout, is reported and left alone.
    [[nodiscard]] static std::variant<std::unique_ptr<Store>, std::string> Open(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    [[nodiscard]] SQLite::Database& Db() { return *db_; }

    [[nodiscard]] std::optional<Account> FindAccount(std::int64_t uid);
    void SaveAccount(const Account& account);

private:
    explicit Store(std::unique_ptr<SQLite::Database> db);
    std::unique_ptr<SQLite::Database> db_;
};

}  // namespace zv::server
