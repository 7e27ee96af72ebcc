// The request headers every backend call carries, in the order they are sent, and the reply headers that are read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::wire {

inline constexpr std::string_view kPathBase = "/server";  // game-backend paths sit under this prefix
inline constexpr int kApiVersion = 79;
inline constexpr std::string_view kPlatform = "Android";
inline constexpr std::string_view kBodyContentType = "application/octet-stream";
inline constexpr std::string_view kAccountContentType = "application/json;charset=utf-8";

namespace header {
inline constexpr std::string_view kLanguage = "X-Language";
inline constexpr std::string_view kGameVersion = "X-game-version";
inline constexpr std::string_view kGameBuild = "X-game-build";
inline constexpr std::string_view kApiVersion = "X-api-version";
inline constexpr std::string_view kPlatform = "X-platform";
inline constexpr std::string_view kDeviceId = "X-Device-Id";
inline constexpr std::string_view kSession = "X-Session";
inline constexpr std::string_view kUid = "X-UID";
// Reply headers.
inline constexpr std::string_view kNewSession = "X-New-session";
inline constexpr std::string_view kBanMessage = "X-Ban-Msg";  // Base64 of UTF-8 text; may repeat
}  // namespace header

// What a client says about itself on every request.
struct ClientHeaders {
    std::string language = "en";
    std::string gameVersion;
    std::string gameBuild;
    std::string deviceId;
    std::string session;
    std::string uid;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The eight headers in the order the backend's peers send them.
[[nodiscard]] HeaderList RequestHeaders(const ClientHeaders& client);

// Header names compare without regard to letter case.
[[nodiscard]] bool HeaderNameEquals(std::string_view a, std::string_view b);

// The first value of a header, if present.
[[nodiscard]] std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name);

// Standard Base64 with padding, as the ban notices use it.
[[nodiscard]] std::string Base64Encode(std::string_view bytes);
// Nothing when the text is not well-formed Base64.
[[nodiscard]] std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zv::wire
