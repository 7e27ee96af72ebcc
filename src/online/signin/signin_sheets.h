// Developer sheets of the two credential sign-in panels, each on a device of its own with no stored token, so that
// the panel opens on its first section.
#pragma once

namespace zv {

class Scene;

void BuildSignInEmailSheet(Scene& scene);
void BuildSignInPhoneSheet(Scene& scene);

}  // namespace zv
