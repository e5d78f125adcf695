#pragma once
#include <QPointer>
#include <utility>

namespace tonmarra {

// The one window of a kind, made at its first use and again after it has been destroyed.
template <typename T, typename... Args>
T* single(QPointer<T>& slot, Args&&... args) {
    if (!slot) slot = new T(std::forward<Args>(args)...);
    return slot;
}

} // namespace tonmarra
