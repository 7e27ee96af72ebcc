// Signs the game in from its title as a player does, so that the screens behind the title show a live account.
#pragma once

#include <chrono>
#include <string>

namespace zv {

class Host;

// Starts the game (the dialog host, then the first screen), gives consent on the title, taps it and answers the
// dialogs on the way (the terms, the name `name` for a new account, notices and questions), until the sign-in has
// handed over to the next screen. Frames keep to the wall clock, as the backend answers in real time. False, with
// a printed reason, when it is not done within `bound` of wall time.
bool SignInFromTitle(Host& host, const std::string& name, std::chrono::seconds bound);

}  // namespace zv
