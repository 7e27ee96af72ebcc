/*
 * Loads the account's mails when the panel starts, shows one at a time and claims its attachments.
 * The mails sit in one process-wide store: Opening fills it, and Select and ClaimRoutine set the
 * read and claimed marks directly in it. Select makes a mail the active one, and Shown finds that
 * mail again by activeMailId. A claim runs from ItemClick, which may ask about an overflow first,
 * to ClaimRoutine, which waits for the backend before it records anything; claiming_ keeps a
 * second claim out meanwhile. The mail button is tied to the panel only through the backend's
 * HasUnreadMails flag, which Select clears and the button polls.
 */
#include "front/menu_widgets/mailbox.h"

#include <algorithm>
#include <cmath>
#include <chrono>

#include "base/log.h"
#include "base/text_format.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/open_address.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "front/menu_widgets/device_culture.h"
#include "front/menu_widgets/mail_markup.h"
#include "online/backend/backend_api.h"
#include "progress/player_helper.h"
#include "progress/style_id.h"
#include "progress/style_texts.h"
#include "collection/skins/skin_manager.h"
#include "ui/common/game_extensions.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using namespace kit;

namespace {

// Taken from PlayerHelper, so the overflow question and the helper share one limit.
constexpr int kNavidataCap = PlayerHelper::kNavidataCap;
constexpr int kDataParticleCap = PlayerHelper::kDataParticleCap;
constexpr float kListWidth = 760.0f;
constexpr float kEntryHeight = 136.0f;

double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The icon of an attachment kind; kinds without one show a plus.
struct KindLook {
    Icon icon;
    Color colour;
};
KindLook LookOf(const std::string& type) {
    if (type == "dp") return {Icon::Diamond, theme::kOrange};
    if (type == "navi") return {Icon::Dot, theme::kCyan};
    if (type == "title") return {Icon::Check, theme::kGold};
    if (type == "bg") return {Icon::Gear, theme::Rgb(0xE58CFF)};
    if (type == "skin") return {Icon::Play, theme::kGreen};
    return {Icon::Plus, theme::kDimText};
}

Label* LabelOf(Object& object) { return object.GetComponentInChildren<Label>(true); }

// The skins' texts through the interface texts.
class UiSkinTexts final : public SkinTexts {
public:
    // An empty interface text counts as a missing key.
    [[nodiscard]] bool Exists(std::string_view key) const override { return !ui::UiText(key).empty(); }
    [[nodiscard]] std::string Item(std::string_view key) const override { return ui::UiText(key); }
};

// The celebration of a claimed skin: the first-character form when the character had no skin before.
Routine SkinCelebration(SaveState* save, std::string skinId) {
    SkinManager* skins = SkinManager::Instance();
    // Without a skin manager or a save the routine ends at once, and the awaiting claim goes on to
    // its next entry.
    if (!skins || !save) co_return;
    const Skin& skin = skins->GetSkin(skinId);
    const UiSkinTexts texts;
    // The helper gets its list of a character's skins from this callback, which filters the
    // manager's skins by CharacterID and returns their names as ids.
    PlayerHelper helper(*save, nullptr, nullptr, [skins](const std::string& character) {
        std::vector<std::string> ids;
        for (const Skin& s : skins->Skins()) {
            if (s.CharacterID() == character) ids.push_back(s.name);
        }
        return ids;
    });
    const bool first = !helper.IsCharacterUnlocked(skin.CharacterID());
    Routine dialog = ui::Dialogs::UnlockChar({.name = skin.name, .characterId = skin.CharacterID(),
                                              .characterName = skin.CharacterName(texts),
                                              .displayName = skin.DisplayName(texts)},
                                             first, {}, {});
    co_await dialog;
}

Routine StyleCelebration(StyleKind kind, const std::string& id) {
    const AchievementStruct style(id);
    const StyleTextLookup text = [](std::string_view key) { return ui::UiText(key); };
    const ui::UnlockAchievementInfo info{.id = id, .name = StyleName(style, text, nullptr),
                                         .unlockWay = StyleUnlockWay(style, text, nullptr),
                                         .level = int(LevelOf(style.achievement)),
                                         .picture = StylePictureKey(style)};
    // The kind alone picks the dialog: a background gets the frame form, anything else the title
    // form.
    return kind == StyleKind::Background ? ui::Dialogs::NewAchievementFrame(info, {})
                                         : ui::Dialogs::NewAchievementTitle(info, {});
}

}  // namespace

// Each callback left empty gets a default here, so the other methods call text, markup, now and
// openAddress without a check. The api and save pointers get no default and may stay null; code
// that uses them has to test them first.
Mailbox::Mailbox(MailboxPorts ports) : ports_(std::move(ports)) {
    if (!ports_.text) ports_.text = [](const std::string& key) { return ui::UiText(key); };
    if (!ports_.openAddress) ports_.openAddress = [](const std::string& address) { return OpenWebAddress(address); };
    if (!ports_.markup) ports_.markup = [](std::string_view text) { return ExpandMailMarkup(text); };
    if (!ports_.now) ports_.now = SystemNow;
    if (!ports_.skinDialog) {
        // The pointer to the save is copied into the callback now; changing ports_.save later
        // would not reach it.
        ports_.skinDialog = [save = ports_.save](const std::string& skinId) { return SkinCelebration(save, skinId); };
    }
    if (!ports_.styleDialog) ports_.styleDialog = StyleCelebration;
    if (!ports_.askYesNo) {
        ports_.askYesNo = [](std::string title, std::string body, bool* yes) {
            // The answer is written through the caller's pointer when yes is pressed, so the bool
            // must live until the dialog has closed. Any other way of closing leaves it as it was.
            return ui::Dialogs::YesOrNo(std::move(title), std::move(body), [yes] { *yes = true; }, {}, {}, {});
        };
    }
}

std::optional<wire::MailEntries>& Mailbox::mailEntries() {
    // No value means that no answer has been received; a value with an empty mail list means that
    // the account has no mails. Opening treats the two differently.
    static std::optional<wire::MailEntries> entries;
    return entries;
}

std::string Mailbox::Parse(std::string_view text) { return ExpandMailMarkup(text); }

std::string Mailbox::Text(const std::string& key) const { return ports_.text(key); }

std::string Mailbox::CountText(const wire::MailEntry::Item& item) {
    if (item.type == "title" || item.type == "bg" || item.type == "skin") return std::to_string(item.count);
    if (item.count < 1000) return std::to_string(item.count);
    // Whole division drops the rest instead of rounding: 999 stays "999", 1999 gives "1K" and
    // 12480 gives "12K".
    return std::to_string(item.count / 1000) + "K";
}

void Mailbox::Start() { StartRoutine(Opening()); }

// Runs once from Start. It blanks the texts, waits for the backend if there is one, then builds
// the list from the store and selects the first mail.
Routine Mailbox::Opening() {
    for (Label* label : {title.Get(), sender.Get(), expire.Get(), footer.Get(), date.Get(), contents.Get()}) {
        if (label) label->SetText("");
    }
    if (contents) contents->SetText("LOADING...");
    if (ports_.api) {
        std::function<void(std::optional<wire::MailEntries>)> store = [](std::optional<wire::MailEntries> reply) {
            // A failed request brings no value and leaves the store alone, so mails received
            // earlier in the process are still listed.
            if (reply) mailEntries() = std::move(reply);
        };
        Routine get = ports_.api->ReadMailRoutine(store);
        co_await get;
    }
    // Set when the request is over, whether or not it brought mails.
    opened_ = true;
    // The store is tested, not this request. Mails put there beforehand are therefore shown even
    // with no api.
    if (!mailEntries()) {
        log::Warning("Failed to obtain mails!");
        co_return;
    }
    for (const wire::MailEntry& mail : mailEntries()->mail) AddListEntry(mail);
    if (!mailEntries()->mail.empty()) {
        Select(mailEntries()->mail.front().mail_id);
    } else if (contents) {
        contents->SetText("<" + Text("mailbox_empty") + ">");
    }
    _selectItemId.clear();
}

// Builds one row of the list. The row looks up its mail by id when pressed and keeps no pointer
// into the store.
void Mailbox::AddListEntry(const wire::MailEntry& mail) {
    if (!listParent) return;
    Node list(*listParent);
    ButtonNode entry = list.Add(mail.mail_id, kit::Button{.raw = mail.title, .size = {kListWidth, kEntryHeight}});
    // Select compares this name with the mail id to find the row to highlight, so the two must
    // stay equal.
    entry.Get().SetName(mail.mail_id);
    if (Label* label = LabelOf(entry.Get())) {
        label->align = text::HAlign::Left;
        label->tracking = 0.0f;
        label->size = theme::kTypeBody;
    }
    // The unread mark: a small bright dot at the right.
    Node dot = entry.Add("New", Box{.anchor = Anchor::Right, .offset = {-theme::kInset, 0}, .size = {32, 32}});
    auto& icon = dot.Get().AddComponent<IconShape>();
    icon.icon = Icon::Dot;
    icon.color = theme::kOrange;
    dot.Get().SetActive(!mail.is_read);
    // A copy for the click handler: a later answer may replace the store and end the life of the
    // mail referred to here.
    const std::string id = mail.mail_id;
    entry.OnClick(Watch(), [this, id] { Select(id); });
}

// Searches the store anew on each call and returns null when nothing was received, nothing is
// selected or the id is gone. The pointer goes into the store's list, so it must not be kept
// across a wait, during which the list may be replaced.
wire::MailEntry* Mailbox::Shown() {
    if (!mailEntries() || activeMailId.empty()) return nullptr;
    for (wire::MailEntry& mail : mailEntries()->mail) {
        if (mail.mail_id == activeMailId) return &mail;
    }
    return nullptr;
}

void Mailbox::AddAttachment(const wire::MailEntry::Item& item, bool got) {
    if (!itemParent) return;
    Node row(*itemParent);
    const KindLook look = LookOf(item.type);
    int index = 0;
    // Cells that Select has just destroyed can still be among the children, so only live ones
    // count. With two live cells the next one gets index 2 and sits 2 * (200 + kGap) from the
    // left.
    for (const auto& child : itemParent->Children()) index += child->Destroyed() ? 0 : 1;
    Node cell = row.Add("Item", Panel{.anchor = Anchor::BottomLeft, .offset = {float(index) * (200 + theme::kGap), 0},
                                      .size = {200, 152}, .look = PanelLook::Tinted(look.colour)});
    Node iconNode = cell.Add("Icon", Box{.anchor = Anchor::Top, .offset = {0, -28}, .size = {56, 56}});
    auto& icon = iconNode.Get().AddComponent<IconShape>();
    icon.icon = look.icon;
    icon.color = look.colour;
    cell.Add("Count", Figure{.value = CountText(item), .anchor = Anchor::Bottom, .offset = {0, 16}, .size = {180, 56},
                             .type = theme::kTypeBody, .color = theme::kText, .align = Align::Centre});
    // Every cell gets the tick; it is only switched on when the mail was already claimed.
    Node mark = cell.Add("Got", Box{.anchor = Anchor::TopRight, .offset = {-12, -12}, .size = {40, 40}});
    auto& check = mark.Get().AddComponent<IconShape>();
    check.icon = Icon::Check;
    check.color = theme::kGreen;
    mark.Get().SetActive(got);
}

// Shows a mail and marks it read. It also serves as the refresh after a claim, so it has to cope
// with being called again for the same mail: the read mark is sent only for an unread mail, and
// the old cells are removed before new ones are added.
void Mailbox::Select(const std::string& mailId) {
    if (listParent) {
        for (const auto& child : listParent->Children()) {
            if (child->Destroyed()) continue;
            if (auto* shape = child->GetComponent<PanelShape>()) {
                shape->look = child->Name() == mailId ? PanelLook::Selected() : PanelLook::Plain();
            }
        }
    }
    // Points into the store and not at a copy, so the read mark set below lasts as long as the
    // store does.
    wire::MailEntry* found = nullptr;
    if (mailEntries()) {
        for (wire::MailEntry& mail : mailEntries()->mail) {
            if (mail.mail_id == mailId) {
                found = &mail;
                break;
            }
        }
    }
    // An unknown id leaves the texts, the cells and activeMailId as they were; only the row
    // highlight has changed by now.
    if (!found) return;
    wire::MailEntry& mail = *found;
    // Off once the mail is claimed. The Select at the end of ClaimRoutine is what turns it off
    // after a claim.
    if (itemButton) itemButton->SetInteractable(!mail.is_get_item);
    activeMailId = mailId;
    if (title) title->SetText(mail.title);
    if (sender) sender->SetText(mail.sender_name);
    if (contents) contents->SetText(ports_.markup(mail.content));
    if (date) date->SetText(DeviceCulture::Current().ShortDate(ui::UnixToDateTime(mail.send_time)));
    if (expire) {
        // An expiry time of 0 means that the mail does not expire.
        if (mail.expire_time != 0) {
            const float days = float((mail.expire_time - ports_.now()) / 86400.0);
            // In the default rounding mode 36 hours left, 1.5 days, give 2, and 60 hours, 2.5
            // days, give 2 as well.
            const long rounded = std::lrint(days);  // halves to the even one
            expire->SetText(FormatText(Text("days_to_expired"), rounded));
        } else {
            expire->SetText(Text("mail_unlimited"));
        }
    }
    if (!mail.is_read) {
        // Sent without waiting for the result; the local mark is set at once whatever the backend
        // answers.
        if (ports_.api) ports_.api->Run(ports_.api->ConfirmReadMailRoutine(mailId));
        mail.is_read = true;
        // The flag is lowered only when no mail in the store is unread. The mail button reads it
        // in its next Update and hides the badge.
        bool allRead = true;
        for (const wire::MailEntry& other : mailEntries()->mail) allRead = allRead && other.is_read;
        if (allRead && ports_.api) ports_.api->HasUnreadMails = false;
    }
    if (itemParent) {
        // The live children are gathered first and destroyed afterwards, so that destroying one
        // cannot disturb the list being walked.
        std::vector<Object*> old;
        for (const auto& child : itemParent->Children()) {
            if (!child->Destroyed()) old.push_back(child.get());
        }
        for (Object* child : old) GetWorld().Destroy(*child);
    }
    for (const auto& item : mail.item) {
        // Attachments with a count below 1 get no cell; ClaimRoutine skips the same ones.
        if (item.count < 1) continue;
        if (item.type == "title" || item.type == "bg" || item.type == "skin") log::Info("Item.Id = {}", item.id);
        AddAttachment(item, mail.is_get_item);
    }
    if (!mail.link.empty()) {
        if (footer) footer->SetText(mail.link.front().text);
        // Only the first link of a mail is used. Without one clickLink is emptied, so that
        // ClickLink cannot open the link of the mail shown before.
        clickLink = mail.link.front().addr;
    } else {
        if (footer) footer->SetText("");
        clickLink.reset();
    }
    if (linkButton) linkButton->GetObject().SetActive(!mail.link.empty());
    if (mainContainerBody) {
        mainContainerBody->SetActive(false);
        mainContainerBody->SetActive(true);
    }
}

void Mailbox::ClickLink() {
    if (!clickLink || clickLink->empty()) return;
    // Only web pages: a link that names a file or another program does nothing.
    if (!IsWebAddress(*clickLink)) {
        log::Warning("Mail link refused: not a web address");
        return;
    }
    ports_.openAddress(*clickLink);
}

// Starts a claim of the shown mail. Nothing happens while another claim runs, when no mail is
// shown or when it was claimed already.
void Mailbox::ItemClick() {
    if (claiming_) return;
    const wire::MailEntry* mail = Shown();
    if (!mail || mail->is_get_item) return;
    std::string warning;
    if (ports_.save) {
        DictStorage dict(*ports_.save);
        for (const auto& item : mail->item) {
            // The sum is formed in 64 bits, so a large count cannot wrap around and slip under the
            // cap. Landing exactly on the cap is no overflow. If several attachments overflow, the
            // text of the last one is asked, and without a save there is no question.
            if (item.type == "navi" && int64_t{dict.Navidata()} + item.count > kNavidataCap) {
                warning = Text("dialog_body_navi_overflow");
            }
            if (item.type == "dp" && int64_t{dict.DataParticle()} + item.count > kDataParticleCap) {
                warning = Text("dialog_body_dp_overflow");
            }
        }
    }
    // Set before any routine starts, so a second press while the question is open does nothing.
    // From here on each way out of the routines has to clear it, or the button would stay dead.
    claiming_ = true;
    if (warning.empty()) {
        StartRoutine(ClaimRoutine());
        return;
    }
    std::string titleText = Text("dialog_title_hint");
    // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
    // coroutine's own frame, while captures would live in the lambda object, which is gone after
    // this statement although the routine is still waiting.
    StartRoutine([](Mailbox* self, std::string titleText, std::string body) -> Routine {
        // Lives in the coroutine's frame, so the pointer given to the dialog stays good during the
        // wait.
        bool yes = false;
        Routine ask = self->ports_.askYesNo(std::move(titleText), std::move(body), &yes);
        co_await ask;
        if (!yes) {
            log::Info("Mail: User cancels email collection");
            self->claiming_ = false;
            co_return;
        }
        // From here ClaimRoutine is responsible for clearing claiming_.
        Routine claim = self->ClaimRoutine();
        co_await claim;
    }(this, std::move(titleText), std::move(warning)));
}

// Asks the backend for the attachments and, once accepted, marks the mail claimed, records the
// skins and styles and plays their celebrations one after another.
Routine Mailbox::ClaimRoutine() {
    claiming_ = true;
    // A copy, because selecting another mail during the wait changes activeMailId.
    const std::string mailId = activeMailId;
    // Stays false without an api, so such a claim ends below with nothing granted.
    bool accepted = false;
    if (ports_.api) {
        Routine claim = ports_.api->GetMailItemRoutine(mailId, [&accepted](bool ok) { accepted = ok; });
        co_await claim;
    }
    // Looked up only after the wait, since the store may have been replaced during it.
    wire::MailEntry* mail = Shown();
    if (!accepted || !mail || mail->mail_id != mailId) {
        // Refused or never received: nothing is granted and the mail stays claimable.
        claiming_ = false;
        co_return;
    }
    // Collects only skins, titles and backgrounds. Other kinds, such as "dp" and "navi", are not
    // listed, and this routine does not touch the wallet for them.
    _selectItemId.clear();
    for (const auto& item : mail->item) {
        if (item.count < 1) continue;
        if (item.type == "skin") {
            log::Info("Item.Id = {}", item.id);
            // The prefix tells skins from styles in the one list. It is five characters long,
            // which is why substr(5) gives the id back below; change both together.
            _selectItemId.push_back("_skin" + item.id);
        } else if (item.type == "title" || item.type == "bg") {
            log::Info("Item.Id = {}", item.id);
            _selectItemId.push_back(item.id);
        }
    }
    // The last use of the mail pointer. The dialogs below suspend the routine, and the store may
    // change while they are open.
    mail->is_get_item = true;

    // Every skin is recorded, and the save sent, before the first dialog: quitting during them loses nothing.
    bool hasSkins = false;
    if (ports_.save) {
        SkinUnlockStorage skins(*ports_.save);
        for (const std::string& entry : _selectItemId) {
            if (!entry.starts_with("_skin")) continue;
            skins.Unlock(entry.substr(5));
            hasSkins = true;
        }
    }
    // One sync after the loop covers all skins of the mail.
    if (hasSkins && ports_.api) ports_.api->StartKVSync({});

    // The loop waits inside its body, and _selectItemId is a member that other code can change
    // meanwhile. Walking a copy keeps the iteration valid.
    const std::vector<std::string> entries = _selectItemId;
    for (const std::string& entry : entries) {
        if (entry.starts_with("_skin")) {
            if (ports_.skinDialog) {
                Routine dialog = ports_.skinDialog(entry.substr(5));
                co_await dialog;
            }
            continue;
        }
        // A name, or the number of one.
        auto achievement = AchievementFromName(entry);
        // At most nine digits are let through. The largest, 999999999, fits an int, so std::stoi
        // cannot throw; "183" becomes number 183.
        if (!achievement && !entry.empty() && entry.size() < 10 &&
            std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            achievement = AchievementFromNumber(std::stoi(entry));
        }
        // A name that matches no achievement reads as the first kind, a title.
        const StyleKind kind =
            achievement && StyleTypeOf(*achievement) == EStyleType::Background ? StyleKind::Background : StyleKind::Title;
        // The entry is stored as it came, so a number stays a number. An entry that matches no
        // achievement is still recorded here but gets no dialog.
        if (ports_.api) ports_.api->StyleOwnSet.emplace(kind, entry);
        if (ports_.styleDialog && achievement) {
            Routine dialog = ports_.styleDialog(kind, entry);
            co_await dialog;
        }
    }
    // Cleared only after the last dialog has closed, so no new claim starts between them.
    claiming_ = false;
    // Redraws the ticks and the claim button. It uses activeMailId and not mailId, so a mail
    // selected during the dialogs stays on show.
    Select(activeMailId);
}

// --- The mail button -------------------------------------------------------------------------------------------

void MailButtonController::Start() {
    if (api_) api_->Run(api_->RefreshUserInfoRoutine());
}

void MailButtonController::Update() {
    if (!newCollection) return;
    // Without an api there are no unread mails and the badge is hidden.
    const bool unread = api_ && api_->HasUnreadMails;
    // Switches the badge only when its state differs, not on each update.
    if (newCollection->ActiveSelf() != unread) newCollection->SetActive(unread);
}

// --- Layout ----------------------------------------------------------------------------------------------------

Mailbox& BuildMailbox(Node parent, MailboxPorts ports) {
    Node root = parent.Add("Mailbox", Box{.anchor = Anchor::Fill});
    Node shade = root.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Get().AddComponent<Image>().color = theme::kInkDeep.WithAlpha(0.9f);
    Node panel = root.Add("Panel", Panel{.size = {2240, 1220}});
    // The component sits on the root with the shade and the panel below it, so hiding the root
    // hides them all.
    auto& mailbox = root.Get().AddComponent<Mailbox>(std::move(ports));

    panel.Add("Heading", Text{.text = "mailbox", .anchor = Anchor::TopLeft, .offset = {56, -40}, .size = {900, 80},
                              .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    Object* rootObject = &root.Get();
    // Hides the panel without destroying it; the mails, the selection and the built rows remain
    // for the next time it is shown.
    panel.Add("Close", IconButton{.icon = Icon::Close, .anchor = Anchor::TopRight, .offset = {-32, -24}})
        .OnClick(mailbox.Watch(), [rootObject] { rootObject->SetActive(false); });

    Node list = panel.Add("List", Column{.anchor = Anchor::TopLeft, .offset = {56, -160}, .gap = theme::kGap});
    // This and the other parts must be set before Start runs. Opening and Select pass over a null
    // part without a word, so one set too late would stay blank.
    mailbox.listParent = &list.Get();

    Node body = panel.Add("Body", Box{.anchor = Anchor::TopLeft, .offset = {880, -150}, .size = {1300, 1030}});
    mailbox.mainContainerBody = &body.Get();
    const auto label = [](Node node) { return Ref<Label>(node.TextLabel()); };
    mailbox.title = label(body.Add("Title", Text{.raw = "", .anchor = Anchor::TopLeft, .size = {1300, 72},
                                                 .type = theme::kTypeTitle, .bold = true}));
    mailbox.sender = label(body.Add("Sender", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {0, -84},
                                                   .size = {760, 48}, .type = theme::kTypeLabel,
                                                   .color = theme::kCyan}));
    mailbox.date = label(body.Add("Date", Text{.raw = "", .anchor = Anchor::TopRight, .offset = {0, -84},
                                               .size = {520, 48}, .type = theme::kTypeLabel,
                                               .color = theme::kDimText, .align = Align::Right}));
    mailbox.expire = label(body.Add("Expire", Text{.raw = "", .anchor = Anchor::TopRight, .offset = {0, -136},
                                                   .size = {520, 40}, .type = theme::kTypeSmall,
                                                   .color = theme::kDimText, .align = Align::Right}));
    mailbox.contents = label(body.Add("Contents", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {0, -200},
                                                       .size = {1300, 460}, .type = theme::kTypeBody,
                                                       .prose = true}));
    if (mailbox.contents) mailbox.contents->verticalAlign = text::VAlign::Top;
    Node items = body.Add("Items", Box{.anchor = Anchor::BottomLeft, .offset = {0, 200}, .size = {1300, 152}});
    mailbox.itemParent = &items.Get();
    ButtonNode link = body.Add("Link", kit::Button{.raw = "", .anchor = Anchor::BottomLeft, .offset = {0, 24},
                                                   .size = {620, 128}});
    link.OnClick(mailbox, &Mailbox::ClickLink);
    mailbox.linkButton = link;
    // The footer is the link button's own label, so Select puts the link's text on the button.
    mailbox.footer = label(link);
    ButtonNode claim = body.Add("Claim", PrimaryButton{.text = "mailbox_claim", .anchor = Anchor::BottomRight,
                                                       .offset = {0, 24}, .size = {520, 128},
                                                       .type = theme::kTypeBody});
    claim.OnClick(mailbox, &Mailbox::ItemClick);
    mailbox.itemButton = claim;
    return mailbox;
}

MailButtonController& BuildMailButton(Node parent, BackendAPI* api, std::function<void()> onOpen, glm::vec2 offset) {
    ButtonNode button = parent.Add("Mail", kit::Button{.text = "menu_mail", .offset = offset, .size = {348, 128}});
    auto& controller = button.Get().AddComponent<MailButtonController>(api);
    Node badge = button.Add("New", Box{.anchor = Anchor::TopRight, .offset = {-12, -12}, .size = {28, 28}});
    auto& dot = badge.Get().AddComponent<IconShape>();
    dot.icon = Icon::Dot;
    dot.color = theme::kOrange;
    // Hidden at first; MailButtonController::Update shows it once the api reports unread mails.
    badge.Get().SetActive(false);
    controller.newCollection = &badge.Get();
    button.OnClick(controller.Watch(), std::move(onOpen));
    return controller;
}

}  // namespace zv
