// The captcha challenge of the sign-in forms: an outside service's page in an embedded web view, whose answer
// messages are collected here. The web view is a port; the platform layer provides one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace zv {

class ProcessingAnimationController;

class CaptchaWebView {
public:
    struct Events {
        std::function<void(const std::string&)> onMessage;
        std::function<void(const std::string&)> onError;      // after the page loaded
        std::function<void(const std::string&)> onHttpError;  // after the page loaded
        std::function<void()> onLoaded;
        std::function<void(const std::string&)> onLoadFailed;  // the page itself could not be loaded
    };
    virtual ~CaptchaWebView() = default;
    virtual void LoadHtml(const std::string& html) = 0;
    virtual void RunScript(const std::string& script) = 0;
    virtual void SetVisible(bool visible) = 0;
};
using CaptchaWebViewFactory = std::function<std::unique_ptr<CaptchaWebView>(CaptchaWebView::Events)>;

class TCaptcha : public Component {
public:
    TCaptcha(ProcessingAnimationController& overlay, CaptchaWebViewFactory makeView)
        : overlay_(&overlay), makeView_(std::move(makeView)) {}

    bool showOnActivate = false;
    std::string appId;
    std::string html;
    std::string rands;
    std::string ticket;
    std::string error;
    int finish = 0;  // 2 or more: done; -1: handled
    std::function<void()> onFinish;

    void RunCaptcha();
    // One message from the page.
    void Answer(const std::string& message);
    // The script run once the page has loaded.
    [[nodiscard]] std::string StartScript() const;

    void OnEnabled() override;
    void Update() override;

    [[nodiscard]] CaptchaWebView* View() const { return view_.get(); }

private:
    void EndAsFailed(std::string text);

    ProcessingAnimationController* overlay_;
    CaptchaWebViewFactory makeView_;
    std::unique_ptr<CaptchaWebView> view_;
    bool holdsOverlay_ = false;
};

}  // namespace zv
