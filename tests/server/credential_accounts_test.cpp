/*
 * Drives the account endpoints of a running backend with plain JSON requests, covering
 * registration by e-mail and by phone and the sign-ins that follow. Each path goes send_code,
 * verify, confirm, sign in: the code is read back from the outbox file, verify trades it for a
 * ticket, and confirm takes that ticket together with the new password. Time moves only when a
 * test advances calendar_, so intervals, expiries and lockouts are crossed without waiting.
 */
#include <regex>

#include "base/durable_file.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

class CredentialTest : public BackendTest {
protected:
    // The 200 check holds for refusals too: these endpoints put failure in the JSON `status` and
    // `code`, not in the HTTP status. parse is told not to throw, so a body that is not JSON comes
    // back as a discarded value and fails the caller's comparison.
    Json Post(const std::string& path, const Json& body, const std::string& session = "") {
        net::HttpRequest request{.method = "POST", .url = backend_->Url() + path, .body = body.dump()};
        request.headers = {{"Content-Type", "application/json;charset=utf-8"}, {"X-Device-Id", "device-1"}};
        // An empty session leaves the header out altogether instead of sending it empty.
        if (!session.empty()) request.headers.emplace_back("X-Session", session);
        const auto result = peer_->Send(request);
        EXPECT_EQ(result.status, 200) << path;
        return Json::parse(result.body, nullptr, false);
    }
    // The newest code written to the outbox for `to`.
    std::string LastCode(const std::string& to) {
        const std::string outbox = ReadWholeFile(data_ / "outbox.txt").value_or("");
        // Matches text such as `to 13800138000: word code 123456`, with one word between the colon
        // and `code`; the six digits are the capture.
        const std::regex line("to " + to + ": \\w+ code (\\d{6})");
        std::string code;
        // Each match overwrites the one before, so the last in the file wins. With no match, or an
        // outbox that cannot be read, the result is an empty string.
        for (auto it = std::sregex_iterator(outbox.begin(), outbox.end(), line); it != std::sregex_iterator(); ++it)
            code = (*it)[1];
        return code;
    }
    // The argument is in milliseconds: 61 seconds, one more than the `interval` of 60 that the
    // phone test reads from send_code.
    void Later() { calendar_.Advance(61'000); }  // past the interval between two codes
};

TEST_F(CredentialTest, EmailRegistrationThenPasswordAndCodeSignIns) {
    const std::string email = "ada@example.org";
    EXPECT_EQ(Post("/global/user/login/status", {{"email", email}})["code"], "USER_NOT_FOUND");
    EXPECT_EQ(Post("/global/user/register/send_code", {{"email", email}})["status"], "success");
    // The calendar has not moved since the first request, so this one falls inside the interval.
    EXPECT_EQ(Post("/global/user/register/send_code", {{"email", email}})["code"], "TOO_MANY_REQUESTS");
    const std::string code = LastCode(email);
    ASSERT_EQ(code.size(), 6u);
    // Makes sure the wrong code differs from the real one: 000000, or 111111 if the real code
    // happens to be 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(Post("/global/user/register/verify", {{"email", email}, {"actionCode", wrong}})["code"], "REGISTER_INVALID_CODE");
    const Json verified = Post("/global/user/register/verify", {{"email", email}, {"actionCode", code}});
    ASSERT_EQ(verified["status"], "success");
    const std::string ticket = verified["data"]["verifyCode"];
    EXPECT_EQ(Post("/global/user/register/verify", {{"email", email}, {"actionCode", code}})["status"], "fail");  // spent
    // A refused password does not use up the ticket: the next confirm succeeds with the same
    // verifyCode.
    EXPECT_EQ(Post("/global/user/register/confirm", {{"email", email}, {"verifyCode", ticket}, {"password", "simple"}})["code"],
              "PASSWORD_TOO_SIMPLE");
    EXPECT_EQ(Post("/global/user/register/confirm", {{"email", email}, {"verifyCode", ticket}, {"password", "Good1pass"}})["status"],
              "success");
    // The address was registered in lower case; the lookup has to find it whatever the case.
    EXPECT_EQ(Post("/global/user/login/status", {{"email", "ADA@example.org"}})["data"]["canBeLoginByPassword"], true);
    EXPECT_EQ(Post("/global/user/login/password", {{"email", email}, {"password", "Wrong1pass"}})["code"],
              "EMAIL_OR_PASSWORD_MISMATCH");
    const Json signedIn = Post("/global/user/login/password", {{"email", email}, {"password", "Good1pass"}});
    const std::string token = signedIn["data"]["authToken"];
    ASSERT_EQ(token.size(), 64u);

    // The token acts for its account on the game backend.
    peer_->SetSession(token, "");
    EXPECT_EQ(CallOk("/user/update_save", Json{{"update_data", {{"/from/mail", 1}}}})["status"], "OK");

    Later();
    EXPECT_EQ(Post("/global/user/login/email/send_code", {{"email", email}})["status"], "success");
    const Json byCode = Post("/global/user/login/email/confirm", {{"email", email}, {"actionCode", LastCode(email)}});
    EXPECT_EQ(byCode["status"], "success");
    // The token goes both in the session header and as the body, a bare JSON string. It comes from
    // the password sign-in and has to be still good after the later sign-in by code.
    const Json refreshed = Post("/global/user/refresh_token", Json(token), token);
    EXPECT_EQ(refreshed["status"], "success");
    EXPECT_EQ(Post("/global/user/refresh_token", Json(token), token)["status"], "fail");  // the old token is gone
    // Searches the raw bytes of the database, where the plain password must not appear.
    EXPECT_EQ(ReadWholeFile(data_ / "backend.db").value_or("").find("Good1pass"), std::string::npos);
}

TEST_F(CredentialTest, PasswordGuessingIsCutShort) {
    const std::string email = "bo@example.org";
    Post("/global/user/register/send_code", {{"email", email}});
    const std::string ticket = Post("/global/user/register/verify", {{"email", email}, {"actionCode", LastCode(email)}})["data"]["verifyCode"];
    Post("/global/user/register/confirm", {{"email", email}, {"verifyCode", ticket}, {"password", "Good1pass"}});
    // Ten different wrong passwords, Guess0x to Guess9x. After them even the right password is
    // turned away.
    for (int i = 0; i < 10; ++i) Post("/global/user/login/password", {{"email", email}, {"password", "Guess" + std::to_string(i) + "x"}});
    EXPECT_EQ(Post("/global/user/login/password", {{"email", email}, {"password", "Good1pass"}})["code"], "TOO_MANY_REQUESTS");
    // 901 seconds, one more than fifteen minutes, is enough for sign-in to open again.
    calendar_.Advance(901'000);
    EXPECT_EQ(Post("/global/user/login/password", {{"email", email}, {"password", "Good1pass"}})["status"], "success");
}

TEST_F(CredentialTest, CodesExpireAndWrongGuessesSpendThem) {
    const std::string email = "cy@example.org";
    Post("/global/user/register/send_code", {{"email", email}});
    const std::string code = LastCode(email);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // Five wrong guesses use the code up, and the right one then gets the same answer as a code
    // that is too old.
    for (int i = 0; i < 5; ++i) Post("/global/user/register/verify", {{"email", email}, {"actionCode", wrong}});
    EXPECT_EQ(Post("/global/user/register/verify", {{"email", email}, {"actionCode", code}})["code"], "REGISTER_CODE_EXPIRED");
    Later();
    Post("/global/user/register/send_code", {{"email", email}});
    // 601 seconds, one more than ten minutes, makes the second code too old. It was never guessed
    // at, so age alone is what refuses it.
    calendar_.Advance(601'000);
    EXPECT_EQ(Post("/global/user/register/verify", {{"email", email}, {"actionCode", LastCode(email)}})["code"],
              "REGISTER_CODE_EXPIRED");
}

TEST_F(CredentialTest, PhoneRegistrationSignInAndRealNameCheck) {
    const std::string phone = "13800138000";
    // Each of the two refusals spoils one thing: a short number with the captcha fields filled,
    // then a good number with them empty. Neither starts the interval, since the proper request
    // goes through at the same calendar time.
    EXPECT_EQ(Post("/ios/account/register/send_code", {{"phone", "12345"}, {"captchaToken", "t"}, {"captchaRandStr", "r"}})["code"],
              "PHONE_NUMBER_INVALID");
    EXPECT_EQ(Post("/ios/account/register/send_code", {{"phone", phone}, {"captchaToken", ""}, {"captchaRandStr", ""}})["code"],
              "CAPTCHA_FAILED");
    const Json sent = Post("/ios/account/register/send_code", {{"phone", phone}, {"captchaToken", "t"}, {"captchaRandStr", "r"}});
    EXPECT_EQ(sent["code"], "OK");
    EXPECT_EQ(sent["data"]["interval"], 60);
    const Json verified = Post("/ios/account/register/verify", {{"phone", phone}, {"actionCode", LastCode(phone)}});
    ASSERT_EQ(verified["code"], "OK");
    EXPECT_EQ(Post("/ios/account/register/confirm",
                   {{"phone", phone}, {"password", "Phone1pw"}, {"verifyCode", verified["data"]["verifyCode"]}})["code"],
              "OK");
    // The calendar still has not moved, yet the answer is DUPLICATE_PHONE and not a complaint
    // about the interval.
    EXPECT_EQ(Post("/ios/account/register/send_code", {{"phone", phone}, {"captchaToken", "t"}, {"captchaRandStr", "r"}})["code"],
              "DUPLICATE_PHONE");
    const Json login = Post("/ios/account/login", {{"phone", phone}, {"password", "Phone1pw"}});
    ASSERT_EQ(login["code"], "OK");
    EXPECT_EQ(login["data"]["adultVerifyStatus"], "not_verified");
    const std::string token = login["data"]["authToken"];
    const Json card = {{"idcard", "11010519491231002X"}, {"name", "Test"}, {"captchaToken", "t"}, {"captchaRandStr", "r"}};
    Json badCard = card;
    // Only the last character differs, 1 in place of X. It is the check character of a resident
    // identity number: the weighted sum of the first seventeen digits is 167, which leaves 2 when
    // divided by 11, and 2 calls for X.
    badCard["idcard"] = "110105194912310021";
    // The two refusals must leave the account unverified, or the good card after them would get
    // ALREADY_VERIFIED.
    EXPECT_EQ(Post("/ios/account/adult_verify", badCard, token)["code"], "IDCARD_INVALID");
    EXPECT_EQ(Post("/ios/account/adult_verify", card, "not-a-token")["code"], "INVALID_TOKEN");
    EXPECT_EQ(Post("/ios/account/adult_verify", card, token)["code"], "OK");
    EXPECT_EQ(Post("/ios/account/adult_verify", card, token)["code"], "ALREADY_VERIFIED");
    const Json refreshed = Post("/ios/account/refresh_token", Json::object(), token);
    EXPECT_EQ(refreshed["data"]["adultVerifyStatus"], "verified");
    EXPECT_EQ(Post("/ios/account/refresh_token", Json::object(), "unknown")["code"], "REFRESH_TOKEN_FAILED");
}

}  // namespace
}  // namespace zv::server::testing
