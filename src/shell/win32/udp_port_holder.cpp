/*
 * Finds the program that holds a UDP port on IPv4 and returns its file name without the folder.
 * The system's endpoint table gives the owning process id, and that process's image path gives the
 * name. Failure at either stage gives an empty optional, just as an unheld port does.
 */
#include "shell/win32/udp_port_holder.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <iphlpapi.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "shell/win32/unique_handles.h"
#include "shell/win32/wide_text.h"

namespace netlaro::shell::windows {
namespace {

std::optional<DWORD> OwnerOfPort(std::uint16_t port) {
  std::vector<unsigned char> table;
  DWORD size = 0;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  // The table may grow between the two calls: ask again while it does.
  for (int attempt = 0; attempt < 3 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    // The first pass has no buffer and only learns the size, which leaves two passes for real
    // reads.
    table.resize(size);
    result = GetExtendedUdpTable(table.empty() ? nullptr : table.data(), &size, FALSE, AF_INET,
                                 UDP_TABLE_OWNER_PID, 0);
  }
  if (result != NO_ERROR || table.size() < sizeof(MIB_UDPTABLE_OWNER_PID)) {
    return std::nullopt;
  }
  const auto& rows = *reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(table.data());
  // Bounds the loop by the bytes held, whatever the table's own count says: 40 bytes hold (40 - 4)
  // / 12 = 3 rows.
  const std::size_t fits =
      (table.size() - offsetof(MIB_UDPTABLE_OWNER_PID, table)) / sizeof(MIB_UDPROW_OWNER_PID);
  for (std::size_t index = 0; index < rows.dwNumEntries && index < fits; ++index) {
    const MIB_UDPROW_OWNER_PID& row = rows.table[index];
    // The port sits in network byte order in the low 16 bits; the cast drops the rest, which may
    // hold garbage.
    if (ntohs(static_cast<u_short>(row.dwLocalPort)) == port && row.dwOwningPid != 0) {
      return row.dwOwningPid;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> UdpPortHolderName(std::uint16_t port) {
  const std::optional<DWORD> owner = OwnerOfPort(port);
  if (!owner) {
    return std::nullopt;
  }
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, *owner));
  if (!process) {
    return std::nullopt;
  }
  std::array<wchar_t, MAX_PATH> path{};
  // In: the buffer's capacity in characters; out: the path's length without the terminator.
  auto length = static_cast<DWORD>(path.size());
  if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &length) == FALSE) {
    return std::nullopt;
  }
  std::wstring_view name(path.data(), length);
  if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
    name.remove_prefix(slash + 1);
  }
  if (name.empty()) {
    return std::nullopt;
  }
  return WideToUtf8(name);
}

}  // namespace netlaro::shell::windows
