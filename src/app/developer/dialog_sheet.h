// Developer scenes that put the dialog host to work over the backdrop: one asks a question, three celebrate an
// unlock (a track, a top-level title, a background), one shows the save conflict. Leaving such a scene cancels what it asked for.
#pragma once

namespace zv {

class Scene;

void BuildDialogQuestionSheet(Scene& scene);
void BuildDialogUnlockSheet(Scene& scene);
void BuildDialogTitleSheet(Scene& scene);
void BuildDialogFrameSheet(Scene& scene);
void BuildDialogSaveSheet(Scene& scene);
void BuildMessageBoxSheet(Scene& scene);

}  // namespace zv
