// The mailbox against a backend in a temporary folder: the list, the read mark and the badge, claims that the backend
// accepts or refuses, the order of the celebrations, the overflow question and the links it opens.
#include "online/client_fixture.h"

#include <map>

#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "front/menu_widgets/mailbox.h"
#include "ui/widgets/node.h"

namespace zv::online_testing {
namespace {

// Runs the mailbox through a signed-in client against the test backend and checks the list, the
// claims, the dialogs and the links. A test may first script replies with AnswerPaths; Open then
// builds the mailbox and waits for its list, ItemClick starts a claim, and Settled runs frames
// until the claim and its requests are over. The mail list is a static shared by all mailboxes, so
// it is cleared before and after each test. Questions are answered from answerYes and their bodies
// recorded.
class MailboxTest : public OnlineTest {
protected:
    // The base class goes first because it provides client_. Signing in comes before any mailbox,
    // as the requests are made for that account.
    void SetUp() override {
        OnlineTest::SetUp();
        Mailbox::mailEntries().reset();
        ASSERT_TRUE(client_->SignIn());
    }
    // Undoes the setup in reverse: the canvas goes while the client still exists, a frame lets the
    // removal finish, and the base class comes last. root_ is null when a test has already
    // destroyed its canvas or never made one.
    void TearDown() override {
        if (root_) client_->world.Destroy(*root_);
        client_->Frame();
        Mailbox::mailEntries().reset();
        OnlineTest::TearDown();
    }

    // Answers each of the given paths exactly, and lets every other request through.
    void AnswerPaths(std::map<std::string, server::HttpReply> replies) {
        // The replies are captured by value because the seam is used by later requests, after this
        // call has returned. An empty result passes the request on to the backend.
        backend_->SetFaultSeam([replies](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
            const auto it = replies.find(request.target);
            if (it != replies.end()) return it->second;
            return std::nullopt;
        });
    }
    // Builds an unclaimed mail in the shape of the backend's reply. The title is made from the id,
    // so mails in one list can be told apart.
    static Json Mail(std::string id, Json items, Json links = Json::array(), bool read = false) {
        return Json{{"mail_id", id},          {"content", "Hello {username}"}, {"title", "Title " + id},
                    {"sender_name", "Relay"}, {"is_read", read},               {"is_get_item", false},
                    {"send_time", 0},         {"expire_time", 0},              {"item", items},
                    {"link", links}};
    }

    // Fills in the api, save, text and markup ports whatever the caller passed, and askYesNo only
    // when it is missing; the dialogs and openAddress stay as given. Texts gain square brackets
    // and markup gains angle brackets, so a label shows which of the two steps it went through. A
    // failed wait is reported with EXPECT because ASSERT can't be used in a function that returns
    // a value.
    Mailbox& Open(MailboxPorts extra = {}) {
        extra.api = &client_->api;
        extra.save = &client_->save;
        extra.text = [](const std::string& key) { return "[" + key + "]"; };
        if (!extra.askYesNo) {
            // The answer is read when the question comes, so a test may change answerYes after
            // opening the mailbox.
            extra.askYesNo = [this](std::string, std::string body, bool* yes) {
                questions.push_back(body);
                *yes = answerYes;
                return Dismissed();
            };
        }
        extra.markup = [](std::string_view text) { return "<" + std::string(text) + ">"; };
        root_ = &client_->world.CreateObject("Canvas");
        kit::Node canvas = kit::MakeCanvas(*root_);
        Mailbox& mailbox = BuildMailbox(canvas, std::move(extra));
        EXPECT_TRUE(client_->FramesUntil([&] { return mailbox.Opened(); }));
        return mailbox;
    }
    // Both conditions are needed: the claim may be over while a request it started, such as an
    // upload of the save, still holds the overlay. The result is false if this never happens
    // within the frames allowed.
    bool Settled(Mailbox& mailbox) {
        return client_->FramesUntil([&] { return !mailbox.Claiming() && client_->overlay.UseCount() == 0; });
    }
    static int Entries(const Mailbox& mailbox) {
        int n = 0;
        // Destroyed entries can stay among the children for a while, so they are left out of the
        // count.
        for (const auto& child : mailbox.listParent->Children()) n += child->Destroyed() ? 0 : 1;
        return n;
    }
    // Reads the balance from the save each time, so it shows what was really granted and not what
    // a label says.
    int Wallet() { return DictStorage(client_->save).DataParticle(); }

    Object* root_ = nullptr;
    std::vector<std::string> questions;
    bool answerYes = true;
};

TEST_F(MailboxTest, WelcomeMailIsListedReadAndClaimedOnce) {
    // Set by hand, so that the false value further down can only come from the mailbox having read
    // the mail.
    client_->api.HasUnreadMails = true;
    Mailbox& mailbox = Open();
    ASSERT_TRUE(Mailbox::mailEntries());
    ASSERT_EQ(Entries(mailbox), 1);
    // Refers into the shared list, so it may be used only until that list is reset below.
    const wire::MailEntry& mail = Mailbox::mailEntries()->mail.front();
    // Opening selects the first mail without a click, and that selection is what marks it as read.
    EXPECT_EQ(mailbox.activeMailId, mail.mail_id);
    EXPECT_EQ(mailbox.title->Text(), mail.title);
    EXPECT_EQ(mailbox.contents->Text(), "<" + mail.content + ">");
    EXPECT_EQ(mailbox.expire->Text(), "[mail_unlimited]");
    EXPECT_TRUE(mail.is_read);
    EXPECT_FALSE(client_->api.HasUnreadMails);  // the only mail is read now
    EXPECT_TRUE(mailbox.itemButton->Interactable());

    // The welcome amount is up to the backend, so the test compares balances and names no number.
    const int before = Wallet();
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    EXPECT_GT(Wallet(), before);
    EXPECT_TRUE(Mailbox::mailEntries()->mail.front().is_get_item);
    EXPECT_FALSE(mailbox.itemButton->Interactable());
    // A second press does nothing: the claim button is spent and the mail claimed.
    const int after = Wallet();
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    EXPECT_EQ(Wallet(), after);

    // The backend kept the read mark and the claim: a fresh opening shows both.
    client_->world.Destroy(*root_);
    // Cleared because the canvas was just destroyed and Open sets a new one. With the shared list
    // emptied as well, the marks checked next must come from the backend again.
    root_ = nullptr;
    Mailbox::mailEntries().reset();
    Mailbox& again = Open();
    ASSERT_TRUE(Mailbox::mailEntries());
    EXPECT_TRUE(Mailbox::mailEntries()->mail.front().is_read);
    EXPECT_TRUE(Mailbox::mailEntries()->mail.front().is_get_item);
    EXPECT_FALSE(again.itemButton->Interactable());
}

// Open is not used here because the button and the mailbox share one canvas. Storing it in root_
// still lets TearDown remove both.
TEST_F(MailboxTest, ReadingTheLastUnreadMailClearsTheButtonsBadge) {
    root_ = &client_->world.CreateObject("Canvas");
    kit::Node canvas = kit::MakeCanvas(*root_);
    MailButtonController& button = BuildMailButton(canvas, &client_->api, [] {});
    // The button asks for fresh user information when it starts: the new account has its welcome mail unread.
    ASSERT_TRUE(client_->FramesUntil([&] { return button.newCollection->ActiveSelf(); }));
    Mailbox& mailbox = BuildMailbox(canvas, MailboxPorts{.api = &client_->api, .save = &client_->save,
                                                         .text = [](const std::string& key) { return key; }});
    ASSERT_TRUE(client_->FramesUntil([&] { return mailbox.Opened(); }));
    // One more frame gives the button a chance to see the cleared flag and hide its badge.
    client_->Frame();
    EXPECT_FALSE(client_->api.HasUnreadMails);
    EXPECT_FALSE(button.newCollection->ActiveSelf());
}

TEST_F(MailboxTest, RefusedClaimGrantsNothingAndStaysClaimable) {
    // A mail the backend does not know: its claim is refused.
    const Json items = Json::array({Json{{"type", "skin"}, {"count", 1}, {"id", "yun/dream"}},
                                    Json{{"type", "title"}, {"count", 1}, {"id", "NWelcomeBack"}}});
    AnswerPaths({{"/server/user/get_mail",
                  Sealed(Json{{"status", "OK"}, {"mail", Json::array({Mail("ghost", items)})}})}});
    int dialogs = 0;
    MailboxPorts ports;
    ports.skinDialog = [&](const std::string&) { ++dialogs; return Dismissed(); };
    ports.styleDialog = [&](StyleKind, const std::string&) { ++dialogs; return Dismissed(); };
    Mailbox& mailbox = Open(std::move(ports));
    // Only the list was scripted. With the seam gone, the claim reaches the backend itself, which
    // has no mail called "ghost" and refuses it.
    backend_->SetFaultSeam(nullptr);
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    // After a refusal everything stays as it was: the mail is unclaimed, the button can be pressed
    // again, no skin is unlocked and no dialog has opened.
    EXPECT_FALSE(Mailbox::mailEntries()->mail.front().is_get_item);
    EXPECT_TRUE(mailbox.itemButton->Interactable());
    EXPECT_FALSE(SkinUnlockStorage(client_->save).IsUnlocked("yun/dream"));
    EXPECT_EQ(dialogs, 0);
}

// Both the list and the claim are scripted here, so the claim succeeds. The skins stand first and
// third in the list, with a title between them, to tell recording in one go from recording item by
// item.
TEST_F(MailboxTest, AcceptedClaimRecordsEverySkinAndSyncsBeforeTheFirstDialog) {
    const Json items = Json::array({Json{{"type", "skin"}, {"count", 1}, {"id", "yun/dream"}},
                                    Json{{"type", "title"}, {"count", 1}, {"id", "NWelcomeBack"}},
                                    Json{{"type", "skin"}, {"count", 1}, {"id", "kira/rain"}},
                                    Json{{"type", "bg"}, {"count", 1}, {"id", "BGDefault"}}});
    AnswerPaths({{"/server/user/get_mail",
                  Sealed(Json{{"status", "OK"}, {"mail", Json::array({Mail("gift", items)})}})},
                 {"/server/user/get_mail_item", Sealed(Json{{"status", "OK"}})}});
    std::vector<std::string> shown;
    bool bothRecordedFirst = false;
    bool syncedFirst = false;
    MailboxPorts ports;
    ports.skinDialog = [&](const std::string& id) {
        // The checks belong to the first dialog only. At that moment the second skin, two places
        // further on, must already be unlocked, so a player who quits during the dialogs loses
        // none of them.
        if (shown.empty()) {
            SkinUnlockStorage skins(client_->save);
            bothRecordedFirst = skins.IsUnlocked("yun/dream") && skins.IsUnlocked("kira/rain");
            // The upload of those entries is on its way: the stash no longer holds them.
            syncedFirst = client_->overlay.UseCount() > 0 || client_->save.kvdb.Stash().empty();
        }
        shown.push_back("skin " + id);
        return Dismissed();
    };
    ports.styleDialog = [&](StyleKind kind, const std::string& id) {
        shown.push_back((kind == StyleKind::Title ? "title " : "bg ") + id);
        return Dismissed();
    };
    Mailbox& mailbox = Open(std::move(ports));
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    // The dialogs follow the order of the items in the mail and are not grouped by kind.
    EXPECT_EQ(shown, (std::vector<std::string>{"skin yun/dream", "title NWelcomeBack", "skin kira/rain",
                                               "bg BGDefault"}));
    EXPECT_TRUE(bothRecordedFirst);
    EXPECT_TRUE(syncedFirst);
    // Titles and backgrounds are recorded in the api's set of owned styles, while skins go to the
    // save.
    EXPECT_TRUE(client_->api.StyleOwnSet.contains({StyleKind::Title, "NWelcomeBack"}));
    EXPECT_TRUE(client_->api.StyleOwnSet.contains({StyleKind::Background, "BGDefault"}));
    EXPECT_TRUE(Mailbox::mailEntries()->mail.front().is_get_item);
    EXPECT_FALSE(mailbox.itemButton->Interactable());
}

TEST_F(MailboxTest, EmptyMailboxShowsItsTextAndTheClaimButtonDoesNothing) {
    AnswerPaths({{"/server/user/get_mail", Sealed(Json{{"status", "OK"}, {"mail", Json::array()}})}});
    Mailbox& mailbox = Open();
    // The key passes through the text port first and the markup port second, hence the square
    // brackets inside the angle ones.
    EXPECT_EQ(mailbox.contents->Text(), "<[mailbox_empty]>");
    EXPECT_EQ(Entries(mailbox), 0);
    mailbox.ItemClick();
    EXPECT_FALSE(mailbox.Claiming());
    // A few frames give a request time to show up in the overlay, so the zero is not simply read
    // too early.
    for (int i = 0; i < 5; ++i) client_->Frame();
    EXPECT_EQ(client_->overlay.UseCount(), 0);  // no request went out
}

// The question depends on the balance after the claim: 9970 + 30 = 10000 asks, while 9969 + 30 =
// 9999 does not. A decline must leave the mail unclaimed so that it can be taken later.
TEST_F(MailboxTest, OverflowingClaimAsksFirstAndADeclineKeepsTheMail) {
    DictStorage(client_->save).SetNavidata(9970);
    const Json items = Json::array({Json{{"type", "navi"}, {"count", 30}, {"id", ""}}});
    AnswerPaths({{"/server/user/get_mail", Sealed(Json{{"status", "OK"}, {"mail", Json::array({Mail("n", items)})}})}});
    answerYes = false;
    Mailbox& mailbox = Open();
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    EXPECT_EQ(questions, std::vector<std::string>{"[dialog_body_navi_overflow]"});
    EXPECT_FALSE(Mailbox::mailEntries()->mail.front().is_get_item);
    // One below the edge: no question.
    DictStorage(client_->save).SetNavidata(9969);
    // Emptied so that the last check sees only what the second press asked. Whether that second
    // claim succeeds is not checked.
    questions.clear();
    mailbox.ItemClick();
    ASSERT_TRUE(Settled(mailbox));
    EXPECT_TRUE(questions.empty());
}

// The mails carry a web address, a file address, a command line and an empty address. Only the
// first may reach openAddress; the others must be dropped before the port is called.
TEST_F(MailboxTest, OnlyWebLinksAreOpened) {
    const Json mails = Json::array(
        {Mail("web", Json::array(), Json::array({Json{{"addr", "https://example.org/news"}, {"text", "News"}}})),
         Mail("file", Json::array(), Json::array({Json{{"addr", "file:///etc/passwd"}, {"text", "Look"}}})),
         Mail("cmd", Json::array(), Json::array({Json{{"addr", "xterm -e rm"}, {"text", "Run"}}})),
         Mail("empty", Json::array(), Json::array({Json{{"addr", ""}, {"text", "Nothing"}}}))});
    AnswerPaths({{"/server/user/get_mail", Sealed(Json{{"status", "OK"}, {"mail", mails}})}});
    std::vector<std::string> opened;
    MailboxPorts ports;
    ports.openAddress = [&](const std::string& address) {
        opened.push_back(address);
        return true;
    };
    Mailbox& mailbox = Open(std::move(ports));
    for (const char* id : {"web", "file", "cmd", "empty"}) {
        // ClickLink acts on the selected mail, so each mail has to be selected first.
        mailbox.Select(id);
        mailbox.ClickLink();
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/news"});
    mailbox.Select("empty");
    // A link without an address still shows its text in the footer, although clicking it opens
    // nothing.
    EXPECT_EQ(mailbox.footer->Text(), "Nothing");
}

// Currencies are shortened from 1000 upwards, so 999 stays as it is, 1000 becomes "1K" and 12345
// becomes "12K". A title with the same 12345 keeps every digit.
TEST(MailboxCounts, LargeCurrencyCountsAreShortenedAndStylesShownInFull) {
    const auto count = [](const char* type, int n) { return Mailbox::CountText({type, n, ""}); };
    EXPECT_EQ(count("dp", 999), "999");
    EXPECT_EQ(count("dp", 1000), "1K");
    EXPECT_EQ(count("navi", 12345), "12K");
    EXPECT_EQ(count("skin", 1), "1");
    EXPECT_EQ(count("title", 12345), "12345");
}

}  // namespace
}  // namespace zv::online_testing
