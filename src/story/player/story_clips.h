// The timed steps a story script turns into: one plain value per kind, played in order by the story player.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv::story {

// Seconds for durations; volumes 0 to 1. Texts are UTF-8.
struct PauseClip { float pauseLength = 0; };             // played in auto mode only
struct WaitClip { float waitDurationInSecond = 0; };
struct ClearTextClip {};
struct AddTextClip { std::string text; float speedMul = 1; };
struct ChangeCharacterClip { std::optional<std::string> text; };  // none: no speaker
struct PlaySEClip { std::string SEKey; float volume = 1; };
struct SelectText1 { std::string t1; };
struct SelectText2 { std::string t1, t2; };
struct BGShakePulseClip { float duration = 0, strength = 0; };
struct BGShakeStartClip { float strength = 0; };
struct BGShakeEndClip { float duration = 0, strength = 0; };
struct DialogShakePulseClip { float duration = 0, strength = 0; };
struct BGDimClip { float duration = 0; };
struct BGInClip { float duration = 0; };
struct ChangeBackgroundClip { std::string address; };
struct PlayBGMClip { std::string BGMKey; float volume = 1; };
struct SetBGMVolumeClip { float volume = 1; };
struct EaseOutBGMClip { float EaseOutTimeInSecond = 0; };
struct TachieOnClip {
    std::string character, emote, pos;
    bool clear = true;
    bool radio = false;
};
// The log speaker's portrait: its emote names one face per "&"-separated part.
struct LogTachieOnClip : TachieOnClip {};
struct TachieOffClip {};
struct OverlayClip { int idx = 0; bool on = false; };
struct EndClip {};

using Clip = std::variant<PauseClip, WaitClip, ClearTextClip, AddTextClip, ChangeCharacterClip, PlaySEClip,
                          SelectText1, SelectText2, BGShakePulseClip, BGShakeStartClip, BGShakeEndClip,
                          DialogShakePulseClip, BGDimClip, BGInClip, ChangeBackgroundClip, PlayBGMClip,
                          SetBGMVolumeClip, EaseOutBGMClip, TachieOnClip, LogTachieOnClip, TachieOffClip,
                          OverlayClip, EndClip>;

}  // namespace zv::story
