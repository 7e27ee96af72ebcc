// The mailbox: the menu's mail button with its unread badge, and the panel that lists the account's mails, shows
// one (marking it read), opens its link and claims its attachments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "ui/widgets/node.h"
#include "online/backend/style_ids.h"
#include "online/wire/records.h"

namespace zv {

class BackendAPI;
class Button;
class Label;
class Object;
struct SaveState;

// What the mailbox calls out to; the game connects the real services (ConnectMailbox), the sheet and tests too.
struct MailboxPorts {
    BackendAPI* api = nullptr;   // get mail, read marks, claims, the save sync
    SaveState* save = nullptr;   // the wallet, and the skins a claim records
    std::function<std::string(const std::string& key)> text;  // localised texts
    // The two-button question of an overflowing claim; the routine ends when it closed, with *yes set.
    std::function<Routine(std::string title, std::string body, bool* yes)> askYesNo;
    // The character/skin unlock celebration of one claimed skin (after it was recorded).
    std::function<Routine(const std::string& skinId)> skinDialog;
    // The new-title or new-background celebration of one claimed style.
    std::function<Routine(StyleKind kind, const std::string& id)> styleDialog;
    // Opens a web address; the default opens only http and https, never through a shell.
    std::function<bool(const std::string&)> openAddress;
    // The mail markup; the default uses the platform player's name and the device's culture.
    std::function<std::string(std::string_view)> markup;
    std::function<double()> now;  // Unix seconds, for the expiry line; the default is the system clock
};

class Mailbox : public Component {
public:
    explicit Mailbox(MailboxPorts ports);

    // The mails last received; kept for the life of the process.
    [[nodiscard]] static std::optional<wire::MailEntries>& mailEntries();
    // The mail markup with the platform player's name and the device's culture.
    [[nodiscard]] static std::string Parse(std::string_view text);
    // "999", "1K", "12K"; styles and skins show their count in full.
    [[nodiscard]] static std::string CountText(const wire::MailEntry::Item& item);

    void Select(const std::string& mailId);
    void ItemClick();
    void ClickLink();

    // The panel's parts, set by BuildMailbox.
    Ref<Object> listParent;
    Ref<Object> itemParent;
    Ref<Object> mainContainerBody;
    Ref<Label> title, sender, contents, date, expire, footer;
    Ref<Button> itemButton;
    Ref<Button> linkButton;

    std::string activeMailId;
    std::vector<std::string> _selectItemId;
    std::optional<std::string> clickLink;

    [[nodiscard]] bool Opened() const { return opened_; }
    [[nodiscard]] bool Claiming() const { return claiming_; }

protected:
    void Start() override;

private:
    Routine Opening();
    Routine ClaimRoutine();
    void AddListEntry(const wire::MailEntry& mail);
    void AddAttachment(const wire::MailEntry::Item& item, bool got);
    [[nodiscard]] wire::MailEntry* Shown();
    [[nodiscard]] std::string Text(const std::string& key) const;

    MailboxPorts ports_;
    bool opened_ = false;
    bool claiming_ = false;
};

class MailButtonController : public Component {
public:
    explicit MailButtonController(BackendAPI* api) : api_(api) {}
    Ref<Object> newCollection;  // the unread badge

protected:
    void Start() override;
    void Update() override;

private:
    BackendAPI* api_;
};

// The mailbox panel under `parent` (a full-screen box), with a close button that hides `parent`'s new child.
// Returns the component; the panel loads the mails when it first starts.
Mailbox& BuildMailbox(kit::Node parent, MailboxPorts ports);
// The menu's mail button; `onOpen` runs when it is pressed (the menu shows the mailbox panel).
MailButtonController& BuildMailButton(kit::Node parent, BackendAPI* api, std::function<void()> onOpen,
                                      glm::vec2 offset = {0.0f, 0.0f});

}  // namespace zv
