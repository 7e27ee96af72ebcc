// What the achievement and reward rules need from the backend client and the dialogs, declared here and connected
// once at start-up. Each call is made on the main thread; callbacks come back on it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "progress/style_id.h"

namespace zv {

// The backend client's owned-style set and its style operations.
class StyleBackendPort {
public:
    virtual ~StyleBackendPort() = default;
    [[nodiscard]] virtual bool Owns(EStyleType type, const std::string& id) const = 0;
    // Every owned pair in the order it entered the set.
    [[nodiscard]] virtual std::vector<std::pair<EStyleType, std::string>> Owned() const = 0;
    // Asks the backend to grant the style (not marked new). `finished` runs once the request has ended, whatever
    // its outcome; a granted style is in the owned set by then.
    virtual void UnlockStyle(EStyleType type, const std::string& id, std::function<void()> finished) = 0;
    // Styles the backend granted on its own and not yet acknowledged, in its order.
    [[nodiscard]] virtual std::vector<std::string> NewStyles() const = 0;
    // Acknowledges them; the reply empties the new-style list.
    virtual void AcknowledgeNewStyles(const std::vector<std::string>& ids) = 0;
};

// The backend client's save upload and currency report.
class ProgressSyncPort {
public:
    virtual ~ProgressSyncPort() = default;
    // Uploads the stash with these currency changes; on success the client applies them to the wallet.
    virtual void StartSync(bool quiet, int navi, int dataParticles) = 0;
    // Reports a currency change already made locally ("dp" or "navi").
    virtual void AddEco(const std::string& kind, int amount) = 0;
    // Uploads the stash and these currency changes as one change: the entries land on the server together with
    // the currency or not at all. `write` runs once the store holds only confirmed-sendable entries, and writes
    // the entries the change carries; a refusal drops them again, and the currency is applied only on success.
    virtual void SyncAsOneChange(std::function<void()> write, int navi, int dataParticles,
                                 std::function<void(bool ok)> done) = 0;
};

// The celebration and notice dialogs. `closed` runs after the dialog has been shown and closed.
class CelebrationPort {
public:
    virtual ~CelebrationPort() = default;
    virtual void NewTitle(const AchievementStruct& style, std::function<void()> closed) = 0;
    virtual void NewBackground(const AchievementStruct& style, std::function<void()> closed) = 0;
    // The character or skin unlock dialog; `firstOfCharacter` selects the first-character form.
    virtual void UnlockSkin(const std::string& skinId, bool firstOfCharacter) = 0;
    // A one-button notice of two text keys.
    virtual void Notice(const std::string& titleKey, const std::string& bodyKey) = 0;
};

// Every user header on screen.
class UserHeadersPort {
public:
    virtual ~UserHeadersPort() = default;
    virtual void BurstDataParticles(int change) = 0;
    virtual void BurstNavidata(int change) = 0;
    virtual void BoostRating(int toRating) = 0;
    virtual void Refresh() = 0;
};

}  // namespace zv
