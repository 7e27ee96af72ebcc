// One process-wide instance of a plain class, made on first use.
#pragma once

namespace zv {

template <class T>
class Singleton {
public:
    // The same object on every call; made with T's default constructor before the first call returns.
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace zv
