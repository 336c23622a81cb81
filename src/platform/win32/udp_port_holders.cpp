#include "platform/win32/udp_port_holders.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <tlhelp32.h>
// clang-format on

#include <map>
#include <string>

namespace netlaro::platform::windows {
namespace {

std::string Utf8FromWide(const wchar_t* wide) {
  // The length -1 makes the count include the terminating zero: "abc" gives 4 and is cut back to 3
  // below, 1 is an empty text and 0 a failure.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

// Every running process's executable file name, by process id.
std::map<DWORD, std::string> ProcessNames() {
  std::map<DWORD, std::string> names;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return names;
  }
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    names[entry.th32ProcessID] = Utf8FromWide(entry.szExeFile);
  }
  CloseHandle(snapshot);
  return names;
}

}  // namespace

std::vector<PortHolder> FindUdpPortHolders(std::uint16_t port) {
  std::vector<unsigned char> buffer;
  DWORD size = 0;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  // The table may grow between the call that sizes it and the one that fills it.
  for (int attempt = 0; attempt < 3 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    buffer.resize(size);
    result = GetExtendedUdpTable(buffer.empty() ? nullptr : buffer.data(), &size, FALSE, AF_INET,
                                 UDP_TABLE_OWNER_PID, 0);
  }
  if (result != NO_ERROR || buffer.size() < sizeof(MIB_UDPTABLE_OWNER_PID)) {
    return {};
  }
  const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
  const DWORD self = GetCurrentProcessId();
  std::map<DWORD, std::string> names;
  std::vector<PortHolder> holders;
  for (DWORD row = 0; row < table->dwNumEntries; ++row) {
    const MIB_UDPROW_OWNER_PID& socket = table->table[row];
    // The port is kept in network byte order in the low 16 bits.
    if (ntohs(static_cast<u_short>(socket.dwLocalPort)) != port || socket.dwOwningPid == self) {
      continue;
    }
    if (names.empty()) {
      names = ProcessNames();
    }
    const auto name = names.find(socket.dwOwningPid);
    holders.push_back(PortHolder{.address = Ipv4Address::FromNetworkOrder(socket.dwLocalAddr),
                                 .processId = socket.dwOwningPid,
                                 .program = name == names.end() ? std::string() : name->second});
  }
  return holders;
}

}  // namespace netlaro::platform::windows
