/*
 * Polls conditions with a time limit and reads texts and list columns from windows. To read a
 * column, it opens the list's process and commits one block there, an item followed by its text
 * buffer. For each row it writes the item, asks the list to fill in the text, and copies the bytes
 * back.
 */
#include "window_queries.h"

#include <commctrl.h>

#include <memory>
#include <type_traits>

#include "shell/win32/unique_handles.h"
#include "shell/win32/wide_text.h"

namespace netlaro::testing {
namespace {

// A list that takes longer than this to answer is hung, not slow.
constexpr UINT kAnswerLimitMs = 10000;
constexpr std::size_t kCellBytes = 4096;

// Memory committed in another process, released with its owner.
class RemoteBlock {
 public:
  // The process handle is borrowed, so it must stay open until the block is destroyed.
  RemoteBlock(HANDLE process, std::size_t size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
  }
  ~RemoteBlock() {
    if (address_ != nullptr) {
      // MEM_RELEASE requires a size of 0 and frees the whole reservation.
      VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  [[nodiscard]] char* Address() const { return static_cast<char*>(address_); }

 private:
  HANDLE process_;
  void* address_;
};

// The return value tells only whether the window answered in time; the answer itself, which may be
// 0, goes to `result`.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kAnswerLimitMs,
                             &result) != 0;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so it runs at least once even with a limit of 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    Sleep(10);
  }
  return true;
}

std::string WindowTextUtf8(HWND window) {
  // One more character makes room for the terminator, which the resize below drops again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return shell::windows::WideToUtf8(text);
}

std::string ItemTextUtf8(HWND box, int id) {
  return WindowTextUtf8(GetDlgItem(box, id));
}

std::optional<std::vector<std::string>> ListColumnBytes(HWND list, int column) {
  DWORD processId = 0;
  if (GetWindowThreadProcessId(list, &processId) == 0) {
    return std::nullopt;
  }
  const shell::windows::UniqueHandle process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) {
    return std::nullopt;
  }
  const RemoteBlock block(process.get(), sizeof(LVITEMA) + kCellBytes);
  if (block.Address() == nullptr) {
    return std::nullopt;
  }
  char* const remoteText = block.Address() + sizeof(LVITEMA);

  DWORD_PTR count = 0;
  if (!Ask(list, LVM_GETITEMCOUNT, 0, 0, count)) {
    return std::nullopt;
  }
  std::vector<std::string> cells;
  cells.reserve(count);
  std::string buffer(kCellBytes, '\0');
  for (DWORD_PTR row = 0; row < count; ++row) {
    LVITEMA item{};
    item.iSubItem = column;
    // This address is valid only in the list's process; here it serves just for ReadProcessMemory.
    item.pszText = remoteText;
    item.cchTextMax = static_cast<int>(kCellBytes);
    DWORD_PTR length = 0;
    if (!WriteProcessMemory(process.get(), block.Address(), &item, sizeof item, nullptr) ||
        !Ask(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(block.Address()), length) ||
        length >= kCellBytes ||
        !ReadProcessMemory(process.get(), remoteText, buffer.data(), length, nullptr)) {
      // One failed row discards the whole column, so a caller never gets a partial one.
      return std::nullopt;
    }
    cells.emplace_back(buffer.data(), length);
  }
  return cells;
}

}  // namespace netlaro::testing
