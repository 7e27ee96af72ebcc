/*
 * Plays the sign-in service from a local store file. InitLogin must be given a game id before
 * Login can succeed, and a listener must be set to hear the result. Login then reads the stored
 * account or makes one, and calls the listener directly. A store that exists but cannot be used is
 * reported as a failure and left as it is, so an account is never silently replaced.
 */
#include "engine/platform/publisher_sdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>

#include "base/durable_file.h"

namespace zv {
namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr int kCodeNotInitialised = 1000;

std::string RandomHex(std::size_t bytes) {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned>(device() & 0xFFu);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xFu];
    }
    return out;
}

// The upper bound, 2^62, fits a signed 64-bit integer; the lower one gives at least 13 digits,
// which the nickname relies on.
std::int64_t RandomUserId() {
    std::random_device device;
    // Positive and of many digits, as the service's ids are.
    std::uniform_int_distribution<std::int64_t> range(1'000'000'000'000LL, (std::int64_t{1} << 62));
    std::mt19937_64 generator((std::uint64_t{device()} << 32) ^ device());
    return range(generator);
}

// Owner-only from its first byte: the file is made 0600, synced, then renamed into place.
std::optional<std::string> WriteOwnerOnly(const std::filesystem::path& path, const std::string& bytes) {
    // A failure here is not lost: opening the temporary file then fails and is reported.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Beside the target, so that the rename stays within one file system and replaces the store in
    // one step.
    const auto temporary = path.string() + ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL, after the unlink, makes sure the file is a new one with this mode, not an existing
    // file with wider permissions.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return "cannot write " + temporary;
    // A short write counts as failure. The sync comes before the rename, so the final name never
    // points to contents not yet on disk.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return "cannot write " + path.string();
    }
    // Syncing the folder makes the rename itself last through a power cut; a failure here is
    // ignored, as the file is already in place.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace

PublisherSdk::PublisherSdk(std::filesystem::path dataFolder) : store_(std::move(dataFolder) / kStoreFileName) {}

void PublisherSdk::InitAux(const std::string& gameId, int, std::function<void(bool, int, std::string)> done) {
    // Keeps no state: success here does not let Login through.
    if (done) gameId.empty() ? done(false, kCodeNotInitialised, "no game id") : done(true, 0, "");
}

void PublisherSdk::InitLogin(const std::string& gameId, int, std::function<void(bool, int, std::string)> done) {
    // The latest call decides: an empty id after a good one turns Login off again.
    initialised_ = !gameId.empty();
    if (done) initialised_ ? done(true, 0, "") : done(false, kCodeNotInitialised, "no game id");
}

void PublisherSdk::SetUserListener(std::shared_ptr<QolmUserListener> listener) {
    listener_ = std::move(listener);
}

void PublisherSdk::Login() {
    // Without a listener nothing happens, and no account is made.
    if (!listener_) return;
    if (!initialised_) {
        listener_->LoginFailed(kCodeNotInitialised, "the sign-in service is not initialised");
        return;
    }
    std::string error;
    if (auto user = LoadOrCreate(error)) {
        listener_->LoginSucceeded(*user);
    } else {
        listener_->LoginFailed(kCodeStoreUnusable, error);
    }
}

std::optional<QolmUser> PublisherSdk::LoadOrCreate(std::string& error) {
    std::error_code exists;
    if (std::filesystem::exists(store_, exists)) {
        struct stat info {};
        // Any group or other permission bit is enough to refuse: 0600 passes, 0640 does not.
        if (::stat(store_.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            // Someone else could have read the token; it is not used.
            error = "the account store is readable by others: " + store_.string();
            return std::nullopt;
        }
        const auto text = ReadWholeFile(store_);
        const auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // The object check must come first, since value() throws on other kinds. An unreadable
        // file is a null here and fails it; a missing key becomes null and fails is_string.
        if (!j.is_object() || !j.value("userId", nlohmann::json()).is_string() ||
            !j.value("accessToken", nlohmann::json()).is_string()) {
            error = "the account store is damaged: " + store_.string();
            return std::nullopt;
        }
        return QolmUser{j["userId"].get<std::string>(), j.value("nick", ""), j.value("type", "local"),
                        j["accessToken"].get<std::string>()};
    }
    QolmUser user{std::to_string(RandomUserId()), "", "local", RandomHex(kTokenBytes)};
    // The last four digits: an id ending in 4821 gives "Player4821".
    user.nick = "Player" + user.userId.substr(user.userId.size() - 4);
    const nlohmann::json j{
        {"userId", user.userId}, {"nick", user.nick}, {"type", user.type}, {"accessToken", user.accessToken}};
    // The account is handed out only once stored; otherwise the next login would give a different
    // one.
    if (auto problem = WriteOwnerOnly(store_, j.dump())) {
        error = *problem;
        return std::nullopt;
    }
    return user;
}

}  // namespace zv
