#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace netlaro::shell::windows {

struct HandleCloser {
  void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct IconDestroyer {
  void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};

// A kernel handle (thread, event) closed when its owner goes.
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;
// An icon loaded without LR_SHARED, destroyed when its owner goes.
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

}  // namespace netlaro::shell::windows
