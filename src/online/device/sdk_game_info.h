// What every request to the game's servers says of the client: a device id made once and kept in the device
// preferences, the channel and the language code; and the record in which a sign-in returns its user.
#pragma once

#include <string>

namespace zv {

class Preferences;

class SdkGameInfo {
public:
    struct UserInfo {
        std::string token;  // the game session token
        std::string email;  // the account's user id; the publisher user id here
    };

    static constexpr const char* kDeviceIdKey = "DeviceId";

    SdkGameInfo(Preferences& preferences, std::string systemLanguage);

    std::string channelId = "0";
    // The stored id, or a new random one (36 characters, lower-case 8-4-4-4-12) stored at once.
    [[nodiscard]] std::string deviceId();
    [[nodiscard]] std::string I18N() const;
    void GetServerInfo(std::string& outChannelId, std::string& outDeviceId, std::string& outI18N);

    // A system language (a POSIX locale such as "zh_TW.UTF-8" or a tag such as "zh-Hant") as the servers name it.
    [[nodiscard]] static std::string LanguageCode(const std::string& systemLanguage);
    [[nodiscard]] static std::string NewGuid();

private:
    Preferences* preferences_;
    std::string systemLanguage_;
};

}  // namespace zv
