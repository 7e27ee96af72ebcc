/*
 * Answers the browser pages by filling templates from the pages folder, which are read again for
 * each request. HandleWebPages picks a page by path and method; the page's function does its work
 * on the database, fills its own part, and hands it to Page, which sets it into the common frame
 * and adds the headers. Fill inserts text as it is, so values from players or requests go through
 * EscapeHtml first. The name change needs a session of kind "game", the rankings one of kind
 * "web".
 */
#include "server/web_pages.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "base/durable_file.h"
#include "server/account_data.h"
#include "server/credential_accounts.h"
#include "server/route.h"
#include "server/secrets.h"

namespace zv::server {
namespace {

constexpr int kRankingRows = 20;

// Replaces each {{key}} and goes on searching behind the inserted value, so a value that contains
// the mark itself is neither expanded nor looped on: filling "a" with "{{a}}" in "Hi {{a}}" stops
// after one replacement.
std::string Fill(std::string text, std::string_view key, std::string_view value) {
    const std::string mark = "{{" + std::string(key) + "}}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// `body` is trusted markup from the pages folder (already filled with escaped values); title and message are text.
HttpReply Page(WebContext& c, std::string_view title, std::string_view message, const std::string& body) {
    // Without page.html the reply is the body alone, with no title or message.
    std::string page = ReadWholeFile(c.pagesDir / "page.html").value_or("{{body}}");
    // The body goes in last, so marks that a player's text brings into it, such as {{title}}, stay
    // plain text.
    page = Fill(page, "title", EscapeHtml(title));
    page = Fill(page, "message", EscapeHtml(message));
    page = Fill(page, "body", body);
    HttpReply reply;
    reply.body = std::move(page);
    reply.contentType = "text/html; charset=utf-8";
    // The policy blocks scripts, images and outside style sheets, so templates must keep their
    // styles inline, and forms may post only to this server. no-store keeps pages made for one
    // session out of caches.
    reply.headers = {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'"},
                     {"Cache-Control", "no-store"}};
    return reply;
}

std::string Part(WebContext& c, std::string_view file) { return ReadWholeFile(c.pagesDir / file).value_or(""); }

// The table holds only hashes of tokens, so the token is hashed before the lookup. A token of
// another kind counts as unknown.
std::optional<std::int64_t> SessionOwner(WebContext& c, const std::string& token, std::string_view kind) {
    if (token.empty()) return std::nullopt;
    SQLite::Statement q(c.db, "SELECT uid FROM sessions WHERE token_hash = ? AND kind = ?");
    q.bind(1, HashToken(token));
    q.bind(2, std::string(kind));
    if (!q.executeStep()) return std::nullopt;
    return q.getColumn(0).getInt64();
}

HttpReply Rename(WebContext& c, std::string_view query, const HttpRequest& request) {
    const bool post = request.method == "POST";
    // The first visit carries the session in the address, the posted form in its body. It is
    // filled into the form again below, so a refused name can be followed by another try.
    const std::string session = FormValue(post ? std::string_view(request.body) : query, "session");
    std::string message = "Choose the name other players see.";
    if (post) {
        const auto uid = SessionOwner(c, session, "game");
        if (!uid) {
            message = "This page has expired. Open it again from the game's settings.";
        } else {
            try {
                // A Refusal thrown by SetAccountName leaves this block before commit, and the
                // transaction's destructor undoes whatever was written.
                SQLite::Transaction transaction(c.db);
                SetAccountName(c.db, c.content, *uid, FormValue(request.body, "name"));
                transaction.commit();
                message = "Your name has been changed. Return to the game to see it.";
            } catch (const Refusal& refusal) {
                message = refusal.reason == Reason::NameTaken     ? "That name is taken."
                          : refusal.reason == Reason::NameBlocked ? "That name is not allowed."
                                                                  : "Names have 1 to 16 characters, without symbols like < or >.";
            }
        }
    }
    return Page(c, "Change your name", message, Fill(Part(c, "rename.html"), "session", EscapeHtml(session)));
}

HttpReply Forget(WebContext& c, const HttpRequest& request) {
    std::string message = "Enter your e-mail to get a code.";
    std::string email;
    if (request.method == "POST") {
        email = FormValue(request.body, "email");
        const std::string code = FormValue(request.body, "code");
        // One form serves both steps: a post without a code asks for one to be sent, a post with a
        // code sets the new password. Either call returns a reason when it refuses.
        const auto refused = code.empty() ? SendPasswordResetCode(c.credentials, email)
                                          : ResetPassword(c.credentials, email, code, FormValue(request.body, "password"));
        if (refused)
            message = "That did not work (" + *refused + ").";
        else
            message = code.empty() ? "A code is on its way. Enter it with your new password."
                                   : "Your password has been changed. Sign in again in the game.";
    }
    return Page(c, "Forgotten password", message, Fill(Part(c, "forget.html"), "email", EscapeHtml(email)));
}

HttpReply Rankings(WebContext& c, std::string_view query) {
    const auto uid = SessionOwner(c, FormValue(query, "token"), "web");
    if (!uid) return Page(c, "Rankings", "Open the rankings from the game.", "");
    // The uid breaks ties, so equal ratings keep a steady order; they still get different places,
    // since places are simply counted.
    SQLite::Statement q(c.db, "SELECT uid, username, rating FROM accounts ORDER BY rating DESC, uid LIMIT ?");
    q.bind(1, kRankingRows);
    std::string rows;
    int place = 0;
    while (q.executeStep()) {
        const bool me = q.getColumn(0).getInt64() == *uid;
        // Ratings are stored in ten-thousandths: 120005 is shown as 12.0005. Without the padding
        // to four digits it would read 12.5.
        const int rating = q.getColumn(2).getInt();
        rows += "<tr><td>" + std::to_string(++place) + "</td><td>" + (me ? "<b>" : "") +
                EscapeHtml(q.getColumn(1).getString()) + (me ? "</b>" : "") + "</td><td>" +
                std::to_string(rating / 10000) + "." + fmt::format("{:04}", rating % 10000) + "</td></tr>";
    }
    return Page(c, "Rankings", "", Fill(Part(c, "rankings.html"), "rows", rows));
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

// Splits at '&' and '=' before decoding, so an escaped %26 or %3D stays part of the value. The
// first pair of that name wins, and a missing name and an empty value both give "".
std::string FormValue(std::string_view form, std::string_view name) {
    while (!form.empty()) {
        const auto amp = form.find('&');
        const std::string_view pair = form.substr(0, amp);
        const auto eq = pair.find('=');
        if (Decode(pair.substr(0, eq)) == name) return eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
        // This was the last pair. Going on would loop forever, since npos + 1 wraps to 0 and
        // removes nothing.
        if (amp == std::string_view::npos) break;
        form.remove_prefix(amp + 1);
    }
    return "";
}

// Both kinds of quote are escaped, so the result also fits inside a quoted attribute. Apply it
// once; a second pass would escape the entities themselves.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(ch);
        }
    }
    return out;
}

// Returns nullopt for any other path or method, which leaves the request to the caller. `query`
// comes without its '?', which FormValue would take as part of the first name.
std::optional<HttpReply> HandleWebPages(std::string_view path, std::string_view query, const HttpRequest& request,
                                        WebContext& context) {
    const bool get = request.method == "GET";
    if (path == "/a194.html" && get) return Page(context, "Privacy policy", "", Part(context, "privacy.html"));
    if (path == "/a195.html" && get) return Page(context, "User agreement", "", Part(context, "agreement.html"));
    if (path == "/android_rename.html" && (get || request.method == "POST")) return Rename(context, query, request);
    if (path == "/login/forget" && (get || request.method == "POST")) return Forget(context, request);
    if (path == "/handoff.html" && get) return Rankings(context, query);
    return std::nullopt;
}

}  // namespace zv::server
