/*
 * Connects scene components to the plain translation groups. On enabling, each component wraps its
 * labels or objects in small adapters, hands raw pointers to them to a new group and enables that
 * group; on disabling, it takes this down in reverse. The component owns both sides, so the
 * adapters must live as long as the group that uses them.
 */
#include "i18n/scene_translation.h"

#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "i18n/scene_text_ports.h"

namespace zv::i18n {

struct TextGroup::LabelText final : ScreenText {
    // Holds a reference instead of a bare pointer: once it yields no label, reading gives an empty
    // text and writing does nothing.
    explicit LabelText(Label& label) : label(&label) {}
    [[nodiscard]] std::string GetText() const override { return label ? label->Text() : std::string(); }
    void SetText(std::string text) override {
        if (label) label->SetText(std::move(text));
    }
    Ref<Label> label;
};

namespace {

// Collects depth first, parent before children. An inactive object ends the descent, so active
// labels below it are left out too.
void ActiveLabels(Object& at, std::vector<Label*>& out) {
    if (!at.ActiveSelf()) return;
    if (Label* label = at.GetComponent<Label>()) out.push_back(label);
    for (const auto& child : at.Children()) ActiveLabels(*child, out);
}

}  // namespace

TextGroup::TextGroup() = default;
TextGroup::~TextGroup() = default;

void TextGroup::OnEnabled() {
    std::vector<Label*> labels;
    if (isAuto) {
        ActiveLabels(GetObject(), labels);
    } else {
        for (const Ref<Label>& text : texts) {
            if (Label* label = text.TryGet()) labels.push_back(label);
        }
    }
    adapters_.clear();
    std::vector<ScreenText*> screen;
    for (Label* label : labels) {
        // Each adapter is allocated on its own, so the pointers in `screen` stay valid while
        // `adapters_` grows.
        adapters_.push_back(std::make_unique<LabelText>(*label));
        screen.push_back(adapters_.back().get());
    }
    group_ = std::make_unique<SuperTranslator>(std::move(screen));
    group_->Enable();
}

void TextGroup::OnDisabled() {
    // Disable writes the original wording back through the adapters, so they are cleared last.
    if (group_) group_->Disable();
    group_.reset();
    adapters_.clear();
}

struct LanguageObjects::ObjectSwitch final : Activatable {
    explicit ObjectSwitch(Ref<Object> object) : object(std::move(object)) {}
    void SetActive(bool active) override {
        if (Object* target = object.TryGet()) target->SetActive(active);
    }
    Ref<Object> object;
};

LanguageObjects::LanguageObjects() = default;
LanguageObjects::~LanguageObjects() = default;

ObjectTranslation::Translatable LanguageObjects::Adapt(const Entry& entry) {
    adapters_.push_back(std::make_unique<ObjectSwitch>(entry.object));
    return {entry.language, adapters_.back().get()};
}

void LanguageObjects::OnEnabled() {
    adapters_.clear();
    std::vector<ObjectTranslation::Translatable> adapted;
    for (const Entry& entry : items) adapted.push_back(Adapt(entry));
    group_ = std::make_unique<ObjectTranslation>(std::move(adapted));
    group_->Enable();
}

void LanguageObjects::OnDisabled() {
    if (group_) group_->Disable();
    group_.reset();
    adapters_.clear();
}

void LanguageObjects::AddTranslatable(const Entry& entry) {
    items.push_back(entry);
    // While disabled there is no group, and the entry waits in `items` for the next OnEnabled.
    if (group_) group_->AddTranslatable(Adapt(entry));
}

}  // namespace zv::i18n
