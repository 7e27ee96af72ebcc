/*
 * Keeps the two keys in one JSON file and does the hashing, signing and comparing that rests on
 * them or on random tokens. Loading either parses the existing file or draws new keys and writes
 * them through the durable writer before handing them out. Digests, tokens and the stored signing
 * key all pass through one hex encoder, so they share the lowercase form.
 */
#include "server/secrets.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/durable_file.h"

namespace zv::server {
namespace {

// Two digits for each byte, high half first: 0xA7 becomes "a7", and a 32-byte digest becomes 64
// characters.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0xF]);
    }
    return out;
}

}  // namespace

// Returns nullopt on success and a message on failure. The bytes go to a sibling ".tmp" file that
// is renamed over the target only once complete, so a failed write leaves the earlier file as it
// was.
std::optional<std::string> WritePrivateFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + temporary.string();
    ::fchmod(fd, 0600);  // an old temporary file may have had other permissions
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return "cannot write " + temporary.string();
        }
        done += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename; otherwise a power loss could leave the
    // final name on an empty or partial file.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) return "cannot sync " + temporary.string();
    std::filesystem::rename(temporary, path, error);
    if (error) return "cannot replace " + path.string() + ": " + error.message();
    // The rename is an entry in the directory, which needs its own sync to survive a power loss.
    // The new file is already in place here, so a directory that cannot be opened is not reported
    // as an error.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::variant<Secrets, std::string> LoadOrCreateSecrets(const std::filesystem::path& dataDir) {
    const auto path = dataDir / "secrets.json";
    if (std::filesystem::exists(path)) {
        const auto text = ReadWholeFile(path);
        if (!text) return "cannot read " + path.string();
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object() || !j.contains("requestKey") || !j["requestKey"].is_string() ||
            !j.contains("signingKey") || !j["signingKey"].is_string())
            return path.string() + " is damaged; move it away to make new keys (clients must then be given the new key)";
        const auto key = wire::RequestKey::FromHex(j["requestKey"].get<std::string>());
        const auto signing = j["signingKey"].get<std::string>();
        if (!key || signing.size() != 64) return path.string() + " holds malformed keys";
        Secrets secrets{*key, {}};
        // Byte i comes from characters 2i and 2i+1, so i = 3 reads characters 6 and 7, and "a0"
        // there gives 160. The length test above keeps each pair inside the text.
        for (std::size_t i = 0; i < secrets.signingKey.size(); ++i)
            secrets.signingKey[i] = static_cast<std::uint8_t>(std::stoi(signing.substr(2 * i, 2), nullptr, 16));
        return secrets;
    }
    Secrets secrets{wire::RequestKey::Random(), {}};
    if (RAND_bytes(secrets.signingKey.data(), static_cast<int>(secrets.signingKey.size())) != 1)
        return std::string("no random bytes for the signing key");
    const nlohmann::json j = {{"requestKey", secrets.requestKey.ToHex()},
                              {"signingKey", Hex(secrets.signingKey.data(), secrets.signingKey.size())}};
    // New keys are returned only after they are on disk. Handing them out after a failed write
    // would lose them at the next start.
    if (auto error = WritePrivateFile(path, j.dump(2))) return *error;
    return secrets;
}

// No salt goes in, so equal tokens give equal hashes and a stored hash can be found with a plain
// equality query.
std::string HashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

std::string RandomToken(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

std::string Sign(const Secrets& secrets, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secrets.signingKey.data(), static_cast<int>(secrets.signingKey.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return Hex(digest, size);
}

// CRYPTO_memcmp reads the same count from both sides, so the lengths must match first. Texts of
// different length return early; only the contents are compared in constant time.
bool SameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zv::server
