// The translation's ports served by the engine: the device preferences, and web addresses read through the game's
// HTTP client.
#pragma once

#include <memory>
#include <string>

#include "i18n/file_helper.h"
#include "i18n/preference_store.h"

namespace zv {
class Preferences;
namespace net {
class HttpClient;
}
}  // namespace zv

namespace zv::i18n {

class EnginePreferenceStore final : public PreferenceStore {
public:
    explicit EnginePreferenceStore(Preferences& preferences) : preferences_(preferences) {}
    void SetString(std::string_view key, std::string_view value) override;
    // A failed write is logged; the value stays in memory.
    void Save() override;

private:
    Preferences& preferences_;
};

// GETs through the client; each poll lets the client hand out what has finished.
class HttpWebGetter final : public WebGetter {
public:
    explicit HttpWebGetter(net::HttpClient& client) : client_(client) {}
    [[nodiscard]] std::unique_ptr<PendingGet> Get(const std::string& url) override;

    // Longer than the reader's own limit of polls, so that the reader's time-out is the one that speaks.
    static constexpr double kRequestTimeout = 30.0;

private:
    net::HttpClient& client_;
};

}  // namespace zv::i18n
