/*
 * Wraps OpenSSL's AES-128-CBC for whole messages held in memory. Seal writes the vector in front
 * of the cipher text, and Open takes it from there, so the key is all that both sides must share
 * beforehand. Failures while sealing or drawing random bytes throw, whereas Open answers bad input
 * with an empty optional. Keys come from raw bytes, hex text or the random generator.
 */
#include "online/wire/cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace zv::wire {
namespace {

// Lets the unique_ptr release the context on every way out, including the throws and early returns
// in Seal and Open.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

Context NewContext() {
    Context context(EVP_CIPHER_CTX_new());
    if (!context) throw std::runtime_error("cipher context could not be made");
    return context;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void FillRandom(std::uint8_t* out, std::size_t size) {
    // Anything but 1 means the buffer was not filled. Throwing here keeps a zeroed array from
    // being used as a key or vector.
    if (RAND_bytes(out, static_cast<int>(size)) != 1) throw std::runtime_error("no random bytes");
}

}  // namespace

std::optional<RequestKey> RequestKey::FromHex(std::string_view hex) {
    // With the length settled first, the index 2 * i + 1 below stays inside the text.
    if (hex.size() != kKeySize * 2) return std::nullopt;
    std::array<std::uint8_t, kKeySize> bytes{};
    for (std::size_t i = 0; i < kKeySize; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return RequestKey(bytes);
}

RequestKey RequestKey::Random() {
    std::array<std::uint8_t, kKeySize> bytes{};
    FillRandom(bytes.data(), bytes.size());
    return RequestKey(bytes);
}

std::string RequestKey::ToHex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes_) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0xF]);
    }
    return hex;
}

Iv RandomIv() {
    Iv iv{};
    FillRandom(iv.data(), iv.size());
    return iv;
}

// The same key, text and vector give the same output, so a caller that passes its own vector must
// not repeat it under one key. The overload without a vector draws a new one for each call.
std::string Seal(const RequestKey& key, std::string_view plain, const Iv& iv) {
    const Context context = NewContext();
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Bytes().data(), iv.data()) != 1)
        throw std::runtime_error("cipher could not start");
    // Room for the largest result, since padding adds 1 to 16 bytes. A text of 20 bytes reserves
    // 16 + 20 + 16 = 52.
    std::string out(kIvSize + plain.size() + kBlockSize, '\0');
    std::copy(iv.begin(), iv.end(), out.begin());
    auto* cursor = reinterpret_cast<unsigned char*>(out.data() + kIvSize);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), cursor, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        throw std::runtime_error("cipher failed");
    int tail = 0;
    if (EVP_EncryptFinal_ex(context.get(), cursor + written, &tail) != 1) throw std::runtime_error("cipher failed");
    // Cuts off the unused room. For those 20 bytes the update writes 16 and the final step 16
    // more, so 48 remain.
    out.resize(kIvSize + static_cast<std::size_t>(written + tail));
    return out;
}

std::string Seal(const RequestKey& key, std::string_view plain) { return Seal(key, plain, RandomIv()); }

std::optional<std::string> Open(const RequestKey& key, std::string_view sealed) {
    // Comes before the vector is read, so that its 16 bytes are known to exist. A body of 40 bytes
    // is refused, because the 24 after the vector are not whole blocks.
    if (sealed.size() < kIvSize + kBlockSize || (sealed.size() - kIvSize) % kBlockSize != 0) return std::nullopt;
    const auto* iv = reinterpret_cast<const unsigned char*>(sealed.data());
    const Context context = NewContext();
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Bytes().data(), iv) != 1)
        return std::nullopt;
    const std::string_view cipher = sealed.substr(kIvSize);
    std::string out(cipher.size() + kBlockSize, '\0');
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // The padding is checked only in this step, so nothing may be returned before it succeeds. It
    // also delivers the last block without its padding: for the 20-byte text, written is 16 and
    // tail is 4.
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace zv::wire
