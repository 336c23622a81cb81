#include "platform/posix/proc_port_holders.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace netlaro::platform::posix {
namespace {

// True only when the whole text is a number. On false the value may already hold a leading part,
// as 12 from "12a", so callers must check the result first.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t position = 0;
  while (position < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", position);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    position = end;
  }
  return words;
}

// A file that cannot be opened, such as that of a process that has just ended, gives an empty
// string.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

std::vector<UdpTableSocket> UdpSocketsOnPort(std::string_view table, std::uint16_t port) {
  std::vector<UdpTableSocket> sockets;
  while (!table.empty()) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    const std::vector<std::string_view> words = Words(table.substr(0, end));
    table.remove_prefix(std::min(end + 1, table.size()));
    // "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ..."
    if (words.size() < 10 || words[1].size() != 13 || words[1][8] != ':') {
      continue;
    }
    // The kernel prints the address as the 32-bit word it keeps, which is
    // the network-order value as this machine reads it; the port in host order.
    std::uint32_t address = 0;
    std::uint16_t localPort = 0;
    std::uint64_t inode = 0;
    if (!ReadNumber(words[1].substr(0, 8), address, 16) ||
        !ReadNumber(words[1].substr(9), localPort, 16) || !ReadNumber(words[9], inode, 10)) {
      continue;
    }
    if (localPort == port) {
      sockets.push_back({Ipv4Address::FromNetworkOrder(address), inode});
    }
  }
  return sockets;
}

// Zero serves as "not a socket", so links to files and pipes need no separate error.
std::uint64_t SocketInodeOfLink(std::string_view link) {
  constexpr std::string_view kPrefix = "socket:[";
  if (!link.starts_with(kPrefix) || !link.ends_with(']')) {
    return 0;
  }
  std::uint64_t inode = 0;
  // For "socket:[12345]", 14 - 8 - 1 leaves the five digits. With nothing between the brackets the
  // parse fails and gives 0.
  return ReadNumber(link.substr(kPrefix.size(), link.size() - kPrefix.size() - 1), inode, 10)
             ? inode
             : 0;
}

std::vector<PortHolder> FindUdpPortHolders(std::uint16_t port) {
  std::ifstream file("/proc/net/udp");
  std::ostringstream text;
  text << file.rdbuf();
  // The temporary string lives until the call returns, which is enough because the result holds
  // numbers and no views.
  const std::vector<UdpTableSocket> sockets = UdpSocketsOnPort(text.str(), port);
  if (sockets.empty()) {
    return {};
  }
  std::map<std::uint64_t, std::uint32_t> owners;  // socket inode to process id
  std::set<std::uint64_t> wanted;
  for (const UdpTableSocket& socket : sockets) {
    wanted.insert(socket.inode);
  }
  // Processes come and go while they are read: each step that fails is skipped.
  std::error_code error;
  for (std::filesystem::directory_iterator process("/proc", error), end; !error && process != end;
       process.increment(error)) {
    std::uint32_t pid = 0;
    // Only process directories have purely numeric names; this also passes over the "self" link,
    // which would repeat this process.
    if (!ReadNumber(process->path().filename().string(), pid, 10)) {
      continue;
    }
    // Another user's process, without root: its sockets stay unnamed.
    std::error_code unreadable;
    for (std::filesystem::directory_iterator fd(process->path() / "fd", unreadable);
         !unreadable && fd != end; fd.increment(unreadable)) {
      std::error_code gone;
      // A descriptor closed in the meantime makes read_symlink return an empty path, which reads
      // as inode 0.
      const std::uint64_t inode =
          SocketInodeOfLink(std::filesystem::read_symlink(fd->path(), gone).string());
      if (inode != 0 && wanted.contains(inode)) {
        // A socket can be open in several processes, as after a fork; the first one found is kept.
        owners.try_emplace(inode, pid);
      }
    }
  }
  const auto self = static_cast<std::uint32_t>(::getpid());
  std::vector<PortHolder> holders;
  for (const UdpTableSocket& socket : sockets) {
    // A socket whose owner was not found is still reported, with its address alone.
    PortHolder holder{.address = socket.address, .processId = std::nullopt, .program = {}};
    if (const auto owner = owners.find(socket.inode); owner != owners.end()) {
      if (owner->second == self) {
        continue;
      }
      // The process may have ended since the walk, leaving an id with an empty program name.
      holder.processId = owner->second;
      holder.program =
          ReadFirstLine(std::filesystem::path("/proc") / std::to_string(owner->second) / "comm");
    }
    holders.push_back(std::move(holder));
  }
  return holders;
}

}  // namespace netlaro::platform::posix
