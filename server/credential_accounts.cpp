#include "server/credential_accounts.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "base/clock.h"
#include "base/log.h"
#include "online/wire/headers.h"
#include "server/paths.h"
#include "server/secrets.h"

namespace zv::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kPbkdf2Iterations = 60000;
constexpr int kCodeLifetime = 600;           // seconds
constexpr int kCodeInterval = 60;            // seconds between two codes to one address
constexpr int kMaxCodeAttempts = 5;          // wrong guesses before a code is spent
constexpr int kMaxPasswordFailures = 10;     // within kFailureWindow, then sign-ins are refused for a while
constexpr int kFailureWindow = 900;          // seconds
constexpr int kTokenLifetime = 30 * 86400;   // seconds; the game refreshes long before
constexpr std::int64_t kFirstCredentialUid = 9'000'000'000'000;
constexpr int kMaxJsonDepth = 8;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0xF]);
    }
    return out;
}

std::string Derive(std::string_view password, std::string_view salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPbkdf2Iterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

// The two servers differ in their success words and in where a failure's code goes.
struct Dialect {
    std::string_view kind;  // "email" or "phone"
    Json Success(Json data) const {
        Json reply = {{"status", "success"}, {"code", kind == "phone" ? "OK" : ""}, {"reason", 0}};
        reply["data"] = std::move(data);
        return reply;
    }
    Json Failure(std::string_view code) const {
        return {{"status", "fail"}, {"code", std::string(code)}, {"reason", 0}};
    }
};

struct Refused {
    std::string code;
};

class Server {
public:
    Server(const Dialect& dialect, CredentialContext& c, const HttpRequest& request)
        : d_(dialect), c_(c), request_(request), now_(c.calendar.UnixSeconds()) {}

    std::string Text(const Json& body, std::string_view name) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_string()) throw Refused{"INVALID_REQUEST"};
        std::string text = it->get<std::string>();
        if (text.size() > 256) throw Refused{"INVALID_REQUEST"};
        return text;
    }

    std::string Login(const Json& body) {
        if (d_.kind == "email") {
            std::string email = Text(body, "email");
            email.erase(0, email.find_first_not_of(' '));
            email.erase(email.find_last_not_of(' ') + 1);
            std::transform(email.begin(), email.end(), email.begin(), [](unsigned char ch) { return std::tolower(ch); });
            static const std::regex kEmail(R"(^[^@\s]+@[^@\s]+\.[A-Za-z]{2,14}$)");
            if (!std::regex_match(email, kEmail)) throw Refused{"EMAIL_INVALID"};
            return email;
        }
        const std::string phone = Text(body, "phone");
        static const std::regex kPhone(R"(^1\d{10}$)");
        if (!std::regex_match(phone, kPhone)) throw Refused{"PHONE_NUMBER_INVALID"};
        return phone;
    }

    static void CheckPassword(const std::string& password) {
        if (password.size() < 6 || password.size() > 18) throw Refused{"PASSWORD_LENGTH_INVALID"};
        const auto has = [&](int (*test)(int)) {
            return std::any_of(password.begin(), password.end(), [&](unsigned char ch) { return test(ch) != 0; });
        };
        if (!has(::islower) || !has(::isupper) || !has(::isdigit)) throw Refused{"PASSWORD_TOO_SIMPLE"};
    }

    struct Credential {
        std::int64_t uid;
        PasswordHash password;
        bool adult;
        int failures;
        std::int64_t failuresSince;
    };

    std::optional<Credential> Find(const std::string& login) {
        SQLite::Statement q(c_.db, "SELECT uid, salt, password_hash, adult_verified, failures, failures_since "
                                   "FROM credentials WHERE kind = ? AND login = ?");
        q.bind(1, std::string(d_.kind));
        q.bind(2, login);
        if (!q.executeStep()) return std::nullopt;
        return Credential{q.getColumn(0).getInt64(), {q.getColumn(1).getString(), q.getColumn(2).getString()},
                          q.getColumn(3).getInt() != 0, q.getColumn(4).getInt(), q.getColumn(5).getInt64()};
    }

    std::string IssueToken(std::int64_t uid) {
        const std::string token = RandomToken();
        SQLite::Statement insert(c_.db, "INSERT INTO sessions (token_hash, uid, kind, created) VALUES (?, ?, ?, ?)");
        insert.bind(1, HashToken(token));
        insert.bind(2, uid);
        insert.bind(3, std::string(d_.kind));
        insert.bind(4, now_);
        insert.exec();
        return token;
    }

    // The account behind the request's X-Session, if it is one of this server's tokens and still fresh.
    std::optional<std::int64_t> TokenOwner() {
        const auto token = wire::FindHeader(request_.headers, wire::header::kSession);
        if (!token || token->empty()) return std::nullopt;
        SQLite::Statement q(c_.db, "SELECT uid, created FROM sessions WHERE token_hash = ? AND kind = ?");
        q.bind(1, HashToken(*token));
        q.bind(2, std::string(d_.kind));
        if (!q.executeStep() || q.getColumn(1).getInt64() + kTokenLifetime < now_) return std::nullopt;
        return q.getColumn(0).getInt64();
    }

    void DropToken() {
        const auto token = wire::FindHeader(request_.headers, wire::header::kSession);
        SQLite::Statement drop(c_.db, "DELETE FROM sessions WHERE token_hash = ?");
        drop.bind(1, HashToken(token.value_or("")));
        drop.exec();
    }

    void SendCode(const std::string& login, std::string_view purpose) {
        SQLite::Statement last(c_.db, "SELECT sent FROM one_time_codes WHERE kind = ? AND login = ? AND purpose = ?");
        last.bind(1, std::string(d_.kind));
        last.bind(2, login);
        last.bind(3, std::string(purpose));
        if (last.executeStep() && last.getColumn(0).getInt64() + kCodeInterval > now_) throw Refused{"TOO_MANY_REQUESTS"};
        const std::string random = RandomToken(4);
        const std::string code = fmt::format("{:06}", std::stoul(random, nullptr, 16) % 1000000);
        SQLite::Statement put(c_.db, "INSERT OR REPLACE INTO one_time_codes (kind, login, purpose, code_hash, sent, "
                                     "expires, attempts) VALUES (?, ?, ?, ?, ?, ?, 0)");
        put.bind(1, std::string(d_.kind));
        put.bind(2, login);
        put.bind(3, std::string(purpose));
        put.bind(4, HashToken(code));
        put.bind(5, now_);
        put.bind(6, now_ + kCodeLifetime);
        put.exec();
        const std::string line = fmt::format("{} {} to {}: {} code {}\n", now_, d_.kind == "email" ? "mail" : "text",
                                             login, purpose, code);
        const int fd = ::open(c_.outbox.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(fd) != 0) {
            if (fd >= 0) ::close(fd);
            throw Refused{"SEND_CODE_FAILED"};
        }
        ::close(fd);
    }

    // Spends the code on success; wrong guesses count, and a code guessed wrong too often is gone.
    void CheckCode(const std::string& login, std::string_view purpose, const std::string& code,
                   std::string_view invalid, std::string_view expired) {
        SQLite::Statement q(c_.db, "SELECT code_hash, expires, attempts FROM one_time_codes "
                                   "WHERE kind = ? AND login = ? AND purpose = ?");
        q.bind(1, std::string(d_.kind));
        q.bind(2, login);
        q.bind(3, std::string(purpose));
        if (!q.executeStep()) throw Refused{std::string(invalid)};
        const bool fresh = q.getColumn(1).getInt64() >= now_ && q.getColumn(2).getInt() < kMaxCodeAttempts;
        const bool right = SameSecret(q.getColumn(0).getString(), HashToken(code));
        if (right && fresh) {
            SQLite::Statement spend(c_.db, "DELETE FROM one_time_codes WHERE kind = ? AND login = ? AND purpose = ?");
            spend.bind(1, std::string(d_.kind));
            spend.bind(2, login);
            spend.bind(3, std::string(purpose));
            spend.exec();
            return;
        }
        SQLite::Statement count(c_.db, "UPDATE one_time_codes SET attempts = attempts + 1 "
                                       "WHERE kind = ? AND login = ? AND purpose = ?");
        count.bind(1, std::string(d_.kind));
        count.bind(2, login);
        count.bind(3, std::string(purpose));
        count.exec();
        committedRefusal_ = true;  // the count must outlive the refusal
        throw Refused{std::string(fresh ? invalid : expired)};
    }

    std::string SignInWithPassword(const std::string& login, const std::string& password, std::string_view mismatch) {
        auto credential = Find(login);
        if (!credential) throw Refused{std::string(mismatch)};
        int failures = credential->failuresSince + kFailureWindow < now_ ? 0 : credential->failures;
        if (failures >= kMaxPasswordFailures) throw Refused{"TOO_MANY_REQUESTS"};
        if (!PasswordMatches(password, credential->password)) {
            SQLite::Statement fail(c_.db, "UPDATE credentials SET failures = ?, failures_since = ? WHERE kind = ? AND login = ?");
            fail.bind(1, failures + 1);
            fail.bind(2, failures == 0 ? now_ : credential->failuresSince);
            fail.bind(3, std::string(d_.kind));
            fail.bind(4, login);
            fail.exec();
            committedRefusal_ = true;
            throw Refused{std::string(mismatch)};
        }
        SQLite::Statement reset(c_.db, "UPDATE credentials SET failures = 0 WHERE kind = ? AND login = ?");
        reset.bind(1, std::string(d_.kind));
        reset.bind(2, login);
        reset.exec();
        return IssueToken(credential->uid);
    }

    std::int64_t CreateAccount(const std::string& login, const std::string& password) {
        if (Find(login)) throw Refused{d_.kind == "phone" ? "DUPLICATE_PHONE" : "EMAIL_IN_USE"};
        CheckPassword(password);
        const std::int64_t uid = std::max(
            kFirstCredentialUid, c_.db.execAndGet("SELECT COALESCE(MAX(uid), 0) + 1 FROM accounts").getInt64());
        SQLite::Statement account(c_.db, "INSERT INTO accounts (uid, access_hash, username_id, created) VALUES (?, '', ?, ?)");
        account.bind(1, uid);
        account.bind(2, std::to_string(uid % 1000000));
        account.bind(3, now_);
        account.exec();
        const PasswordHash hash = HashPassword(password);
        SQLite::Statement credential(c_.db, "INSERT INTO credentials (kind, login, uid, salt, password_hash) VALUES (?, ?, ?, ?, ?)");
        credential.bind(1, std::string(d_.kind));
        credential.bind(2, login);
        credential.bind(3, uid);
        credential.bind(4, hash.salt);
        credential.bind(5, hash.hash);
        credential.exec();
        return uid;
    }

    bool Adult(std::int64_t uid) {
        SQLite::Statement q(c_.db, "SELECT adult_verified FROM credentials WHERE uid = ?");
        q.bind(1, uid);
        return q.executeStep() && q.getColumn(0).getInt() != 0;
    }

    bool committedRefusal_ = false;
    const Dialect& d_;
    CredentialContext& c_;
    const HttpRequest& request_;
    std::int64_t now_;
};

// Mainland identity-card numbers: 17 digits and a check character (ISO 7064 MOD 11-2).
bool IdCardShapeValid(const std::string& id) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kChecks[] = "10X98765432";
    if (id.size() != 18) return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
        sum += (id[i] - '0') * kWeights[i];
    }
    return std::toupper(static_cast<unsigned char>(id[17])) == kChecks[sum % 11];
}

using Handler = Json (*)(Server&, const Json&);

Json EmailStatus(Server& s, const Json& body) {
    if (!s.Find(s.Login(body))) throw Refused{"USER_NOT_FOUND"};
    return s.d_.Success({{"canBeLoginByPassword", true}});
}
Json EmailPassword(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    return s.d_.Success({{"authToken", s.SignInWithPassword(login, s.Text(body, "password"), "EMAIL_OR_PASSWORD_MISMATCH")}});
}
Json EmailSendLoginCode(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    if (!s.Find(login)) throw Refused{"USER_NOT_FOUND"};
    s.SendCode(login, "login");
    return s.d_.Success(Json::object());
}
Json EmailConfirmLoginCode(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    const auto credential = s.Find(login);
    if (!credential) throw Refused{"USER_NOT_FOUND"};
    s.CheckCode(login, "login", s.Text(body, "actionCode"), "LOGIN_INVALID_CODE", "LOGIN_CODE_EXPIRED");
    return s.d_.Success({{"authToken", s.IssueToken(credential->uid)}});
}
Json SendRegisterCode(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    if (s.Find(login)) throw Refused{s.d_.kind == "phone" ? "DUPLICATE_PHONE" : "EMAIL_IN_USE"};
    if (s.d_.kind == "phone" && (s.Text(body, "captchaToken").empty() || s.Text(body, "captchaRandStr").empty()))
        throw Refused{"CAPTCHA_FAILED"};
    s.SendCode(login, "register");
    return s.d_.Success({{"interval", kCodeInterval}});
}
// A right code is exchanged for a one-time registration ticket, which the password step presents.
Json VerifyRegisterCode(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    const bool phone = s.d_.kind == "phone";
    s.CheckCode(login, "register", s.Text(body, "actionCode"), phone ? "INVALID_CODE" : "REGISTER_INVALID_CODE",
                phone ? "CODE_EXPIRED" : "REGISTER_CODE_EXPIRED");
    const std::string ticket = RandomToken(16);
    SQLite::Statement put(s.c_.db, "INSERT OR REPLACE INTO one_time_codes (kind, login, purpose, code_hash, sent, "
                                   "expires, attempts) VALUES (?, ?, 'ticket', ?, ?, ?, 0)");
    put.bind(1, std::string(s.d_.kind));
    put.bind(2, login);
    put.bind(3, HashToken(ticket));
    put.bind(4, s.now_);
    put.bind(5, s.now_ + kCodeLifetime);
    put.exec();
    return s.d_.Success({{"verifyCode", ticket}});
}
Json ConfirmRegistration(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    const std::string password = s.Text(body, "password");
    Server::CheckPassword(password);
    const bool phone = s.d_.kind == "phone";
    s.CheckCode(login, "ticket", s.Text(body, "verifyCode"), phone ? "CODE_EXPIRED" : "REGISTER_VERIFY_CODE_EXPIRED",
                phone ? "CODE_EXPIRED" : "REGISTER_VERIFY_CODE_EXPIRED");
    s.CreateAccount(login, password);
    return s.d_.Success(Json::object());
}
Json EmailRefresh(Server& s, const Json&) {
    const auto uid = s.TokenOwner();
    if (!uid) throw Refused{"REFRESH_TOKEN_FAILED"};
    s.DropToken();
    return s.d_.Success({{"authToken", s.IssueToken(*uid)}});
}
Json EmailMigration(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    (void)s.SignInWithPassword(login, s.Text(body, "password"), "EMAIL_OR_PASSWORD_MISMATCH");
    return s.d_.Success(Json::object());  // this backend keeps one save per account: nothing to move
}
Json PhoneLogin(Server& s, const Json& body) {
    const std::string login = s.Login(body);
    const std::string token = s.SignInWithPassword(login, s.Text(body, "password"), "PHONE_OR_PASSWORD_MISMATCH");
    return s.d_.Success({{"authToken", token}, {"adultVerifyStatus", s.Adult(s.Find(login)->uid) ? "verified" : "not_verified"}});
}
Json PhoneRefresh(Server& s, const Json&) {
    const auto uid = s.TokenOwner();
    if (!uid) throw Refused{"REFRESH_TOKEN_FAILED"};
    s.DropToken();
    return s.d_.Success({{"authToken", s.IssueToken(*uid)}, {"adultVerifyStatus", s.Adult(*uid) ? "verified" : "not_verified"}});
}
// The identity check itself is an outside service; here only the number's shape and the name are checked.
Json PhoneAdultVerify(Server& s, const Json& body) {
    const auto uid = s.TokenOwner();
    if (!uid) throw Refused{"INVALID_TOKEN"};
    if (s.Text(body, "captchaToken").empty() || s.Text(body, "captchaRandStr").empty()) throw Refused{"CAPTCHA_FAILED"};
    if (s.Adult(*uid)) throw Refused{"ALREADY_VERIFIED"};
    if (!IdCardShapeValid(s.Text(body, "idcard"))) throw Refused{"IDCARD_INVALID"};
    if (s.Text(body, "name").empty()) throw Refused{"ADULT_VERIFY_FAILED"};
    SQLite::Statement mark(s.c_.db, "UPDATE credentials SET adult_verified = 1 WHERE uid = ?");
    mark.bind(1, *uid);
    mark.exec();
    return s.d_.Success(Json::object());
}

const std::map<std::string, Handler, std::less<>>& EmailRoutes() {
    static const std::map<std::string, Handler, std::less<>> routes = {
        {"/user/login/status", EmailStatus},
        {"/user/login/password", EmailPassword},
        {"/user/login/email/send_code", EmailSendLoginCode},
        {"/user/login/email/confirm", EmailConfirmLoginCode},
        {"/user/register/send_code", SendRegisterCode},
        {"/user/register/verify", VerifyRegisterCode},
        {"/user/register/confirm", ConfirmRegistration},
        {"/user/refresh_token", EmailRefresh},
        {"/user/migration", EmailMigration},
    };
    return routes;
}

const std::map<std::string, Handler, std::less<>>& PhoneRoutes() {
    static const std::map<std::string, Handler, std::less<>> routes = {
        {"/account/login", PhoneLogin},
        {"/account/register/send_code", SendRegisterCode},
        {"/account/register/verify", VerifyRegisterCode},
        {"/account/register/confirm", ConfirmRegistration},
        {"/account/adult_verify", PhoneAdultVerify},
        {"/account/refresh_token", PhoneRefresh},
    };
    return routes;
}

}  // namespace

PasswordHash HashPassword(std::string_view password) {
    const std::string salt = RandomToken(16);
    return {salt, Derive(password, salt)};
}

bool PasswordMatches(std::string_view password, const PasswordHash& stored) {
    return SameSecret(Derive(password, stored.salt), stored.hash);
}

namespace {

template <class Step>
std::optional<std::string> RunReset(CredentialContext& context, Step step) {
    static const Dialect kEmail{"email"};
    const HttpRequest none;
    Server server(kEmail, context, none);
    SQLite::Transaction transaction(context.db);
    try {
        step(server);
        transaction.commit();
        return std::nullopt;
    } catch (const Refused& refused) {
        if (server.committedRefusal_) transaction.commit();
        return refused.code;
    }
}

}  // namespace

std::optional<std::string> SendPasswordResetCode(CredentialContext& context, const std::string& email) {
    return RunReset(context, [&](Server& s) {
        const std::string login = s.Login(Json{{"email", email}});
        if (!s.Find(login)) throw Refused{"USER_NOT_FOUND"};
        s.SendCode(login, "reset");
    });
}

std::optional<std::string> ResetPassword(CredentialContext& context, const std::string& email, const std::string& code,
                                         const std::string& password) {
    return RunReset(context, [&](Server& s) {
        const std::string login = s.Login(Json{{"email", email}});
        if (!s.Find(login)) throw Refused{"USER_NOT_FOUND"};
        Server::CheckPassword(password);
        s.CheckCode(login, "reset", code, "INVALID_CODE", "CODE_EXPIRED");
        const PasswordHash hash = HashPassword(password);
        SQLite::Statement update(s.c_.db, "UPDATE credentials SET salt = ?, password_hash = ?, failures = 0 "
                                          "WHERE kind = 'email' AND login = ?");
        update.bind(1, hash.salt);
        update.bind(2, hash.hash);
        update.bind(3, login);
        update.exec();
        // Tokens handed out before the reset no longer sign in.
        SQLite::Statement drop(s.c_.db, "DELETE FROM sessions WHERE kind = 'email' AND uid = "
                                        "(SELECT uid FROM credentials WHERE kind = 'email' AND login = ?)");
        drop.bind(1, login);
        drop.exec();
    });
}

std::optional<HttpReply> HandleCredentialAccounts(std::string_view path, const HttpRequest& request,
                                                  CredentialContext& context) {
    static const Dialect kEmail{"email"};
    static const Dialect kPhone{"phone"};
    const Dialect* dialect = nullptr;
    const std::map<std::string, Handler, std::less<>>* routes = nullptr;
    if (path.starts_with(std::string(kGlobalAccountPrefix) + "/")) {
        dialect = &kEmail;
        routes = &EmailRoutes();
        path.remove_prefix(kGlobalAccountPrefix.size());
    } else if (path.starts_with(std::string(kPhoneAccountPrefix) + "/")) {
        dialect = &kPhone;
        routes = &PhoneRoutes();
        path.remove_prefix(kPhoneAccountPrefix.size());
    } else {
        return std::nullopt;
    }
    const auto route = routes->find(path);
    if (route == routes->end()) return TextReply(404, "no such operation");
    if (request.method != "POST") return TextReply(405, "wrong method");
    if (NestsDeeperThan(request.body, kMaxJsonDepth)) return TextReply(400, "body nests too deep");
    Json body = Json::parse(request.body, nullptr, false);
    // The refresh operations carry their token in X-Session; their body is not read.
    if (body.is_discarded()) return TextReply(400, "body is not JSON");
    if (!body.is_object()) body = Json::object();

    Server server(*dialect, context, request);
    Json reply;
    SQLite::Transaction transaction(context.db);
    try {
        reply = route->second(server, body);
        transaction.commit();
    } catch (const Refused& refused) {
        reply = dialect->Failure(refused.code);
        if (server.committedRefusal_) transaction.commit();  // failure counts are kept
    }
    HttpReply out;
    out.body = reply.dump();
    return out;
}

}  // namespace zv::server
