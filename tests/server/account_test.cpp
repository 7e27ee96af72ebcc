/*
 * Drives the account backend through its client, from sign-in and sessions to mail, names and gift
 * codes. The tests start with peer_ signed in as player 42 and open further peers where a second
 * client or player is needed. Refusals come in two forms: a missing or wrong session is answered
 * with HTTP status 401, while a refused operation is an ordinary reply whose status is FAIL, often
 * with a numeric reason. That is why CallOk is also used for operations expected to be refused.
 */
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

TEST_F(BackendTest, FirstSignInFixesTheAccessToken) {
    Peer other(*backend_);
    // The id exists but was first signed in with another token. The request is well formed, so the
    // code is 0 and only the status tells of the refusal; the default of -1 makes a missing code
    // fail the test.
    const Json refused = other.SignIn(42, "somebody-elses-token-000000");
    EXPECT_EQ(refused.value("code", -1), 0);
    EXPECT_EQ(refused.value("status", ""), "FAIL");
    EXPECT_FALSE(refused.value("msg", "").empty());
    EXPECT_TRUE(refused.value("session", "").empty());

    // The first token still works, and a new sign-in ends the session before it.
    const std::string before = peer_->Session();
    Peer again(*backend_);
    ASSERT_EQ(again.SignIn(42, kToken).value("status", ""), "OK");
    EXPECT_TRUE(again.Call("/user/get_info"));
    // Starts at 0 so that a status which was never filled in cannot pass for a 401.
    int status = 0;
    EXPECT_FALSE(peer_->Call("/user/get_info", std::nullopt, &status));
    EXPECT_EQ(status, 401);
}

TEST_F(BackendTest, MalformedSignInsAreRefusedWithAClearCode) {
    Peer other(*backend_);
    // The id must be positive, and the token has a lower and an upper length limit: 5 and 600
    // characters are both out of range.
    for (const auto& [uid, token] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, kToken}, {-5, kToken}, {7, "short"}, {7, std::string(600, 'x')}}) {
        const Json reply = other.SignIn(uid, token);
        EXPECT_EQ(reply.value("code", 0), 400) << uid << " " << token.size();
    }
    net::HttpRequest garbage;
    garbage.method = "POST";
    garbage.url = other.Url() + "/account/login";
    garbage.body = "{\"uid\": [[[[";
    // A body that cannot be parsed is refused by the HTTP status itself. The next one is valid
    // JSON with the id as a string, and there the code inside the reply is checked.
    EXPECT_EQ(other.Send(garbage).status, 400);
    garbage.body = R"({"uid":"42","access_token":"local-access-token-0123456789"})";  // uid of the wrong kind
    EXPECT_EQ(Json::parse(other.Send(garbage).body).value("code", 0), 400);
}

TEST_F(BackendTest, EveryOperationChecksTheSession) {
    struct Case {
        std::string session;
        std::string uid;
    };
    const std::string good = peer_->Session();
    // Player 77 must really exist; otherwise the row that pairs this id with 42's session could be
    // refused merely for an unknown player.
    ASSERT_EQ(Peer(*backend_).SignIn(77, "another-players-token-00000").value("status", ""), "OK");
    for (const Case& c : std::vector<Case>{{"", "42"},
                                           {"not-a-session", "42"},
                                           {good, "77"},      // someone else's id with my session
                                           {good, "42abc"},   // not a number
                                           {good, ""},
                                           {kToken, "42"}}) {  // the publisher token is no game session
        peer_->SetSession(c.session, c.uid);
        for (const char* path : {"/user/get_info", "/user/init_client", "/check"}) {
            int status = 0;
            EXPECT_FALSE(peer_->Call(path, std::nullopt, &status));
            EXPECT_EQ(status, 401) << path << " with " << c.session.size() << "/" << c.uid;
        }
        int status = 0;
        // The write is tried with every bad pair as well; the read at the end of the test shows
        // whether one slipped through.
        EXPECT_FALSE(peer_->Call("/user/update_save", Json{{"update_data", {{"k", 1}}}}, &status));
        EXPECT_EQ(status, 401);
    }
    // The original session must still work after all the refused attempts.
    peer_->SetSession(good, "42");
    EXPECT_EQ(CallOk("/user/sync_save")["data"], Json::object());  // the refused writes left nothing
}

TEST_F(BackendTest, TokensAreNotStoredInTheClear) {
    backend_->Stop();
    // SQLite may keep recent writes in the -wal file, so both files are searched as one text.
    // Either may be absent and then counts as empty; the next check keeps an empty read from
    // passing.
    const auto db = ReadWholeFile(data_ / "backend.db").value_or("") + ReadWholeFile(data_ / "backend.db-wal").value_or("");
    EXPECT_FALSE(db.empty());
    EXPECT_EQ(db.find(kToken), std::string::npos);
    EXPECT_EQ(db.find(peer_->Session()), std::string::npos);
}

TEST_F(BackendTest, LoginInitAndTheWelcomeMail) {
    const Json login = CallOk("/user/login");
    EXPECT_EQ(login["status"], "OK");
    EXPECT_EQ(login["api_min_ver"], 79);
    EXPECT_EQ(login["latest_ver"], 79);
    EXPECT_EQ(login["timestamp"], 1'800'000'000);
    EXPECT_EQ(login["battle_token"].get<std::string>().size(), 64u);
    // A second login is needed to see this, as it reports the device of the login before it.
    EXPECT_EQ(CallOk("/user/login")["last_device_id"], "device-1");

    const Json init = CallOk("/user/init_client");
    EXPECT_EQ(init["user_info"]["username"], "");
    EXPECT_TRUE(init["user_info"]["has_unread_mail"].get<bool>());
    // A new player gets empty arrays and objects here, not null or missing fields.
    EXPECT_EQ(init["best_result"], Json::array());
    EXPECT_EQ(init["save"]["data"], Json::object());
    EXPECT_EQ(init["style_list"], (Json{{"title", Json::array()}, {"background", Json::array()}}));

    const Json mail = CallOk("/user/get_mail")["mail"];
    ASSERT_EQ(mail.size(), 1u);
    const std::string id = mail[0]["mail_id"];
    EXPECT_FALSE(mail[0]["is_get_item"].get<bool>());
    EXPECT_EQ(CallOk("/user/read_mail", Json{{"mail_id", id}})["status"], "OK");
    EXPECT_EQ(CallOk("/user/get_mail_item", Json{{"mail_id", id}})["status"], "OK");
    const Json again = CallOk("/user/get_mail_item", Json{{"mail_id", id}});
    EXPECT_EQ(again["status"], "FAIL");  // attachments are granted once
    const Json info = CallOk("/user/get_info");
    // Read after the refused second claim, so 3000 and 30 also prove that the attachment was
    // credited once.
    EXPECT_EQ(info["eco"]["dp"], 3000);
    EXPECT_EQ(info["eco"]["navi"], 30);
    EXPECT_FALSE(info["has_unread_mail"].get<bool>());
    EXPECT_EQ(CallOk("/user/get_mail_item", Json{{"mail_id", "no-such-mail"}})["status"], "FAIL");
}

TEST_F(BackendTest, NamesAreCheckedAndKept) {
    struct Case {
        Json name;
        int reason;
    };
    ASSERT_EQ(Peer(*backend_).SignIn(77, "another-players-token-00000").value("status", ""), "OK");
    // Signs in again with the same token, since the peer used above was a temporary. The name
    // taken here is what the first case below collides with.
    Peer other(*backend_);
    other.SignIn(77, "another-players-token-00000");
    ASSERT_EQ(other.Call("/user/set_name", Json{{"name", "Nova"}})->value("status", ""), "OK");
    // Reason 2 is a name already taken, compared without regard to case, so nova meets Nova.
    // Reason 3 is a reserved word anywhere in the name. Reason 4 covers bad form: empty, blank, a
    // control character, 17 letters, or a value that is not a string.
    for (const Case& c : std::vector<Case>{{"nova", 2},
                                           {"the Admin", 3},
                                           {"", 4},
                                           {"   ", 4},
                                           {"tab\there", 4},
                                           {std::string(17, 'a'), 4},
                                           {12, 4}}) {
        const Json reply = CallOk("/user/set_name", Json{{"name", c.name}});
        EXPECT_EQ(reply["status"], "FAIL") << c.name.dump();
        EXPECT_EQ(reply["reason"], c.reason) << c.name.dump();
    }
    // Names outside ASCII are accepted and come back unchanged.
    EXPECT_EQ(CallOk("/user/set_name", Json{{"name", "星の旅人"}})["status"], "OK");
    EXPECT_EQ(CallOk("/user/get_info")["username"], "星の旅人");
}

TEST_F(BackendTest, GiftCodesGiveOnce) {
    EXPECT_EQ(CallOk("/user/gift_code", Json{{"code", "nope"}})["reason"], 1);
    EXPECT_EQ(CallOk("/user/gift_code", Json{{"code", "zorvane-all"}})["status"], "OK");
    // Codes ignore case, so this is the code already redeemed in lower case: reason 5, where an
    // unknown code gives reason 1.
    EXPECT_EQ(CallOk("/user/gift_code", Json{{"code", "ZORVANE-ALL"}})["reason"], 5);
    const Json info = CallOk("/user/get_info");
    EXPECT_EQ(info["eco"]["dp"], 999999);
    EXPECT_EQ(info["eco"]["navi"], 9999);
    // This route takes the code under gift_code instead of code, and its reply must carry a
    // message.
    const Json publisher = CallOk("/user/qolm_gift_code", Json{{"gift_code", "FIRSTLIGHT"}});
    EXPECT_EQ(publisher["status"], "OK");
    EXPECT_FALSE(publisher["msg"].get<std::string>().empty());
}

}  // namespace
}  // namespace zv::server::testing
