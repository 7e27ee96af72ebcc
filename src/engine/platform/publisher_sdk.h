// The publisher's sign-in service, here on this machine: the first login on a data folder makes a user id and a
// random access token and keeps them in a store file that only its owner may read; later logins give the same
// account. Results reach the registered listener, as the real service's would. The token is never logged.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zv {

struct QolmUser {
    std::string userId;  // a decimal 64-bit integer
    std::string nick;
    std::string type;
    std::string accessToken;  // secret
};

class QolmUserListener {
public:
    virtual ~QolmUserListener() = default;
    virtual void LoginSucceeded(const QolmUser& user) = 0;
    virtual void LoginFailed(int code, const std::string& message) = 0;
    virtual void UserSwitched() = 0;
};

class PublisherSdk {
public:
    static constexpr int kScreenLandscape = 0;
    static constexpr int kCodeStoreUnusable = 1001;  // the store file cannot be read or written
    static constexpr const char* kStoreFileName = "publisher_account.json";

    explicit PublisherSdk(std::filesystem::path dataFolder);

    // Both modules report through `done(ok, code, message)`; an empty game id is refused.
    void InitAux(const std::string& gameId, int orientation, std::function<void(bool, int, std::string)> done);
    void InitLogin(const std::string& gameId, int orientation, std::function<void(bool, int, std::string)> done);
    void SetUserListener(std::shared_ptr<QolmUserListener> listener);
    // Reports to the listener before it returns.
    void Login();

    [[nodiscard]] const std::filesystem::path& StoreFile() const { return store_; }

private:
    // The stored account, made on first use; an error text when the store cannot be used.
    [[nodiscard]] std::optional<QolmUser> LoadOrCreate(std::string& error);

    std::filesystem::path store_;
    std::shared_ptr<QolmUserListener> listener_;
    bool initialised_ = false;
};

}  // namespace zv
