// A command of the chart text: it checks its argument count, reads each argument text as the type it declares
// and acts on the chart being parsed. TypedParsa<R, A...> declares a command of argument types A... (int,
// double, float or std::string) and result R; the parser discards results.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "content/chart/chart_literal.h"
#include "content/chart/parsa_zorv_exception.h"

namespace zv {

class ParsaZorv;

class Parsa {
public:
    virtual ~Parsa() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;  // shown in messages for every alias of the command
    [[nodiscard]] virtual int Narg() const = 0;
    virtual void Call(ParsaZorv& context, std::span<const std::string_view> args) = 0;

    // PA0002 unless the count of argument texts is Narg, then Call.
    void Run(ParsaZorv& context, std::span<const std::string_view> args);

    // Reads one argument text as T; PA0003 when it is not a literal of that type.
    template <class T>
    [[nodiscard]] T Literal(std::string_view text) const;

    [[nodiscard]] ParsaZorvException LiteralTypeError(std::string_view wanted, std::string_view text) const;
};

template <class T>
T Parsa::Literal(std::string_view text) const {
    if constexpr (std::is_same_v<T, int>) {
        if (const auto value = ReadIntegerLiteral(text)) return *value;
        throw LiteralTypeError("Integer", text);
    } else if constexpr (std::is_same_v<T, double>) {
        if (const auto value = ReadDoubleLiteral(text)) return *value;
        throw LiteralTypeError("Number", text);
    } else if constexpr (std::is_same_v<T, float>) {
        if (const auto value = ReadFloatLiteral(text)) return *value;
        throw LiteralTypeError("Number", text);
    } else {
        static_assert(std::is_same_v<T, std::string>, "a chart argument is an int, a double, a float or a string");
        return std::string(text);
    }
}

template <class R, class... A>
class TypedParsa : public Parsa {
public:
    [[nodiscard]] int Narg() const final { return static_cast<int>(sizeof...(A)); }

    void Call(ParsaZorv& context, std::span<const std::string_view> args) final {
        CallWith(context, args, std::index_sequence_for<A...>{});
    }

    virtual R Execute(ParsaZorv& context, A... args) = 0;

private:
    template <std::size_t... I>
    void CallWith(ParsaZorv& context, std::span<const std::string_view> args, std::index_sequence<I...>) {
        static_cast<void>(args);  // unread by commands without arguments
        // A braced list reads the arguments left to right, so the first bad one is the one reported.
        std::tuple<A...> values{Literal<A>(args[I])...};
        std::apply([&](A... a) { static_cast<void>(Execute(context, a...)); }, std::move(values));
    }
};

}  // namespace zv
