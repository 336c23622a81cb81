#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cli/options/cli_options.h"
#include "platform/ipv4_address.h"
#include "platform/neighbour_probe.h"
#include "platform/network_diagnostics.h"
#include "text/messages.h"

namespace netlaro::cli {

// How long the probes of one command wait for answers, all side by side.
inline constexpr std::uint32_t kProbeWaitMilliseconds = 1000;

// What ARP said about addresses a command is about to hand out or send.
struct AddressProbeResult {
  // an address and the MAC that answered at it
  std::map<platform::Ipv4Address, MacBytes> answered;
  std::vector<platform::Ipv4Address> noNetwork;  // this PC has no address in their network
  std::vector<platform::Ipv4Address> notAsked;   // the system could not ask (no permission)
};

// Probes every address of `addresses` that lies in the network of one of
// this PC's addresses (`pc`, as the system lists them), on that interface
// and from that address, all at once; the others are listed as not probed.
// The PC's own addresses and the network and broadcast addresses of their
// networks are not asked for.
[[nodiscard]] AddressProbeResult ProbeAddresses(std::span<const platform::Ipv4Address> addresses,
                                                const std::vector<platform::InterfaceAddress>& pc,
                                                platform::NeighbourProbe& probe);

// "note: 10.77.0.2 answers ARP from 02:00:5E:10:20:3B: another host uses it",
// without a line end.
[[nodiscard]] std::string LiveHostText(platform::Ipv4Address address, const MacBytes& mac,
                                       text::UiLanguage language);

// One line for the addresses that could not be probed (why, and that the user
// should make sure no host uses them), with its line end; empty when none.
[[nodiscard]] std::string UnprobedAddressesLine(const AddressProbeResult& result,
                                                text::UiLanguage language);

}  // namespace netlaro::cli
