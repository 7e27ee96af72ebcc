/*
 * Keeps the parameter values and the running states of an animator and turns them into values set
 * on objects. Evaluate works in three stages: it runs the layers through time, which fires events,
 * then samples their clips into channels_, then applies the channels. values_ and layers_ run
 * parallel to the controller's lists, so both are rebuilt whenever the controller changes. An
 * event handler may replace the states or destroy the animator in the middle of a run; generation_
 * and a life watch tell the run to stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr int kAnimatorSystemOrder = 100;  // after tweens, before directors

}  // namespace

int32_t Animator::Hash(std::string_view name) {
    return AnimatorHash(name);
}

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      speed(other.speed),
      updateMode(other.updateMode),
      keepStateOnDisable(other.keepStateOnDisable) {
    SetController(other.controller_);
}

// Null is allowed: it leaves no layers and no values, and Evaluate then returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ++generation_;
    resolved_.clear();
    Rebind();
}

void Animator::Rebind() {
    ++generation_;
    layers_.assign(controller_ ? controller_->Layers().size() : 0, LayerRun{});
    ResetParameters();
}

// Pushes one value per parameter, triggers included, because a parameter's index in the controller
// is also its index in values_.
void Animator::ResetParameters() {
    values_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& parameter : controller_->Parameters()) {
        Value value;
        switch (parameter.type) {
            case ParameterType::Float: value.number = parameter.defaultFloat; break;
            case ParameterType::Int: value.number = float(parameter.defaultInt); break;
            case ParameterType::Bool: value.flag = parameter.defaultBool; break;
            case ParameterType::Trigger: break;
        }
        values_.push_back(value);
    }
}

// Setters come through here and log an unknown id; the getters use the silent overload below and
// fall back to false or 0.
Animator::Value* Animator::Find(int32_t id, const char* what) {
    const int index = controller_ ? controller_->ParameterIndex(id) : -1;
    if (index < 0 || size_t(index) >= values_.size()) {
        log::Write(log::Level::Warning, fmt::format("{}: no parameter with id {}", what, id),
                   GetObject().Path() + " (Animator)");
        return nullptr;
    }
    return &values_[size_t(index)];
}

const Animator::Value* Animator::Find(std::string_view name) const {
    const int index = controller_ ? controller_->ParameterIndex(Hash(name)) : -1;
    return index >= 0 && size_t(index) < values_.size() ? &values_[size_t(index)] : nullptr;
}

// The flag stays up until a transition that names the trigger is taken or ResetTrigger clears it,
// so setting it twice before then counts once.
void Animator::SetTrigger(int32_t id) {
    if (Value* v = Find(id, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(int32_t id) {
    if (Value* v = Find(id, "ResetTrigger")) v->flag = false;
}
void Animator::SetBool(int32_t id, bool value) {
    if (Value* v = Find(id, "SetBool")) v->flag = value;
}
// Ints are stored as floats, which hold whole numbers exactly up to 16,777,216.
void Animator::SetInteger(int32_t id, int value) {
    if (Value* v = Find(id, "SetInteger")) v->number = float(value);
}
void Animator::SetFloat(int32_t id, float value) {
    if (Value* v = Find(id, "SetFloat")) v->number = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->flag;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v ? int(v->number) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->number : 0.0f;
}

// Null stands for an empty state as well as for no state. The layer is not checked here, so
// callers must pass a valid one.
const Clip* Animator::ClipOf(size_t layer, int state) const {
    if (!controller_ || state < 0) return nullptr;
    return controller_->Layers()[layer].states[size_t(state)].clip.get();
}

float Animator::Length(size_t layer, int state) const {
    const Clip* clip = ClipOf(layer, state);
    return clip ? clip->length : 0.0f;
}

void Animator::Play(std::string_view state, size_t layer, float normalizedTime) {
    const int index = controller_ ? controller_->StateIndex(layer, Hash(state)) : -1;
    if (index < 0) {
        log::Warning("Animator.Play: no state '{}' in layer {}", state, layer);
        return;
    }
    // Tells a RunLayer that is under way, when Play is called from an event handler, that its
    // states were replaced. StateIndex has already refused a layer out of range.
    ++generation_;
    LayerRun& run = layers_[layer];
    run.next.reset();
    // Half of a 2 s clip gives 1.0 s. The state counts as just entered, so events exactly at that
    // time still fire on the next run.
    const double time = double(normalizedTime) * Length(layer, index);
    run.current = Playing{index, time, time, true};
}

// Before the first run no state is current, and the default one is reported at time 0. During a
// cross-fade this is the outgoing state. 3 s into a 2 s clip reads 1.5; a state of length 0 reads
// 1. The name is a view into the controller and is valid only while that lives.
AnimatorStateInfo Animator::CurrentState(size_t layer) const {
    if (!controller_ || layer >= layers_.size()) return {};
    const Playing& playing = layers_[layer].current;
    const int state = playing.state >= 0 ? playing.state : controller_->Layers()[layer].defaultIndex;
    const Clip* clip = ClipOf(layer, state);
    const float length = clip ? clip->length : 0.0f;
    return {controller_->Layers()[layer].states[size_t(state)].name,
            length > 0.0f ? float(playing.time / length) : 1.0f, length, clip && clip->loop};
}

bool Animator::IsInState(std::string_view state, size_t layer) const {
    return CurrentState(layer).name == state;
}

bool Animator::IsInTransition(size_t layer) const {
    return layer < layers_.size() && layers_[layer].next;
}

void Animator::OnEvent(std::string name, LifeWatch owner, std::function<void(const ClipEvent&)> handler) {
    bindings_.push_back({std::move(name), std::move(owner), std::move(handler)});
}

void Animator::OnEnabled() {
    // Manual is looked at only here, so a switch to or from it counts from the next enabling. Tick
    // reads the mode on each frame, so Scaled and Unscaled can be swapped while running.
    if (updateMode == AnimatorUpdateMode::Manual) return;
    system_ = GetWorld().AddSystem(FramePhase::Animation, kAnimatorSystemOrder, [this] { Tick(); });
}

void Animator::OnDisabled() {
    system_.Disconnect();
    if (!keepStateOnDisable) Rebind();
}

void Animator::Tick() {
    const FrameTime& time = GetWorld().Time();
    Evaluate(float(updateMode == AnimatorUpdateMode::Unscaled ? time.unscaledDeltaTime : time.deltaTime));
}

void Animator::Evaluate(float seconds) {
    if (!controller_) return;
    // Time never runs backwards: a negative product becomes 0, and so does a NaN or an infinity.
    // The layers still run with a delta of 0, so transitions whose conditions hold are taken even
    // at speed 0.
    double delta = std::max(0.0, double(seconds) * double(speed));
    if (!std::isfinite(delta)) delta = 0.0;
    const LifeWatch self = Watch();
    for (size_t layer = 0; layer < layers_.size(); ++layer) {
        if (!RunLayer(layer, delta)) {
            if (!self.Alive()) return;  // an event destroyed the animator: touch nothing
            break;
        }
    }
    // Gathered only after the events have fired, because channels hold raw pointers to objects and
    // to properties inside clips, and a handler may destroy the ones or swap the other.
    channels_.clear();
    for (size_t layer = 0; layer < layers_.size(); ++layer) {
        const LayerRun& run = layers_[layer];
        // Such a layer was rebound by a handler, or its turn never came before the run stopped.
        if (run.current.state < 0) continue;
        const size_t from = channels_.size();
        Sample(layer, run.current, 1.0f, from);
        if (run.next) {
            const float w = run.blendDuration > 0.0 ? float(run.blendElapsed / run.blendDuration) : 1.0f;
            Sample(layer, *run.next, w, from);
        }
        // The layer over the layers below it, by its weight.
        const float weight = layer == 0 ? 1.0f : controller_->Layers()[layer].weight;
        for (size_t i = from; i < channels_.size(); ++i) {
            for (size_t j = 0; j < from; ++j) {
                if (channels_[j].target == channels_[i].target &&
                    channels_[j].property->name == channels_[i].property->name) {
                    // With 2 below, 6 here and a weight of 0.25 the result is 3. A channel that no
                    // lower layer drives is kept at its full value, whatever the weight.
                    channels_[j].value += (channels_[i].value - channels_[j].value) * weight;
                    channels_[i].target = nullptr;  // merged
                    break;
                }
            }
        }
        std::erase_if(channels_, [](const Channel& c) { return c.target == nullptr; });
    }
    Apply();
}

// Called for the current state first and then for the incoming one, which is mixed into the
// channels from index `from` on, those of this layer. A property that just one of the two states
// drives is not mixed and keeps that state's value.
void Animator::Sample(size_t layer, const Playing& playing, float weight, size_t from) {
    const Clip* clip = ClipOf(layer, playing.state);
    if (!clip) return;
    const float local = clip->LocalTime(playing.time);
    for (const ClipCurve& curve : clip->Curves()) {
        Object* target = Resolve(curve.path);
        if (!target) continue;
        const float value = curve.curve.Evaluate(local);
        bool merged = false;
        for (size_t i = from; i < channels_.size(); ++i) {
            if (channels_[i].target == target && channels_[i].property->name == curve.property.name) {
                channels_[i].value += (value - channels_[i].value) * weight;
                merged = true;
                break;
            }
        }
        if (!merged) channels_.push_back({target, &curve.property, value});
    }
}

void Animator::Apply() {
    for (const Channel& channel : channels_) {
        // Caught per channel, so that a setter that throws does not keep the remaining channels
        // from being applied.
        try {
            channel.property->set(*channel.target, channel.value);
        } catch (const std::exception& error) {
            log::Write(log::Level::Error, fmt::format("{}: {}", channel.property->name, error.what()),
                       GetObject().Path() + " (Animator)");
        }
    }
}

// Caches the object found for each curve path, so the search is not repeated on every frame. An
// entry without an object is searched again on each call, which picks up a child added later.
Object* Animator::Resolve(const std::string& path) {
    if (path.empty()) return &GetObject();
    for (auto& [known, object] : resolved_) {
        if (known == path) {
            if (!object) object = GetObject().Find(path);
            return object.TryGet();
        }
    }
    resolved_.emplace_back(path, Ref<Object>(GetObject().Find(path)));
    return resolved_.back().second.TryGet();
}

}  // namespace zv
