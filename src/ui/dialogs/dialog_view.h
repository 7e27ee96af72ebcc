// One prepared dialog of the host: its root, its texts and its buttons, built with the kit on the host's modal
// layer. A showing opens its answer gate; only the first button press of a showing counts.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace zv {
class Object;
class Button;
class Label;
class InputField;
}  // namespace zv

namespace zv::ui {

// Fades and lifts a dialog in when it is activated and fades it out on `Die`, on real time.
class DialogMotion : public ComponentOf<DialogMotion> {
public:
    void Die() { dying_ = true; }

protected:
    void OnEnabled() override;
    void Update() override;

private:
    float t_ = 0.0f;
    bool dying_ = false;
};

struct DialogButton {
    Ref<zv::Button> button;
    Ref<zv::Label> label;
    std::string key;  // of the label's own text, which a showing restores after an override
};

struct DialogView {
    Ref<Object> root;
    Ref<zv::Label> title;
    Ref<zv::Label> body;
    std::vector<DialogButton> buttons;
    std::vector<Ref<zv::Label>> fields;  // kinds with more texts (the save conflict's eight)
    Ref<zv::InputField> input;           // the kinds that take a typed text
    bool answered = false;

    // Whether this press is the first of the showing; later ones are ignored.
    bool TakeAnswer() {
        if (answered) return false;
        answered = true;
        return true;
    }
};

}  // namespace zv::ui
