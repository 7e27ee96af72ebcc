/*
 * Copies developer messages to the engine's log and to the log panel registered last. A panel
 * registers itself when enabled, and Line finds it through Instance, so callers need no reference
 * to it.
 */
#include "app/developer/developer_log.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "ui/widgets/node.h"

namespace zv {
namespace {

DeveloperLog* gLog = nullptr;
// Tells whether the component behind gLog still lives, so the raw pointer is not used after its
// end.
LifeWatch gLogLife;

}  // namespace

DeveloperLog* DeveloperLog::Instance() { return gLogLife.Alive() ? gLog : nullptr; }

void DeveloperLog::Line(std::string line) {
    log::Info("{}", line);
    DeveloperLog* panel = Instance();
    // Without a panel the line has still reached the engine's log.
    if (!panel) return;
    panel->lines.push_back(std::move(line));
    while (panel->lines.size() > kShownLines) panel->lines.pop_front();
    if (!panel->text) return;
    std::string shown;
    // The text is rebuilt whole, since the oldest lines may have dropped out.
    for (const std::string& l : panel->lines) {
        if (!shown.empty()) shown += '\n';
        shown += l;
    }
    panel->text->SetText(std::move(shown));
}

void DeveloperLog::OnEnabled() {
    gLog = this;
    gLogLife = Watch();
}

void DeveloperLog::OnDestroyed() {
    // Another panel may have registered meanwhile, and its entry must stay.
    if (gLog == this) gLog = nullptr;
}

DeveloperLog& AddLogPanel(Object& canvas) {
    using namespace kit;
    Node root(canvas);
    Node panel = root.Add("LogPanel", kit::Panel{.anchor = Anchor::TopRight, .offset = {-80, -200}, .size = {1180, 1120}});
    panel.Add("Caption", Caption{.raw = "LOG", .anchor = Anchor::TopLeft, .offset = {48, -28}, .size = {600, 40}});
    Node text = panel.Add("Text", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {48, -84},
                                            .size = {1084, 1000}, .type = theme::kTypeLabel, .prose = true});
    auto& log = panel.Get().AddComponent<DeveloperLog>();
    log.text = text.TextLabel();
    if (log.text) log.text->verticalAlign = text::VAlign::Top;  // the lines grow downward from the caption
    return log;
}

}  // namespace zv
