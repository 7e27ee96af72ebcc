// The exchange of a free single for data particles. The pending save changes go first; then the unlock is written
// and sent together with the charge as one change, so the backend applies both or neither: a refusal drops the
// unlock again and charges nothing. Runs on the backend's request host, so it finishes after the store closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/catalogue/song_meta.h"
#include "engine/routine/routine.h"

namespace zv {

class BackendAPI;
struct SaveState;

// The dialogs of the exchange; each routine ends when its dialog has closed.
class ExchangeDialogs {
public:
    virtual ~ExchangeDialogs() = default;
    virtual Routine Message(std::string titleKey, std::string bodyKey) = 0;
    // `body` is the finished text.
    virtual Routine YesOrNo(std::string titleKey, std::string body, bool* yes) = 0;
    virtual Routine UnlockTrack(SongMeta::Item track) = 0;
    [[nodiscard]] virtual std::string Text(const std::string& key) const = 0;
};

struct ExchangeContext {
    BackendAPI* api = nullptr;
    SaveState* save = nullptr;
    ExchangeDialogs* dialogs = nullptr;
    std::string contestId;  // of the challenge session's contest record, "" when none
    int contestStage = 0;
    int64_t serverTime = 0;
};

enum class ExchangeOutcome { AlreadyOwned, HeldByContest, NotEnough, Declined, SyncFailed, Refused, Exchanged };

// `owned` is told once the track is the player's (the card may be gone by then; the caller checks), `finished`
// at the end with how it went.
Routine ExchangeSingle(ExchangeContext context, SongMeta::Item track, std::function<void()> owned,
                       std::function<void(ExchangeOutcome)> finished);

// The game's dialogs.
[[nodiscard]] std::unique_ptr<ExchangeDialogs> MakeGameExchangeDialogs();

}  // namespace zv
