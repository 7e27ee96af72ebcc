// A layered value: a holder answers with its own value or defers to its parent, so a scope can override a value
// while others keep the inherited one, and a subclass can compute the value on every read.
#pragma once

#include <stdexcept>
#include <utility>

namespace zv {

template <class T>
class EnvVar {
public:
    // The parent is not owned and must outlive this holder.
    explicit EnvVar(EnvVar* parentEnvVar, T initial) : data_(std::move(initial)), parent_(parentEnvVar) {}
    virtual ~EnvVar() = default;
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

    // Follows the chain upward to the first holder with a value of its own. A chain with none throws
    // std::logic_error.
    [[nodiscard]] virtual T Value() const {
        if (hasValue_) return data_;
        if (parent_ == nullptr) throw std::logic_error("EnvVar: no holder in the chain has a value");
        return parent_->Value();
    }

    // Stores the value without changing whether this holder answers with it.
    virtual EnvVar& Set(T value) {
        data_ = std::move(value);
        return *this;
    }

    EnvVar& SetAndEnable(T value) {
        Set(std::move(value));
        hasValue_ = true;
        return *this;
    }

    EnvVar& MuxToSelf() { return SetMux(true); }
    EnvVar& Enable() { return SetMux(true); }
    // The own value is kept for a later MuxToSelf.
    EnvVar& MuxToParent() { return SetMux(false); }
    EnvVar& Disable() { return SetMux(false); }
    EnvVar& Clear() { return SetMux(false); }

    [[nodiscard]] bool IsMuxToSelf() const { return hasValue_; }
    [[nodiscard]] bool IsMuxToParent() const { return !hasValue_; }
    [[nodiscard]] EnvVar* Parent() const { return parent_; }

    [[nodiscard]] const EnvVar& Root() const { return parent_ != nullptr ? parent_->Root() : *this; }
    [[nodiscard]] EnvVar& Root() { return parent_ != nullptr ? parent_->Root() : *this; }

    [[nodiscard]] const EnvVar& ActiveAncestor() const {
        for (const EnvVar* holder = this; holder != nullptr; holder = holder->parent_) {
            if (holder->hasValue_) return *holder;
        }
        throw std::logic_error("EnvVar: no holder in the chain has a value");
    }

    operator T() const { return Value(); }  // NOLINT(google-explicit-constructor): reads as the value it holds

protected:
    [[nodiscard]] const T& data() const { return data_; }

private:
    EnvVar& SetMux(bool self) {
        hasValue_ = self;
        return *this;
    }

    T data_;
    EnvVar* parent_;
    bool hasValue_ = true;
};

}  // namespace zv
