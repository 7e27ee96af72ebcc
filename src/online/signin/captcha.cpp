#include "online/signin/captcha.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "online/host/busy_overlay.h"

namespace zv {
namespace {

constexpr std::string_view kFailedPrefix = "验证失败：";
constexpr std::string_view kBrokenChallenge = "验证码异常";

// Quotes a text for a single-quoted script literal.
std::string ScriptQuoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        if (c == '\n' || c == '\r' || c == '<') {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

void TCaptcha::OnEnabled() {
    if (showOnActivate) RunCaptcha();
}

void TCaptcha::RunCaptcha() {
    finish = 0;
    error.clear();
    rands.clear();
    ticket.clear();
    overlay_->Activate();
    holdsOverlay_ = true;
    CaptchaWebView::Events events;
    events.onMessage = [this](const std::string& m) { Answer(m); };
    events.onError = [](const std::string& e) { log::Error("E {}", e); };
    events.onHttpError = [](const std::string& e) { log::Error("HE {}", e); };
    events.onLoaded = [this] {
        if (view_) view_->RunScript(StartScript());
    };
    // No message can come from a page that never loaded: the challenge ends as a broken one.
    events.onLoadFailed = [this](const std::string& e) {
        log::Error("E {}", e);
        EndAsFailed(std::string(kBrokenChallenge));
    };
    view_ = makeView_ ? makeView_(std::move(events)) : nullptr;
    if (!view_) {
        log::Error("E no web view for the captcha");
        EndAsFailed(std::string(kBrokenChallenge));
        return;
    }
    view_->SetVisible(false);
    view_->LoadHtml(html);
}

std::string TCaptcha::StartScript() const {
    return "var AppId = '" + ScriptQuoted(appId) +
           "'; try { var challenge = new CaptchaChallenge(AppId, callback, { ready: caReady }); challenge.show(); }"
           " catch (e) { loadErrorCallback(); }";
}

void TCaptcha::EndAsFailed(std::string text) {
    error = std::move(text);
    finish += 2;
}

void TCaptcha::Answer(const std::string& message) {
    // The solved challenge's ticket and random string are secrets of the sign-in: only their letter is logged.
    const char kind = message.empty() ? '\0' : message[0];
    log::Info("TCA: {}", kind == 'r' || kind == 't' ? std::string(1, kind) : message);
    switch (kind) {
        case 'r':
            rands = message.substr(1);
            ++finish;
            break;
        case 't':
            ticket = message.substr(1);
            ++finish;
            break;
        case 'e':
            EndAsFailed(std::string(kFailedPrefix) + message.substr(1));
            break;
        case 'n': EndAsFailed(std::string(kBrokenChallenge)); break;
        case 's':
            if (view_) view_->SetVisible(true);
            break;
        default: log::Error("Unknown callback command!"); break;
    }
}

void TCaptcha::Update() {
    if (finish < 2) return;
    finish = -1;
    if (std::exchange(holdsOverlay_, false)) overlay_->Inactivate();
    if (view_) view_->SetVisible(false);
    view_.reset();
    GetObject().SetActive(false);
    if (onFinish) onFinish();
}

}  // namespace zv
