// Plain values that a launcher leaves for the play and the screens after it: the life rule, the course's HP, and
// the tabs and sort a screen should open with.
#pragma once

#include <vector>

namespace zv {

// The life rule of the coming play.
enum class LifeTypeEnum {
    Default = 0,
    Number1 = 1,
    NWAD = 2,
    DDDLine = 3,
    InvertedParadise = 4,
    VODEDADAVUZ = 5,
    None = 6,  // no life: judgements leave it unchanged and the bar is hidden
};

// The running challenge course's HP state; HP changes are per judgement.
struct ChallengeVariables {
    std::vector<int> borders;
    std::vector<int> starBorders;  // a star for each the run's lowest HP stays at or above
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    int maxHp = 0;
    int hp = 0;
    int lowestHp = 0;
};

enum class CollectionSceneTab { PlayInfo = 0, Character = 1 };
enum class StoreSceneTab { Recommend = 0, Album = 1, Single = 2, Skin = 4 };
// The song list's sort key.
enum class ESortBy { Default = 0, Title = 1, Difficulty = 2, Score = 3, Grade = 4, Version = 5, OriginalTrack = 6 };
// A story event's state that the selection, pause and result screens honour.
enum class ECarnivalSignal { None = 0, Reentrance = 1, FirstForcePlay = 2, UnlockNotice = 3 };

}  // namespace zv
