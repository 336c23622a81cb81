#include "platform/win32/win32_network_diagnostics.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <netfw.h>
// clang-format on

#include <vector>

#include "platform/win32/udp_port_holders.h"
#include "platform/win32/winsock_error_text.h"

namespace netlaro::platform::windows {
namespace {

std::string Utf8FromWide(const wchar_t* wide) {
  if (wide == nullptr) {
    return {};
  }
  // The length -1 makes the count include the terminating zero: "LAN" gives 4 bytes, and the text
  // is cut back to 3 below.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

// Initialises COM on this thread for the object's life, if it was not already.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // Each successful CoInitializeEx needs its own CoUninitialize, also when COM was already up in
    // the same mode. RPC_E_CHANGED_MODE took no reference, so there is nothing to give back.
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // RPC_E_CHANGED_MODE: COM is already up on this thread in another mode, which serves.
  [[nodiscard]] bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

}  // namespace

std::vector<InterfaceAddress> Win32NetworkDiagnostics::ListInterfaceAddresses() {
  std::vector<InterfaceAddress> addresses;
  constexpr ULONG kFlags =
      GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // The table may grow between the two calls; a few tries settle it.
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.assign(size, 0);
    result = GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                  reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) {
    return addresses;
  }
  for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
       adapter = adapter->Next) {
    for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
      const SOCKADDR* socketAddress = unicast->Address.lpSockaddr;
      if (socketAddress == nullptr || socketAddress->sa_family != AF_INET) {
        continue;
      }
      InterfaceAddress address;
      address.ifIndex = adapter->IfIndex;
      address.name = Utf8FromWide(adapter->FriendlyName);
      address.address = Ipv4Address::FromNetworkOrder(
          reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr.s_addr);
      address.prefixLength = unicast->OnLinkPrefixLength;
      address.up = adapter->OperStatus == IfOperStatusUp;
      address.multicast = (adapter->Flags & IP_ADAPTER_NO_MULTICAST) == 0;
      address.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
      addresses.push_back(std::move(address));
    }
  }
  return addresses;
}

FirewallState Win32NetworkDiagnostics::ReadFirewall() {
  FirewallState state;
  // Must outlive `policy`: the interface is released before this scope closes COM.
  const ComScope com;
  if (!com.Usable()) {
    return state;
  }
  INetFwPolicy2* policy = nullptr;
  if (FAILED(CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER,
                              __uuidof(INetFwPolicy2), reinterpret_cast<void**>(&policy))) ||
      policy == nullptr) {
    return state;
  }
  LONG profiles = 0;
  // The profiles come as a bit mask, since several can be active at once, for example on a machine
  // joined to two networks.
  if (SUCCEEDED(policy->get_CurrentProfileTypes(&profiles))) {
    state.publicProfileActive = (profiles & NET_FW_PROFILE2_PUBLIC) != 0;
    bool anyAnswered = false;
    bool anyEnabled = false;
    for (const NET_FW_PROFILE_TYPE2 profile :
         {NET_FW_PROFILE2_DOMAIN, NET_FW_PROFILE2_PRIVATE, NET_FW_PROFILE2_PUBLIC}) {
      VARIANT_BOOL enabled = VARIANT_FALSE;
      if ((profiles & profile) != 0 && SUCCEEDED(policy->get_FirewallEnabled(profile, &enabled))) {
        anyAnswered = true;
        // One active profile with the firewall on is enough: private off and public on gives true.
        anyEnabled = anyEnabled || enabled != VARIANT_FALSE;
      }
    }
    // When no active profile answered, the field stays as constructed instead of claiming that the
    // firewall is off.
    if (anyAnswered) {
      state.enabledForActiveProfile = anyEnabled;
    }
  }
  policy->Release();
  return state;
}

std::string Win32NetworkDiagnostics::SocketErrorText(int errorNumber) {
  return WinsockErrorText(errorNumber);
}

std::vector<PortHolder> Win32NetworkDiagnostics::UdpPortHolders(std::uint16_t port) {
  return FindUdpPortHolders(port);
}

}  // namespace netlaro::platform::windows
