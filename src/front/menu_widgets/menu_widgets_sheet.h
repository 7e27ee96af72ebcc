// Developer sheets that show the menu widgets on a seeded account of their own, so that they can be looked at
// without a backend: the header, the reward bars, the progress label, the mail button and the navigation board;
// the mailbox open; the exploration reward window open.
#pragma once

namespace zv {

class Scene;

void BuildMenuWidgetsSheet(Scene& scene);
void BuildMenuWidgetsMailSheet(Scene& scene);
void BuildMenuWidgetsRewardSheet(Scene& scene);

}  // namespace zv
