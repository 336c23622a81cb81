#include "cli/apply/range_plan.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "cli/apply/natural_order.h"
#include "cli/options/cli_texts.h"
#include "cli/search/device_lookup.h"
#include "devicelist/editor_fields.h"
#include "discovery/device_table.h"
#include "discovery/fixed_text.h"
#include "platform/ipv4_address.h"
#include "settings/settings_validation.h"

namespace netlaro::cli {
namespace {

using platform::Ipv4Address;
using platform::IPv4ToText;

RangePlanResult Wrong(RangePlanOutcome outcome, std::string error) {
  return RangePlanResult{outcome, {}, std::move(error)};
}

std::string RangeText(const RangePlanRequest& request) {
  return IPv4ToText(request.first) + "-" + IPv4ToText(request.last);
}

// The catalogue's reason why `ip` with the request's mask and gateway cannot
// be sent, or empty.
std::string ValidationError(const RangePlanRequest& request, Ipv4Address ip,
                            text::UiLanguage language) {
  const std::optional<text::MessageId> refusal =
      settings::CheckAddresses(ip, request.mask, request.gateway);
  return refusal ? text::GetMessageText(*refusal, language) : std::string();
}

// Model names are typed from labels and manuals, in whatever letter case.
bool SameModel(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

bool Matches(const FoundDevice& device, const RangePlanRequest& request) {
  return device.mac && (!request.matchIp || device.ip == request.matchIp) &&
         (!request.matchModel || SameModel(device.model, *request.matchModel));
}

// Whether the pattern numbers its names: without {n} every device gets one name.
bool PatternNumbers(std::string_view pattern) {
  return pattern.find("{n") != std::string_view::npos;
}

// Whether `a` comes before `b` in the asked order; ties go by MAC.
bool ComesBefore(const FoundDevice& a, const FoundDevice& b, PlanOrder order) {
  switch (order) {
    case PlanOrder::Ip: {
      // A device without a readable address goes last.
      const std::uint64_t ipA = a.ip ? a.ip->HostOrder() : std::uint64_t{1} << 32;
      const std::uint64_t ipB = b.ip ? b.ip->HostOrder() : std::uint64_t{1} << 32;
      if (ipA != ipB) {
        return ipA < ipB;
      }
      break;
    }
    case PlanOrder::Name:
      if (a.name != b.name) {
        return NaturalLess(a.name, b.name);
      }
      break;
    case PlanOrder::Model:
      if (a.model != b.model) {
        return a.model < b.model;
      }
      break;
    case PlanOrder::Mac:
      break;
  }
  return *a.mac < *b.mac;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string RangePlanRequestError(const RangePlanRequest& request, text::UiLanguage language) {
  if (request.last < request.first) {
    return Localized("the range {} ends before it starts", language, {RangeText(request)});
  }
  const std::uint32_t mask = request.mask.HostOrder();
  const std::uint32_t first = request.first.HostOrder();
  if ((first & mask) != (request.last.HostOrder() & mask)) {
    return Localized("the range {} crosses a subnet of mask {}", language,
                     {RangeText(request), IPv4ToText(request.mask)});
  }
  // The mask and gateway are checked with an address of the range that can be a device's.
  const std::uint32_t network = first & mask;
  const Ipv4Address probe = Ipv4Address::FromHostOrder(first == network ? first + 1 : first);
  if (std::string error = ValidationError(request, probe, language); !error.empty()) {
    return error;
  }
  if (request.namePattern) {
    std::string error;
    if (!NameFromPattern(*request.namePattern, 1, error, language)) {
      return error;
    }
  }
  return {};
}

std::vector<FoundDevice> FoundDevicesOf(const discovery::DeviceTable& table) {
  std::vector<FoundDevice> devices;
  for (const discovery::DeviceRecord& record : discovery::ListedDevices(table)) {
    devices.push_back(FoundDevice{ParseMacArgument(discovery::StoredText(record.mac)),
                                  std::string(discovery::StoredText(record.model)),
                                  std::string(discovery::StoredText(record.deviceName)),
                                  platform::ParseDottedIpv4(discovery::StoredText(record.ip))});
  }
  return devices;
}

std::optional<std::string> NameFromPattern(std::string_view pattern, int number, std::string& error,
                                           text::UiLanguage language) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '}') {
      error = Localized("--name: a '}' without its '{' in '{}'", language, {pattern});
      return std::nullopt;
    }
    if (c != '{') {
      name += c;
      continue;
    }
    const std::size_t close = pattern.find('}', i);
    const std::string_view field =
        close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
    std::size_t width = 0;
    if (field == "n") {
      width = 1;
    } else if (field.size() == 4 && field.starts_with("n:0") && field[3] >= '1' &&
               field[3] <= '8') {
      width = static_cast<std::size_t>(field[3] - '0');
    } else {
      error = Localized("--name: '{}' may hold only {n} or {n:02} (a width of 1 to 8)", language,
                        {pattern});
      return std::nullopt;
    }
    std::string digits = std::to_string(number);
    if (digits.size() < width) {
      digits.insert(0, width - digits.size(), '0');
    }
    name += digits;
    i = close;
  }
  if (name.empty()) {
    error = Localized("--name: the pattern gives an empty name", language);
    return std::nullopt;
  }
  if (!IsTypableDeviceName(name) || !settings::IsSendableDeviceName(name)) {
    error = Localized(
        "--name '{}' gives '{}' for device {}; a name is at most 8 ASCII characters without "
        "quote, backslash or control character",
        language, {pattern, name, std::to_string(number)});
    return std::nullopt;
  }
  return name;
}

RangePlanResult PlanRange(const std::vector<FoundDevice>& devices,
                          const std::vector<Ipv4Address>& ownAddresses,
                          const RangePlanRequest& request, text::UiLanguage language) {
  if (std::string error = RangePlanRequestError(request, language); !error.empty()) {
    return Wrong(RangePlanOutcome::WrongRequest, std::move(error));
  }
  std::vector<std::size_t> planned;
  std::set<MacBytes> macs;
  for (std::size_t index = 0; index < devices.size(); ++index) {
    // A device listed twice (the same MAC at two addresses) is planned once.
    if (Matches(devices[index], request) && macs.insert(*devices[index].mac).second) {
      planned.push_back(index);
    }
  }
  if (planned.empty()) {
    return Wrong(RangePlanOutcome::NoMatch, Localized("no device found matches", language));
  }
  std::stable_sort(planned.begin(), planned.end(), [&](std::size_t a, std::size_t b) {
    return ComesBefore(devices[a], devices[b], request.order);
  });
  if (request.namePattern && !PatternNumbers(*request.namePattern)) {
    const auto named = std::count_if(planned.begin(), planned.end(), [&](std::size_t device) {
      return !devicelist::IsNameLockedModel(devices[device].model);
    });
    if (named > 1) {
      return Wrong(RangePlanOutcome::WrongRequest,
                   Localized("--name '{}' has no {n}: all {} devices would get one name; add "
                             "{n}, as CAM{n:02}",
                             language, {*request.namePattern, std::to_string(named)}));
    }
  }

  const std::uint32_t network = request.first.HostOrder() & request.mask.HostOrder();
  const std::uint32_t broadcast = network | ~request.mask.HostOrder();
  const std::set<Ipv4Address> own(ownAddresses.begin(), ownAddresses.end());
  std::set<Ipv4Address> assigned;
  std::set<std::size_t> moved;  // devices of earlier rows: their old address is free
  const auto isFree = [&](Ipv4Address address, std::size_t device) {
    if (address.HostOrder() == network || address.HostOrder() == broadcast ||
        own.contains(address) || address == request.gateway || assigned.contains(address)) {
      return false;
    }
    for (std::size_t other = 0; other < devices.size(); ++other) {
      if (other != device && !moved.contains(other) && devices[other].ip == address) {
        return false;
      }
    }
    return true;
  };

  RangePlanResult result;
  const std::uint64_t last = request.last.HostOrder();
  std::uint64_t next = request.first.HostOrder();
  const auto at = [](std::uint64_t value) {
    return Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(value));
  };
  for (std::size_t row = 0; row < planned.size(); ++row) {
    const std::size_t device = planned[row];
    while (next <= last && !isFree(at(next), device)) {
      ++next;
    }
    if (next > last) {
      const std::string matched = std::to_string(planned.size());
      return Wrong(
          RangePlanOutcome::RangeTooSmall,
          Localized("the range {} has room for {} of the {} devices matched; {} free "
                    "addresses are needed",
                    language, {RangeText(request), std::to_string(row), matched, matched}));
    }
    const Ipv4Address ip = at(next++);
    RangePlanRow planRow{*devices[device].mac, {}, ip, request.mask, request.gateway};
    // The locked model keeps its own name: the empty field says so to apply.
    if (request.namePattern && !devicelist::IsNameLockedModel(devices[device].model)) {
      std::string error;
      const std::optional<std::string> name =
          NameFromPattern(*request.namePattern, static_cast<int>(row) + 1, error, language);
      if (!name) {
        return Wrong(RangePlanOutcome::WrongRequest, error);
      }
      planRow.name = *name;
    }
    assigned.insert(ip);
    moved.insert(device);
    result.rows.push_back(std::move(planRow));
  }
  return result;
}

std::string FormatRangePlanCsv(const std::vector<RangePlanRow>& rows) {
  std::ostringstream text;
  text << "mac,name,ip,mask,gateway\r\n";
  for (const RangePlanRow& row : rows) {
    text << MacArgumentText(row.mac) << "," << CsvField(row.name) << "," << IPv4ToText(row.ip)
         << "," << IPv4ToText(row.mask) << ","
         << (row.gateway ? IPv4ToText(*row.gateway) : std::string()) << "\r\n";
  }
  return text.str();
}

}  // namespace netlaro::cli
