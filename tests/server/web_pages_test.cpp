/*
 * Tests the form helpers on their own, then the HTML pages through a running backend. The page
 * tests mix two channels: forms are posted and judged by phrases in the returned HTML, while the
 * JSON calls prepare accounts and confirm what really changed. Which token a page accepts matters,
 * as the rename page takes the game session and the ranking page takes the web token.
 */
#include <fmt/format.h>

#include <regex>

#include "base/durable_file.h"
#include "server/backend_fixture.h"
#include "server/web_pages.h"

namespace zv::server::testing {
namespace {

// Percent-encodes every byte that is not a letter or digit, so "@" becomes %40 and a space %20.
// The loop variable is unsigned because std::isalnum must not be given a negative value, which a
// plain char above 127 could be.
std::string Encoded(std::string_view text) {
    std::string out;
    for (const unsigned char ch : text) {
        if (std::isalnum(ch)) out.push_back(static_cast<char>(ch));
        else out += fmt::format("%{:02X}", ch);
    }
    return out;
}

TEST(FormTest, DecodesAndEscapes) {
    EXPECT_EQ(FormValue("a=1&name=J%C3%BCrgen+K&b=", "name"), "Jürgen K");
    EXPECT_EQ(FormValue("a=1&b=", "b"), "");
    // Broken escapes are kept as they stand: "%zz" has no hex digits and "%4" ends too early.
    EXPECT_EQ(FormValue("a=%zz%4", "a"), "%zz%4");
    // A missing field reads the same as an empty one, so callers cannot tell the two apart.
    EXPECT_EQ(FormValue("a=1", "missing"), "");
    EXPECT_EQ(EscapeHtml(R"(<script>"x"&'y'</script>)"), "&lt;script&gt;&quot;x&quot;&amp;&#39;y&#39;&lt;/script&gt;");
}

class WebPageTest : public BackendTest {
protected:
    // Sends the form text unchanged; values with special characters must be encoded by the caller.
    net::HttpResult Form(const std::string& path, const std::string& form) {
        return peer_->Send({.method = "POST", .url = backend_->Url() + path,
                            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}}, .body = form});
    }
};

TEST_F(WebPageTest, RenameNeedsTheGameSessionAndEscapesWhatItShows) {
    // Once decoded, the value would close a quoted attribute and open a script element if the page
    // echoed it unescaped.
    const auto page = peer_->Send({.url = backend_->Url() + "/android_rename.html?session=" + Encoded("\"><script>")});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    EXPECT_NE(page.body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
    EXPECT_NE(Form("/android_rename.html", "session=forged&name=Thief").body.find("expired"), std::string::npos);
    // The forged request must have left the name unset; the wording of the page alone would not
    // prove it.
    EXPECT_EQ(CallOk("/user/get_info")["username"], "");
    // %3Cb%3E decodes to <b>, which the name rules turn down even with a valid session.
    EXPECT_NE(Form("/android_rename.html", "session=" + peer_->Session() + "&name=%3Cb%3E").body.find("without symbols"),
              std::string::npos);
    EXPECT_NE(Form("/android_rename.html", "session=" + peer_->Session() + "&name=Web+Walker").body.find("changed"),
              std::string::npos);
    EXPECT_EQ(CallOk("/user/get_info")["username"], "Web Walker");
}

TEST_F(WebPageTest, RankingsNeedTheWebToken) {
    CallOk("/user/set_name", Json{{"name", "Top"}});
    CallOk("/play/upload_result", Json{{"score", 1000000}, {"chart_id", "s/a/massive"}});
    const std::string webToken = CallOk("/user/login")["web_token"];
    const auto page = peer_->Send({.url = backend_->Url() + "/handoff.html?token=" + webToken});
    EXPECT_NE(page.body.find("<b>Top</b>"), std::string::npos);
    EXPECT_NE(page.body.find("8.0000"), std::string::npos);
    // The game session is a real token of the same player, yet it must not open this page.
    const auto refused = peer_->Send({.url = backend_->Url() + "/handoff.html?token=" + peer_->Session()});
    EXPECT_EQ(refused.body.find("Top"), std::string::npos);
}

TEST_F(WebPageTest, ForgottenPasswordResetsWithACodeFromTheOutbox) {
    const auto post = [&](const std::string& path, const Json& body) {
        return Json::parse(peer_->Send({.method = "POST", .url = backend_->Url() + path, .body = body.dump()}).body);
    };
    const std::string email = "dee@example.org";
    post("/global/user/register/send_code", {{"email", email}});
    // Returns the newest code, since the outbox may still hold earlier ones, or an empty string if
    // there is none. The outbox text is a named local because the regex iterator points into it.
    const auto codeIn = [&] {
        const std::string outbox = ReadWholeFile(data_ / "outbox.txt").value_or("");
        const std::regex code("code (\\d{6})");
        std::string last;
        for (auto it = std::sregex_iterator(outbox.begin(), outbox.end(), code); it != std::sregex_iterator(); ++it)
            last = (*it)[1];
        return last;
    };
    // Registration runs in a fixed order: the mailed code is exchanged for a ticket, and the
    // ticket together with a password creates the login.
    const std::string ticket = post("/global/user/register/verify", {{"email", email}, {"actionCode", codeIn()}})["data"]["verifyCode"];
    post("/global/user/register/confirm", {{"email", email}, {"verifyCode", ticket}, {"password", "Old1pass"}});
    const std::string oldToken = post("/global/user/login/password", {{"email", email}, {"password", "Old1pass"}})["data"]["authToken"];
    calendar_.Advance(61'000);
    // The email alone asks for a code; the same form sent with code and password completes the
    // reset.
    EXPECT_NE(Form("/login/forget", "email=" + Encoded(email)).body.find("on its way"), std::string::npos);
    // codeIn runs again here, after the request above, so it picks up the reset code and not the
    // one from registration.
    EXPECT_NE(Form("/login/forget", "email=" + Encoded(email) + "&code=" + codeIn() + "&password=New1pass").body.find("changed"),
              std::string::npos);
    EXPECT_EQ(post("/global/user/login/password", {{"email", email}, {"password", "Old1pass"}})["status"], "fail");
    EXPECT_EQ(post("/global/user/login/password", {{"email", email}, {"password", "New1pass"}})["status"], "success");
    // The peer now carries the token issued under the old password, which was a working login
    // until the reset.
    peer_->SetSession(oldToken, "");
    int status = 0;
    EXPECT_FALSE(peer_->Call("/check", std::nullopt, &status));
    EXPECT_EQ(status, 401);  // tokens from before the reset are gone
}

TEST_F(WebPageTest, StaticPages) {
    for (const char* page : {"/a194.html", "/a195.html", "/login/forget"}) {
        const auto result = peer_->Send({.url = backend_->Url() + page});
        EXPECT_EQ(result.status, 200) << page;
        EXPECT_EQ(result.Header("Content-Type"), "text/html; charset=utf-8") << page;
    }
}

}  // namespace
}  // namespace zv::server::testing
