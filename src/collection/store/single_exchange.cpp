/*
 * Runs one exchange as a single coroutine that checks ownership, contest and balance, asks the
 * player, and then syncs twice with the backend: once to clear pending changes, once with the
 * unlock and its charge. A step that fails sets result and leaves early, and the Report object
 * passes that result on when the coroutine's locals are destroyed. The dialogs come through an
 * interface, which an adapter class maps onto the game's own.
 */
#include "collection/store/single_exchange.h"

#include "base/log.h"
#include "base/text_format.h"
#include "collection/store/store_products.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "online/backend/backend_api.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"

namespace zv {

using ui::UiText;


Routine ExchangeSingle(ExchangeContext context, SongMeta::Item track, std::function<void()> owned,
                       std::function<void(ExchangeOutcome)> finished) {
    ExchangeOutcome result = ExchangeOutcome::AlreadyOwned;
    // Told on every way out, also when the routine is stopped.
    struct Report {
        // Points at finished and result, which both outlive report: locals are destroyed in
        // reverse order and the parameters after them.
        std::function<void(ExchangeOutcome)>* done;
        ExchangeOutcome* value;
        ~Report() {
            if (*done) (*done)(*value);
        }
    } report{&finished, &result};

    SaveState& save = *context.save;
    TrackUnlockStorage unlocks(save);
    if (unlocks.IsAnyDifficultyUnlocked(track.address)) co_return;

    if (ContestHoldsBack(track.address, context.contestId, context.contestStage, context.serverTime)) {
        result = ExchangeOutcome::HeldByContest;
        auto notice = context.dialogs->Message("dialog_title_hint", "dialog_body_emancipator");
        co_await notice;
        co_return;
    }

    const int cost = SingleCost(track);
    DictStorage dict(save);
    log::Info("DbLifetime.Service().Dict().DataParticle = {0}, costDataParticle = {1}", dict.DataParticle(), cost);
    // A balance equal to the cost is enough.
    if (dict.DataParticle() < cost) {
        result = ExchangeOutcome::NotEnough;
        auto notice = context.dialogs->Message("dialog_title_cannot_exchange", "dialog_body_no_enough_data_particles");
        co_await notice;
        co_return;
    }

    // Lives in the coroutine frame, so the dialog can write to it while the routine waits; it
    // stays false unless the player agrees.
    bool yes = false;
    const std::string body = FormatText(
        context.dialogs->Text("dialog_body_confirm_exchange_single_with_data_particles"), cost, track.title);
    auto question = context.dialogs->YesOrNo("dialog_title_confirm_exchange", body, &yes);
    co_await question;
    if (!yes) {
        result = ExchangeOutcome::Declined;
        co_return;
    }

    // What was pending goes on its own, so that the exchange carries nothing but its unlock.
    bool flushed = false;
    auto flush = context.api->SyncRoutine([&flushed] { flushed = true; }, false, 0, 0, false);
    co_await flush;
    if (!flushed) {
        result = ExchangeOutcome::SyncFailed;
        co_return;
    }

    // The unlock is written before the second sync, since that sync is what carries it to the
    // backend, with the charge as a negative amount.
    unlocks.Unlock(track.address, 3);
    bool paid = false;
    auto pay = context.api->SyncRoutine([&paid] { paid = true; }, false, 0, -cost, true);
    co_await pay;
    if (!paid) {
        result = ExchangeOutcome::Refused;
        co_return;
    }
    result = ExchangeOutcome::Exchanged;
    // Runs before the last dialog is awaited, so the caller can redraw while it is open. With
    // result already set, a stop during the dialog still reports Exchanged.
    if (owned) owned();
    auto dialog = context.dialogs->UnlockTrack(track);
    co_await dialog;
}

}  // namespace zv

namespace zv {
namespace {
class GameExchangeDialogs final : public ExchangeDialogs {
public:
    Routine Message(std::string titleKey, std::string bodyKey) override {
        return ui::Dialogs::Confirm(UiText(titleKey), UiText(bodyKey), {}, "");
    }
    Routine YesOrNo(std::string titleKey, std::string body, bool* yes) override {
        *yes = false;
        // The callback writes through the pointer after this call returns, so the caller's bool
        // has to live until the dialog closes.
        return ui::Dialogs::YesOrNo(UiText(titleKey), std::move(body), [yes] { *yes = true; }, {}, "", "");
    }
    Routine UnlockTrack(SongMeta::Item track) override {
        ui::UnlockTrackInfo info;
        info.address = track.address;
        info.title = track.title;
        info.musician = track.musician;
        info.genre = track.genre;
        info.comment = track.comment;
        info.illustrator = track.illustrator;
        return ui::Dialogs::UnlockTrack(std::move(info), {});
    }
    [[nodiscard]] std::string Text(const std::string& key) const override { return UiText(key); }
};
}  // namespace

std::unique_ptr<ExchangeDialogs> MakeGameExchangeDialogs() { return std::make_unique<GameExchangeDialogs>(); }

}  // namespace zv
