/*
 * Sends a running backend requests it must refuse and checks both the status code and that the
 * account is untouched. Each test starts from one saved value, provokes refusals through the
 * envelope, a raw socket or the fault seam, and then reads the save and the balances back. The
 * bodies differ in how far they get: some fail at deciphering, others decipher well and fail on
 * their content.
 */
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

// The innermost array is empty: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class BadInputTest : public BackendTest {
protected:
    // Saves a known value first, so that a bad request which slipped through would show as a
    // difference from 1.
    void SetUp() override {
        BackendTest::SetUp();
        ASSERT_EQ(CallOk("/user/update_save", Json{{"update_data", {{"/kept", 1}}}})["status"], "OK");
    }
    // Whatever was sent, the account is as it was.
    void ExpectUnchanged() {
        EXPECT_EQ(CallOk("/user/sync_save")["data"], (Json{{"/kept", 1}}));
        // The balances are read as well as the save, since a refused request must not credit
        // anything either.
        EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 0}, {"navi", 0}}));
    }
};

TEST_F(BadInputTest, BodiesThatCannotBeReadGetAClearError) {
    struct Case {
        const char* what;
        std::string body;  // sent as it stands, after the envelope's headers
        int status;
    };
    // Seals with the peer's real key, so these cases pass the cipher and are refused for what they
    // contain.
    const auto sealed = [&](std::string_view plain) { return wire::Seal(peer_->Key(), plain); };
    // Depth counts the enclosing objects too: 32 arrays inside {"a":...} make 33 levels and are
    // refused, while the 20 arrays tried after the loop make 22 with their two objects and are
    // read. The oversized body holds 2 << 20, or 2,097,152, filler characters and must get 413,
    // not the 400 of unreadable input.
    const std::vector<Case> cases = {
        {"plain JSON, not enciphered", R"({"update_data":{"/kept":2}})", 400},
        {"random bytes", std::string(64, '\x9c'), 400},
        {"vector only", std::string(16, 'v'), 400},
        {"enciphered garbage", sealed("not json at all"), 400},
        {"enciphered list", sealed("[1,2,3]"), 400},
        {"deeply nested", sealed(R"({"update_data":{"/x":)" + Nested(100000) + "}}"), 400},
        {"nested just too deep", sealed(R"({"a":)" + Nested(32) + "}"), 400},
        {"oversized", sealed(R"({"update_data":{"/big":")" + std::string(2 << 20, 'x') + "\"}}"), 413},
        {"empty", "", 400},
    };
    for (const Case& c : cases) {
        // Built with an empty object so that the method and headers are those of a genuine save;
        // only the body is then replaced.
        auto request = peer_->Envelope("/user/update_save", Json::object());
        request.body = c.body;
        const auto result = peer_->Send(request);
        // The server has to answer, not just drop the connection.
        EXPECT_EQ(result.outcome, net::HttpOutcome::Response) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_FALSE(result.body.empty()) << c.what;  // a readable reason, in plain text
    }
    // Nesting within the limit is still read (and here refused only for its value).
    const Json shallow = CallOk("/user/update_save", Json::parse(R"({"update_data":{"/x":)" + Nested(20) + "}}"));
    EXPECT_EQ(shallow["reason"], 1);
    ExpectUnchanged();
}

TEST_F(BadInputTest, PathTricksAreRefused) {
    struct Case {
        std::string method;
        std::string target;
        int status;
    };
    // The codes follow a pattern: dot segments, plain or percent-encoded, and empty segments give
    // 400; a well-formed path that names nothing gives 404, including one with a trailing slash or
    // other letter case; a known path with the wrong method gives 405.
    for (const Case& c : std::vector<Case>{{"GET", "/server/user/../user/get_info", 400},
                                           {"GET", "/server/user/%2e%2e/check", 400},
                                           {"GET", "/server//user/get_info", 400},
                                           {"GET", "/server/user/get_info/", 404},
                                           {"GET", "/server/USER/GET_INFO", 404},
                                           {"GET", "/server/no_such", 404},
                                           {"POST", "/server/user/get_info", 405},
                                           {"GET", "/server/user/update_save", 405},
                                           {"GET", "/packs/../backend.db", 400},
                                           {"GET", "/packs/..%2fbackend.db", 400},
                                           {"GET", "/content/../secrets.json", 400},
                                           {"GET", "/content/secrets.json", 404},
                                           {"GET", "/secrets.json", 404},
                                           {"GET", "/client.json", 404}}) {
        std::string raw = c.method + " " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        // The session is valid, so a refusal cannot be put down to a missing sign-in.
        raw += "X-Session: " + peer_->Session() + "\r\nX-UID: 42\r\n";
        const std::string body = c.method == "POST" ? wire::Seal(peer_->Key(), "{}") : "";
        raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        EXPECT_EQ(RawStatus(backend_->Port(), raw), c.status) << c.method << " " << c.target;
    }
    ExpectUnchanged();
}

TEST_F(BadInputTest, RefusedAndLateRepliesFromTheSeamChangeNothing) {
    // The seam answers saves itself and returns nothing for other targets, which leaves those to
    // the backend.
    backend_->SetFaultSeam([](const HttpRequest& request) -> std::optional<HttpReply> {
        if (request.target.ends_with("/update_save")) return TextReply(503, "refused by test");
        return std::nullopt;
    });
    int status = 0;
    // The refused save carries 2 where the account holds 1, so ExpectUnchanged would notice if it
    // had been applied.
    EXPECT_FALSE(peer_->Call("/user/update_save", Json{{"update_data", {{"/kept", 2}}}}, &status));
    EXPECT_EQ(status, 503);
    backend_->SetFaultSeam({});
    ExpectUnchanged();
}

}  // namespace
}  // namespace zv::server::testing
