#include "platform/posix/proc_network_diagnostics.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/proc_port_holders.h"
#include "platform/posix/socket_errors.h"

namespace netlaro::platform::posix {
namespace {

// An empty file gives an empty string; only a file that cannot be opened gives nullopt. Reading to
// the end matters because /proc files report a size of zero.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs of spaces count as one separator. The returned views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t position = 0;
  while (position < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', position);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    position = end;
  }
  return words;
}

// Parsing stops at the first character that is not a digit, so the newline that ends the kernel's
// "2\n" does no harm.
std::optional<int> ReadFilterValue(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::uint64_t> FindProcCounter(std::string_view text, std::string_view section,
                                             std::string_view name) {
  // The colon keeps a section from matching a longer name: "Udp:" does not match a line that
  // starts with "UdpLite:".
  const std::string prefix = std::string(section) + ":";
  std::vector<std::string_view> lines;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t end = std::min(text.find('\n', position), text.size());
    lines.push_back(text.substr(position, end - position));
    position = end + 1;
  }
  // Written as i + 1 < size so that an empty list does not wrap below zero.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with(prefix) || !lines[i + 1].starts_with(prefix)) {
      continue;
    }
    // Names and values pair up by position: with "Udp: InDatagrams NoPorts" over "Udp: 7 3",
    // NoPorts is at index 1 and yields 3.
    const std::vector<std::string_view> names = Words(lines[i].substr(prefix.size()));
    const std::vector<std::string_view> values = Words(lines[i + 1].substr(prefix.size()));
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
      return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(found - names.begin());
    if (index >= values.size()) {
      return std::nullopt;
    }
    std::uint64_t value = 0;
    const std::string_view word = values[index];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number that fits 64 unsigned bits, so a negative or overflowing
    // value gives nullopt.
    if (error != std::errc() || end != word.data() + word.size()) {
      return std::nullopt;
    }
    return value;
  }
  return std::nullopt;
}

std::vector<InterfaceAddress> ProcNetworkDiagnostics::ListInterfaceAddresses() {
  std::vector<InterfaceAddress> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    return addresses;
  }
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
      continue;
    }
    InterfaceAddress address;
    address.name = entry->ifa_name;
    address.ifIndex = if_nametoindex(entry->ifa_name);
    sockaddr_in inet{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(entry->ifa_addr), sizeof inet,
                reinterpret_cast<std::uint8_t*>(&inet));
    address.address = Ipv4Address::FromNetworkOrder(inet.sin_addr.s_addr);
    if (entry->ifa_netmask != nullptr) {
      sockaddr_in mask{};
      std::copy_n(reinterpret_cast<const std::uint8_t*>(entry->ifa_netmask), sizeof mask,
                  reinterpret_cast<std::uint8_t*>(&mask));
      address.prefixLength = std::popcount(mask.sin_addr.s_addr);
    }
    address.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    address.multicast = (entry->ifa_flags & IFF_MULTICAST) != 0;
    address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    addresses.push_back(std::move(address));
  }
  freeifaddrs(list);
  return addresses;
}

DropCounters ProcNetworkDiagnostics::ReadDropCounters() {
  DropCounters counters;
  // The two files are read independently, so failing to read one does not cost the other's
  // counter.
  if (const auto snmp = ReadWholeFile("/proc/net/snmp")) {
    counters.receiveQueueDrops = FindProcCounter(*snmp, "Udp", "RcvbufErrors");
  }
  if (const auto netstat = ReadWholeFile("/proc/net/netstat")) {
    counters.reversePathDrops = FindProcCounter(*netstat, "TcpExt", "IPReversePathFilter");
  }
  return counters;
}

std::optional<int> ProcNetworkDiagnostics::ReversePathFilter(std::string_view interfaceName) {
  // The name comes from the system's own list, but a path must never climb out.
  if (interfaceName.empty() || interfaceName.find('/') != std::string_view::npos ||
      interfaceName == "." || interfaceName == "..") {
    return std::nullopt;
  }
  const std::string base = "/proc/sys/net/ipv4/conf/";
  const std::optional<int> all = ReadFilterValue(base + "all/rp_filter");
  const std::optional<int> own = ReadFilterValue(base + std::string(interfaceName) + "/rp_filter");
  if (!all || !own) {
    return std::nullopt;
  }
  // The kernel applies the larger of the two values.
  return std::max(*all, *own);
}

std::string ProcNetworkDiagnostics::SocketErrorText(int errorNumber) {
  // The qualifier is needed: unqualified, the name would find this method and recurse without end.
  return posix::SocketErrorText(errorNumber);
}

std::vector<PortHolder> ProcNetworkDiagnostics::UdpPortHolders(std::uint16_t port) {
  return FindUdpPortHolders(port);
}

}  // namespace netlaro::platform::posix
