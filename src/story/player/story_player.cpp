/*
 * Plays a parsed script as a row of clips, one at a time, and reaches widgets and sound only
 * through StoryStage. Each frame Update moves the current clip's time on and calls Seek, which
 * sets the clip's state for that time; once the time is up, or a tap skips it, Finish applies the
 * end state and the next clip follows. Outside auto mode a finished text clip then holds the
 * player until another tap. LateUpdate clears the tap, so Update must run between Tap and
 * LateUpdate.
 */
#include "story/player/story_player.h"

#include "base/log.h"
#include "story/player/script_reader.h"
#include "story/player/story_stage.h"

#include <algorithm>
#include <cmath>

namespace zv::story {

namespace {

// Seconds of the clips that only switch something.
constexpr float kSwitchLength = 0.02f;
constexpr float kInstantLength = 0.001f;
constexpr float kOverlayOnLength = 0.5f;
constexpr float kOverlayOffLength = 0.3f;
constexpr float kOverlayAlpha = 0.5f;
// Rounds the typed count up a little, so the last character shows before the block's time is up.
constexpr float kTypingLead = 0.1f;
constexpr float kE = 2.7182817f;

// Joins lambdas into one visitor. An exact overload beats the generic const auto& one, which
// serves as the default for the remaining clip kinds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang before 17 deduces no aggregate's arguments by itself

// Position over length, with a clip of no length already at its end: 0 / 0 would be no number.
float Progress(float position, float length) {
    return length > 0 ? position / length : 1.0f;
}

// Strips the marks from both ends only; those inside stay. Text made of nothing but marks gives an
// empty string.
std::u32string Trimmed(std::u32string text, std::u32string_view marks) {
    const auto first = text.find_first_not_of(marks);
    if (first == std::u32string::npos) return {};
    return text.substr(first, text.find_last_not_of(marks) - first + 1);
}

bool IsBlank(std::string_view text) {
    const std::u32string decoded = DecodeScript(text);
    return std::all_of(decoded.begin(), decoded.end(), IsScriptWhiteSpace);
}

}  // namespace

// Seconds to type a text: linear for short ones, logarithmic for long ones. The two curves meet
// where the linear one reaches knee2. With a base of 0.05 and a knee2 of 2 that is at 40 units; 80
// units then take about 2.35 seconds at speed 1, not 4.
float TypingLength(int units, float speed, const PlayerTuning& tuning) {
    const auto n = static_cast<float>(units);
    const float raw = tuning.baseCharacterAppearSpeed * n;
    const float upper =
        tuning.knee2 * std::log(n + kE) / std::log(tuning.knee2 / tuning.baseCharacterAppearSpeed + kE);
    float length = raw;
    if (length < tuning.knee1) length = tuning.knee1;
    // The cap comes last, so it wins where knee1 lies above it.
    if (length > upper) length = upper;
    return length / speed;
}

// L and R mirror each other about 0.5. Names are matched exactly, so a lower-case mid takes the
// fallback of 0.51, as an unknown name does.
float PortraitAnchorX(std::string_view position) {
    if (position == "R" || position == "r") return 0.684f;
    if (position == "L" || position == "l") return 0.316f;
    if (position == "Mid") return 0.5f;
    return 0.51f;
}

// Joins the text clips between two speaker changes into one entry: speaker A, two text clips, then
// speaker B gives A a single entry with both texts. The clip at currentClip counts with its full
// text, however little of it has been typed.
std::vector<BacklogEntry> Backlog(const std::vector<Clip>& clips, int currentClip) {
    std::vector<BacklogEntry> entries;
    std::string speaker;
    std::string pending;
    const auto emit = [&] {
        if (!IsBlank(pending)) entries.push_back({speaker, pending});
        pending.clear();
    };
    const int last = std::min(currentClip, static_cast<int>(clips.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (const auto* change = std::get_if<ChangeCharacterClip>(&clips[i])) {
            // Must come before the new speaker is stored, or the text collected so far would go to
            // the wrong one.
            emit();
            speaker = change->text && !IsBlank(*change->text) ? *change->text : std::string();
        } else if (const auto* add = std::get_if<AddTextClip>(&clips[i])) {
            pending += EncodeUtf8(Trimmed(DecodeScript(add->text), U"\u3010\u3011"));
        }
    }
    emit();
    return entries;
}

StoryPlayer::StoryPlayer(StoryStage& stage, PlayerTuning tuning) : stage_(stage), tuning_(tuning) {}

bool StoryPlayer::Load(std::string_view script, ParseOptions options) {
    options.autoCharacterWaitTime = tuning_.autoCharacterWaitTime;
    options.autoCharacterExtraWait = tuning_.autoCharacterExtraWait;
    ParsedScript parsed = ParseScript(script, options);
    if (parsed.error) {
        log::Error("The story script cannot be read: {}", *parsed.error);
        loadError_ = parsed.error;
        clips_.clear();
        return false;
    }
    clips_ = std::move(parsed.clips);
    initialBackground_ = parsed.initialBackground;
    for (const Clip& clip : clips_) {
        if (const auto* change = std::get_if<ChangeBackgroundClip>(&clip)) stage_.PreloadBackground(change->address);
    }
    return true;
}

void StoryPlayer::Tap(bool transitionRunning) {
    if (!transitionRunning) skipNext_ = true;
}

// A tap is dropped at the end of its frame, but kept while forceReadFirst_ is set.
void StoryPlayer::LateUpdate() {
    if (!forceReadFirst_) skipNext_ = false;
}

void StoryPlayer::Update(float frameSeconds, bool transitionRunning) {
    if (transitionRunning) {
        stage_.ShowNextHint(false);
        return;
    }
    stage_.ShowNextHint(waiting_);
    if (autoMode) {
        waiting_ = false;
        skipNext_ = false;
    } else if (waiting_) {
        // This tap only ends the wait. The return leaves the next clip to a later frame, when
        // LateUpdate has cleared the tap, so one tap does not also skip that clip.
        if (skipNext_) waiting_ = false;
        return;
    }
    if (Finished()) return;
    // Only a clip not yet begun is skipped, so of two in a row the second plays for its length.
    if (!autoMode && currentClipTime_ <= 0 && std::holds_alternative<PauseClip>(clips_[currentClip_])) {
        ++currentClip_;
        if (Finished()) return;
    }
    const Clip& clip = clips_[currentClip_];
    const float length = Length(clip);
    const float t = currentClipTime_ + frameSeconds * tuning_.globalSpeedMultiplier;
    Seek(clip, std::clamp(t, 0.0f, std::max(length, 0.0f)));
    currentClipTime_ = t;
    // CanFinish has the last word, so even a tap waits for a background that is still loading. At
    // exactly its length a clip stays one more frame.
    if ((t > length || skipNext_ || forceReadFirst_) && CanFinish(clip)) {
        if (!autoMode && std::holds_alternative<AddTextClip>(clip)) waiting_ = true;
        // Advanced before Finish, so whatever Finish calls already sees the next clip as the
        // current one; the reference still names the finished clip.
        ++currentClip_;
        currentClipTime_ = 0;
        forceReadFirst_ = false;
        Finish(clip);
    }
}

void StoryPlayer::FixedStep(float stepSeconds) {
    if (!fade_) return;
    fade_->left -= stepSeconds;
    // The volume falls in a straight line: from 0.8 over 2 seconds, with 0.5 left, it is 0.5 / 2 *
    // 0.8 = 0.2. The last step can go below zero, and the clamp turns that into silence.
    stage_.SetMusicVolume(std::clamp(fade_->left / fade_->duration * fade_->startVolume, 0.0f, 1.0f));
    if (fade_->left <= 0) fade_.reset();
}

float StoryPlayer::Length(const Clip& clip) const {
    return std::visit(
        Overloaded{
            [](const PauseClip& c) { return c.pauseLength; },
            [](const WaitClip& c) { return c.waitDurationInSecond; },
            [this](const ClearTextClip&) { return tuning_.clearTime; },
            [this](const AddTextClip& c) {
                // A speed of zero would type for ever, and auto mode would never go on.
                return TypingLength(Utf16Length(c.text), c.speedMul != 0 ? c.speedMul : 1.0f, tuning_);
            },
            [](const PlaySEClip&) { return kInstantLength; },
            [](const SelectText1&) { return kInstantLength; },
            [](const SelectText2&) { return kInstantLength; },
            [](const BGShakePulseClip& c) { return c.duration; },
            [](const BGShakeEndClip& c) { return c.duration; },
            [](const DialogShakePulseClip& c) { return c.duration; },
            [](const BGDimClip& c) { return c.duration; },
            [](const BGInClip& c) { return c.duration; },
            [](const OverlayClip& c) { return c.on ? kOverlayOnLength : kOverlayOffLength; },
            [](const auto&) { return kSwitchLength; },
        },
        clip);
}

// Apart from the choices, the state follows from the position alone, so Finish can call this again
// with the full length to reach the end state.
void StoryPlayer::Seek(const Clip& clip, float position) {
    const float length = Length(clip);
    const float progress = Progress(position, length);
    std::visit(
        Overloaded{
            [&](const ClearTextClip&) { stage_.SetTextAlpha(1 - progress); },
            [&](const AddTextClip& c) {
                const int units = Utf16Length(c.text);
                // 10 units at progress 0.5 give floor(5.1), so 5 show; at 0.995 they give
                // floor(10.05), so all 10 show a moment early.
                const auto shown = static_cast<int>(std::floor(static_cast<float>(units) * progress + kTypingLead));
                stage_.SetText(Utf16Prefix(c.text, shown));
            },
            [&](const SelectText1& c) {
                // Seek runs every frame, so the clip's index is remembered and its choices are
                // offered once.
                if (choicesOfferedFor_ == currentClip_) return;
                choicesOfferedFor_ = currentClip_;
                stage_.OfferChoices({c.t1});
            },
            [&](const SelectText2& c) {
                if (choicesOfferedFor_ == currentClip_) return;
                choicesOfferedFor_ = currentClip_;
                stage_.OfferChoices({c.t1, c.t2});
            },
            [&](const BGShakePulseClip& c) { stage_.SetBackgroundJitter(c.strength); },
            [&](const BGShakeStartClip& c) { stage_.SetBackgroundJitter(c.strength); },
            [&](const BGShakeEndClip& c) { stage_.SetBackgroundJitter(c.strength * (1 - progress)); },
            [&](const DialogShakePulseClip& c) { stage_.SetDialogJitter(c.strength); },
            [&](const BGDimClip&) { stage_.SetBackgroundAlpha(1 - progress); },
            [&](const BGInClip&) { stage_.SetBackgroundAlpha(progress); },
            [&](const OverlayClip& c) {
                const float alpha = c.on ? kOverlayAlpha * progress : kOverlayAlpha - kOverlayAlpha * progress;
                if (!stage_.SetOverlayAlpha(c.idx, alpha)) {
                    log::Warning("The story has no overlay {}.", c.idx);
                }
            },
            [](const auto&) {},
        },
        clip);
}

bool StoryPlayer::CanFinish(const Clip& clip) const {
    const auto* change = std::get_if<ChangeBackgroundClip>(&clip);
    return !change || stage_.BackgroundState(change->address) != PictureLoad::Loading;
}

// The select clips need their empty cases: the index has moved on by now, so the default's Seek
// would offer the choices a second time. A text or dim clip cut short by a tap gets its end state
// from that default.
void StoryPlayer::Finish(const Clip& clip) {
    std::visit(
        Overloaded{
            [&](const ClearTextClip&) {
                // The alpha goes back to 1 for the next text, so the old text has to be emptied as
                // well, or the faded words would return.
                stage_.SetText("");
                stage_.SetTextAlpha(1);
            },
            [&](const ChangeCharacterClip& c) { stage_.SetSpeaker(c.text); },
            [&](const PlaySEClip& c) {
                if (!stage_.PlaySound(c.SEKey, c.volume)) log::Warning("Unrecognized SE: {}", c.SEKey);
            },
            [](const SelectText1&) {},
            [](const SelectText2&) {},
            [&](const BGShakePulseClip& c) {
                Seek(c, c.duration);
                stage_.SetBackgroundJitter(std::nullopt);
            },
            [&](const BGShakeEndClip& c) {
                Seek(c, c.duration);
                stage_.SetBackgroundJitter(std::nullopt);
            },
            [&](const DialogShakePulseClip& c) {
                Seek(c, c.duration);
                stage_.SetDialogJitter(std::nullopt);
            },
            [&](const ChangeBackgroundClip& c) {
                if (stage_.BackgroundState(c.address) == PictureLoad::Ready) {
                    stage_.ShowBackground(c.address);
                } else {
                    log::Warning("The story background {} could not be loaded; the last one stays.", c.address);
                }
            },
            [&](const PlayBGMClip& c) {
                // A fade still running from before would take the new music down with it.
                fade_.reset();
                stage_.StopMusic();
                stage_.SetMusicVolume(c.volume);
                if (!stage_.PlayMusic(c.BGMKey)) log::Warning("Unrecognized BGM: {}", c.BGMKey);
            },
            [&](const SetBGMVolumeClip& c) { stage_.SetMusicVolume(c.volume); },
            [&](const EaseOutBGMClip& c) {
                const float duration = c.EaseOutTimeInSecond;
                // The fade starts from the volume of the moment, and FixedStep carries it on while
                // later clips play.
                fade_ = Fade{stage_.MusicVolume(), duration, duration};
                // The negated form also catches a duration that is not a number.
                if (!(duration > 0)) {
                    // A fade of no length is over at once: silence, not a division by zero.
                    fade_.reset();
                    stage_.SetMusicVolume(0);
                }
            },
            [&](const LogTachieOnClip& c) { stage_.ShowLogPortrait(c); },
            [&](const TachieOnClip& c) { stage_.ShowPortrait(c); },
            [&](const TachieOffClip&) { stage_.ClearPortraits(); },
            [&](const EndClip&) {
                stage_.LogEvent("storyend");
                stage_.EndOfStory();
            },
            [&](const auto& c) { Seek(c, Length(c)); },
        },
        clip);
}

}  // namespace zv::story
