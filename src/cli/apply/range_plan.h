#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options/cli_options.h"
#include "discovery/device_table.h"
#include "platform/ipv4_address.h"
#include "text/messages.h"

namespace netlaro::cli {

// A device as a search found it, as far as a plan needs it.
struct FoundDevice {
  std::optional<MacBytes> mac;  // none when its text is no MAC: it only holds its address
  std::string model;
  std::string name;
  std::optional<platform::Ipv4Address> ip;  // none when its text is no address
};

// One row of the plan: as `apply` reads it.
struct RangePlanRow {
  MacBytes mac{};
  std::string name;  // empty: the device keeps its name
  platform::Ipv4Address ip{};
  platform::Ipv4Address mask{};
  std::optional<platform::Ipv4Address> gateway;
};

enum class RangePlanOutcome {
  Planned,
  WrongRequest,   // the range, mask, gateway or name pattern cannot give a plan
  RangeTooSmall,  // fewer free addresses than devices matched
  NoMatch,        // no found device matches every filter
};

struct RangePlanResult {
  RangePlanOutcome outcome = RangePlanOutcome::Planned;
  std::vector<RangePlanRow> rows;
  std::string error;  // why, when not planned
};

// The devices of `table`, in its order.
[[nodiscard]] std::vector<FoundDevice> FoundDevicesOf(const discovery::DeviceTable& table);

// The name `pattern` gives device `number` (from 1): "{n}" is the number,
// "{n:0W}" the number zero-padded to W digits (W from 1 to 8); every other
// brace is an error. None with `error` set when the pattern is malformed or
// the name breaks the name rules of `set`, said in `language`.
[[nodiscard]] std::optional<std::string> NameFromPattern(
    std::string_view pattern, int number, std::string& error,
    text::UiLanguage language = text::kEnglish);

// Why the request cannot give a plan whatever the devices (a range that ends
// before it starts or crosses a subnet, a mask or gateway that validation
// refuses, a malformed name pattern), or empty.
[[nodiscard]] std::string RangePlanRequestError(const RangePlanRequest& request,
                                                text::UiLanguage language);

// Takes the found devices that match every filter, in the asked order (ties
// by MAC), and gives each the next free address of the range, in the range's
// order. An address is free when no other found device keeps it (a device the
// plan moves frees its old address for the rows after its own), when it is
// none of `ownAddresses` (this PC's), none of the gateway, and neither the
// network nor the broadcast address of `first` under the mask.
[[nodiscard]] RangePlanResult PlanRange(const std::vector<FoundDevice>& devices,
                                        const std::vector<platform::Ipv4Address>& ownAddresses,
                                        const RangePlanRequest& request, text::UiLanguage language);

// The plan as RFC 4180 text with the header mac,name,ip,mask,gateway and CRLF
// line ends: what `apply` reads.
[[nodiscard]] std::string FormatRangePlanCsv(const std::vector<RangePlanRow>& rows);

}  // namespace netlaro::cli
