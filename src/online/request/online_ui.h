// What the online client needs of the screens: modal notices, a yes-or-no question, texts by key and leaving the
// application. The dialog kit implements it and the app connects it once; tests record the calls.
#pragma once

#include <string>

#include "engine/routine/routine.h"

namespace zv {

class OnlineUi {
public:
    virtual ~OnlineUi() = default;
    // A one-button dialog; the routine ends once the player has dismissed it.
    virtual Routine Notice(std::string title, std::string body) = 0;
    // A two-button dialog; the routine ends once it is dismissed, with *answer set to the choice.
    virtual Routine AskYesNo(std::string title, std::string body, std::string yesText, std::string noText,
                             bool* answer) = 0;
    // The text under a key in the current language.
    [[nodiscard]] virtual std::string Text(const std::string& key) = 0;
    // Mail markup of ban notices, expanded for display.
    [[nodiscard]] virtual std::string ExpandMarkup(const std::string& text) = 0;
    virtual void Quit() = 0;
};

}  // namespace zv
