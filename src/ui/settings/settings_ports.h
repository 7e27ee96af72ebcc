// What the settings screens reach of the layers above the interface: the backend client (gift codes, the save's
// upload, the account), the play's hand-over slots and the calibration screen's entry. The game connects them
// once; an unconnected port does nothing and is logged.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/routine/routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zv {
class Chart;
}

namespace zv::ui {

struct PublisherGiftReply {
    std::string status;
    std::string msg;
};

struct SettingsPorts {
    // Uploads the save's pending changes: no completion, not quiet, no currency changes.
    std::function<void()> startSaveSync;
    // The same, quiet: no busy overlay, no error dialog (the guides' read flags).
    std::function<void()> startQuietSaveSync;
    // The backend gift code: `done` gets 0 or the server's logical error code; a network error calls nothing.
    std::function<Routine(std::string code, std::function<void(int)> done)> giftCode;
    // The publisher's gift code: `done` gets the reply; errors call nothing.
    std::function<Routine(std::string code, std::function<void(PublisherGiftReply)> done)> publisherGiftCode;
    std::function<Routine()> refreshUserInfo;
    std::function<std::string()> sessionToken;
    // The signed-in platform player, or none.
    std::function<std::optional<std::string>()> platformPlayerId;
    std::function<void()> publisherSignOut;
    std::function<void()> quit;
    // The calibration screen returns to the settings.
    std::function<void()> calibrationFromSettings;
    // The chart and the music of the next play.
    std::function<void(std::shared_ptr<Chart>)> handOverChart;
    std::function<void(audio::ClipPtr)> handOverMusic;
    // Reruns the user header's enable step.
    std::function<void()> refreshUserHeader;
};

[[nodiscard]] SettingsPorts& TheSettingsPorts();

}  // namespace zv::ui
