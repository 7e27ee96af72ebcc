/*
 * Supplies the device id, channel and language code that go with requests. The id is read from the
 * preferences or made and stored on first use, while the language code is worked out anew from the
 * system language at each call.
 */
#include "online/device/sdk_game_info.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/platform/preferences.h"

namespace zv {

SdkGameInfo::SdkGameInfo(Preferences& preferences, std::string systemLanguage)
    : preferences_(&preferences), systemLanguage_(std::move(systemLanguage)) {}

std::string SdkGameInfo::NewGuid() {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        unsigned digit = device() & 0xFu;
        if (i == 12) digit = 4;                     // version 4: random
        // Keeps two random bits under a fixed top bit: 0xF gives 8 | 3 = 11, so this digit is 8,
        // 9, a or b.
        if (i == 16) digit = 8 | (digit & 0x3u);   // the standard variant
        out += kDigits[digit];
        // Dashes follow digits 8, 12, 16 and 20, so 32 digits and 4 dashes make 36 characters.
        if (i == 7 || i == 11 || i == 15 || i == 19) out += '-';
    }
    return out;
}

std::string SdkGameInfo::deviceId() {
    if (preferences_->HasKey(kDeviceIdKey)) return preferences_->GetString(kDeviceIdKey);
    std::string id = NewGuid();
    preferences_->SetString(kDeviceIdKey, id);
    return id;
}

std::string SdkGameInfo::LanguageCode(const std::string& systemLanguage) {
    std::string lower = systemLanguage;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Makes both spellings alike for the prefix tests: "zh_TW.UTF-8" becomes "zh-tw.utf-8" and is
    // taken as traditional.
    std::replace(lower.begin(), lower.end(), '_', '-');
    if (lower.starts_with("ja")) return "ja-JP";
    if (lower.starts_with("zh")) {
        const bool traditional = lower.find("hant") != std::string::npos || lower.starts_with("zh-tw") ||
                                 lower.starts_with("zh-hk") || lower.starts_with("zh-mo");
        return traditional ? "zh-CHT" : "zh-CN";
    }
    // Any other language, and an empty text, falls back to English.
    return "en-US";
}

std::string SdkGameInfo::I18N() const { return LanguageCode(systemLanguage_); }

void SdkGameInfo::GetServerInfo(std::string& outChannelId, std::string& outDeviceId, std::string& outI18N) {
    outChannelId = channelId;
    outDeviceId = deviceId();
    outI18N = I18N();
}

}  // namespace zv
