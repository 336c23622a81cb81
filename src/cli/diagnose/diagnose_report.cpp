/*
 * Builds the diagnosis in two stages: DiagnoseReportJson turns the gathered facts into one JSON
 * report, and DiagnoseReportText lays that same report out for reading. The interface and datagram
 * sections are joined from two sources, the PC's address list and the search's table of slots,
 * matched by interface index and, for addresses, by address too. The hints come after the kernel
 * section because they read the drop counts from it. JSON null stands for a value that is not
 * known or does not apply, and both the hints and the text rely on that.
 */
#include "cli/diagnose/diagnose_report.h"

#include <algorithm>
#include <sstream>

#include "cli/options/cli_texts.h"
#include "cli/output/device_table_output.h"
#include "cli/output/port_holder_text.h"
#include "discovery/interface_table.h"
#include "discovery/search_counts.h"
#include "platform/ipv4_address.h"

namespace netlaro::cli {
namespace {

using platform::SocketStatus;

// A step's outcome: "ok", the system's own text for the error number it
// failed with, or, where there is none, the kind of failure.
std::string StepText(SocketStatus status, int errorNumber, const DiagnoseFacts& facts) {
  // The status decides first, so an error number left beside a success is not shown.
  if (status == SocketStatus::Ok) {
    return "ok";
  }
  // Zero means that no number was recorded. The function is tested as well, because calling an
  // empty std::function throws.
  if (errorNumber != 0 && facts.socketErrorText) {
    return facts.socketErrorText(errorNumber);
  }
  switch (status) {
    case SocketStatus::PermissionDenied:
      return "Permission denied";
    case SocketStatus::AddressInUse:
      return "Address already in use";
    // Ok has already returned above. Naming it here keeps the switch without a default, so a
    // compiler that warns about unhandled enumerators can point out a new status.
    case SocketStatus::Ok:
    case SocketStatus::Failed:
      break;
  }
  return "failed";
}

// Null keeps "not known" apart from a known count of 0.
Json Optional(const std::optional<std::uint64_t>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Here too null is distinct from false: the system did not say, rather than said no.
Json Optional(const std::optional<bool>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Drops over the search, when both readings are known.
std::optional<std::uint64_t> Difference(const std::optional<std::uint64_t>& before,
                                        const std::optional<std::uint64_t>& after) {
  // One missing reading makes the whole difference unknown; a single reading would give the total
  // so far, not the drops of this search.
  if (!before || !after) {
    return std::nullopt;
  }
  // Readings of 5 and then 8 give 3. If the counter went back, say from 10 to 4, the answer is 0,
  // because the unsigned subtraction would wrap to a huge number.
  return *after >= *before ? *after - *before : 0;
}

// The search's slot for an address of the PC, when it used it.
std::optional<int> SlotOf(const discovery::InterfaceTable& table,
                          const platform::InterfaceAddress& address) {
  for (int slot = 0; slot < table.count; ++slot) {
    const discovery::LocalInterface& entry = table.entries[static_cast<std::size_t>(slot)];
    // Both have to match. An interface can carry several addresses while a slot holds one, so the
    // index alone would mark the others as used too.
    if (entry.ifIndex == address.ifIndex && entry.address == address.address) {
      return slot;
    }
  }
  return std::nullopt;
}

// Why the search left an address of the PC out, in the order it tests.
std::string WhyNotUsed(const discovery::InterfaceTable& table,
                       const platform::InterfaceAddress& address) {
  const std::uint8_t firstOctet = address.address.FirstOctet();
  // The addresses starting with 127 or 255 and the zero address share this one code with real
  // loopback interfaces.
  if (address.loopback || firstOctet == 127 || firstOctet == 255 || address.address.IsZero()) {
    return "loopback";
  }
  if (!address.up) {
    return "down";
  }
  const auto entries = discovery::UsableInterfaces(table);
  // The interface itself is in the table. For an address without a slot this means that the search
  // took another address of the same interface.
  if (std::ranges::any_of(entries, [&](const auto& e) { return e.ifIndex == address.ifIndex; })) {
    return "other-address-used";
  }
  // Tested after the interface's own entry, so a full table is blamed only for interfaces that
  // have no slot at all.
  if (table.count >= discovery::kMaxInterfaces) {
    return "interface-limit";
  }
  return "not-listed";
}

// Describes one slot, from the endpoint's setup outcomes and the slot's request counts. The keys
// are read back by name in DiagnoseReportText, so a renamed key has to change there as well.
Json StepsJson(const DiagnoseFacts& facts, const discovery::LocalInterface& entry,
               const discovery::InterfaceCounts& counts) {
  const protocol::EndpointSetup& setup = entry.setup;
  Json steps = Json::object();
  // Socket creation is known for the search as a whole, so each interface shows the same outcome
  // for this step.
  steps["socket"] = StepText(facts.socketsCreated ? SocketStatus::Ok : SocketStatus::Failed,
                             facts.socketCreateError, facts);
  steps["non_blocking"] = StepText(setup.nonBlocking, setup.errors.nonBlocking, facts);
  steps["multicast_ttl"] = StepText(setup.multicastTtl, setup.errors.multicastTtl, facts);
  // The bind also makes the interface the outgoing one for multicast.
  steps["bind"] = StepText(setup.bind, setup.errors.bind, facts);
  steps["group_join"] = StepText(setup.membership, setup.errors.membership, facts);
  steps["requests_sent"] = counts.requestsSent;
  steps["requests_failed"] = counts.requestsFailed;
  // The last failure means something only when a request failed, so it is read only then. After
  // several failures with different reasons, just the last one is reported.
  steps["send_error"] = counts.requestsFailed > 0
                            ? Json(StepText(counts.lastSendFailure, counts.lastSendError, facts))
                            : Json(nullptr);
  return steps;
}

// The name belongs to the interface, so the first address with the same index will do. An empty
// name means that the address list does not have this interface.
std::string InterfaceName(const DiagnoseFacts& facts, const discovery::LocalInterface& entry) {
  for (const platform::InterfaceAddress& address : facts.addresses) {
    if (address.ifIndex == entry.ifIndex) {
      return address.name;
    }
  }
  return "";
}

// Goes over the data twice: first each address of the PC, with its slot if it has one, then the
// slots that no address matched. That way an interface the search used is reported even when the
// address list lacks it.
Json InterfacesJson(const DiagnoseFacts& facts) {
  const discovery::InterfaceTable& table = facts.state.interfaces;
  Json interfaces = Json::array();
  // One flag per slot, set when an address claims it, so the second pass does not report that slot
  // again.
  std::vector<bool> listed(static_cast<std::size_t>(table.count), false);
  const auto describe = [&](const platform::InterfaceAddress& address, std::optional<int> slot) {
    Json item = Json::object();
    item["name"] = address.name;
    item["index"] = address.ifIndex;
    item["address"] = platform::IPv4ToText(address.address);
    item["prefix_length"] = address.prefixLength;
    item["up"] = address.up;
    item["multicast"] = address.multicast;
    item["used"] = slot.has_value();
    // Exactly one of this and `steps` is null: a used address has steps and no reason, an unused
    // one has a reason and no steps. The text layout depends on this pairing.
    item["not_used_because"] = slot ? Json(nullptr) : Json(WhyNotUsed(table, address));
    item["steps"] =
        slot ? StepsJson(facts, table.entries[static_cast<std::size_t>(*slot)],
                         facts.state.counts.perInterface[static_cast<std::size_t>(*slot)])
             : Json(nullptr);
    interfaces.push_back(std::move(item));
  };
  for (const platform::InterfaceAddress& address : facts.addresses) {
    const std::optional<int> slot = SlotOf(table, address);
    if (slot) {
      listed[static_cast<std::size_t>(*slot)] = true;
    }
    describe(address, slot);
  }
  // An interface the search used that the detailed list did not give.
  for (int slot = 0; slot < table.count; ++slot) {
    if (!listed[static_cast<std::size_t>(slot)]) {
      const discovery::LocalInterface& entry = table.entries[static_cast<std::size_t>(slot)];
      // The list gave no details, so they are filled in: the search used the interface, hence up
      // and multicast, and a prefix of 32 covers just the address itself. The empty name is
      // printed as "?" in the text.
      describe(platform::InterfaceAddress{.ifIndex = entry.ifIndex,
                                          .name = "",
                                          .address = entry.address,
                                          .prefixLength = 32,
                                          .up = true,
                                          .multicast = true},
               slot);
    }
  }
  return interfaces;
}

Json DatagramsJson(const DiagnoseFacts& facts) {
  const discovery::InterfaceTable& table = facts.state.interfaces;
  Json datagrams = Json::array();
  for (int slot = 0; slot < table.count; ++slot) {
    const discovery::LocalInterface& entry = table.entries[static_cast<std::size_t>(slot)];
    const discovery::InterfaceCounts& counts =
        facts.state.counts.perInterface[static_cast<std::size_t>(slot)];
    Json refused = Json::object();
    // The number of a refusal kind is also its index in the counts. Kinds with a count of 0 are
    // written too, so each interface has the same set of keys.
    for (std::size_t kind = 0; kind < discovery::kDatagramRefusalKinds; ++kind) {
      refused[std::string(discovery::RefusalCode(static_cast<discovery::DatagramRefusal>(kind)))] =
          counts.refused[kind];
    }
    datagrams.push_back(Json{{"interface", InterfaceName(facts, entry)},
                             {"address", platform::IPv4ToText(entry.address)},
                             {"requests_sent", counts.requestsSent},
                             {"received", counts.datagramsReceived},
                             {"accepted", counts.devicesAccepted},
                             {"refused", std::move(refused)}});
  }
  return datagrams;
}

Json KernelJson(const DiagnoseFacts& facts) {
  // Keyed by interface name; null means that the setting could not be told.
  Json filters = Json::object();
  for (const auto& [name, value] : facts.reversePathFilters) {
    filters[name] = value ? Json(*value) : Json(nullptr);
  }
  // The drop counts are differences between the readings before and after the search, so older
  // drops do not show up in them.
  return Json{{"receive_queue_drops",
               Optional(Difference(facts.before.receiveQueueDrops, facts.after.receiveQueueDrops))},
              {"reverse_path_drops",
               Optional(Difference(facts.before.reversePathDrops, facts.after.reversePathDrops))},
              {"rp_filter", std::move(filters)}};
}

// Gives noun and verb together, to be put at the front of a longer sentence: 1 gives "1 datagram
// was", while 0 and 3 give "0 datagrams were" and "3 datagrams were".
std::string Datagrams(std::uint64_t count, text::UiLanguage language) {
  return Localized(count == 1 ? "{} datagram was" : "{} datagrams were", language,
                   {std::to_string(count)});
}

Json Hint(std::string_view code, std::string text) {
  return Json{{"code", code}, {"text", std::move(text)}};
}

// Chooses the wording by why the bind failed, since each cause has its own remedy. A failure of no
// special kind is given with the text StepText finds for it. The caller passes only entries whose
// bind did not succeed.
std::string BindAdvice(const DiagnoseFacts& facts, const discovery::LocalInterface& entry,
                       text::UiLanguage language) {
  const std::string name = InterfaceName(facts, entry);
  // The name is left out together with its space when it is not known, so the address then stands
  // alone.
  const std::string where = (name.empty() ? "" : name + " ") + platform::IPv4ToText(entry.address);
  switch (entry.setup.bind) {
    case SocketStatus::PermissionDenied:
      return Localized(
          "cannot bind port 80 on {}: permission denied; run as root, or give the program "
          "CAP_NET_BIND_SERVICE",
          language, {where});
    case SocketStatus::AddressInUse:
      // The holders were looked up once for the whole report; PortHolderNames is given this
      // entry's address along with them.
      return Localized(
          "cannot bind port 80 on {}: the port is in use by {}; close it and search again",
          language, {where, PortHolderNames(facts.portHolders, entry.address, language)});
    default:
      return Localized("cannot bind port 80 on {}: {}", language,
                       {where, StepText(entry.setup.bind, entry.setup.errors.bind, facts)});
  }
}

// The datagrams of an interface that could not be read as replies at all, and
// their reasons with counts ("not-a-reply 2, malformed 1").
struct UnreadableCount {
  int count = 0;
  std::string reasons;
};

UnreadableCount CountUnreadable(const discovery::InterfaceCounts& counts,
                                text::UiLanguage language) {
  using discovery::DatagramRefusal;
  // Only these kinds lead to the unreadable-replies hint. The order here is also the order of the
  // reasons in its text.
  constexpr std::array kUnreadable = {DatagramRefusal::TooLong,     DatagramRefusal::NotAReply,
                                      DatagramRefusal::Malformed,   DatagramRefusal::TrailingBytes,
                                      DatagramRefusal::FunctionKey, DatagramRefusal::ResultKey,
                                      DatagramRefusal::ReturnKey};
  UnreadableCount unreadable;
  for (const DatagramRefusal refusal : kUnreadable) {
    const int count = counts.refused[static_cast<std::size_t>(refusal)];
    // Kinds that did not occur stay out of the text. Two of NotAReply and one of Malformed give a
    // count of 3 and two reasons joined by a comma.
    if (count > 0) {
      unreadable.count += count;
      unreadable.reasons += (unreadable.reasons.empty() ? "" : ", ") +
                            Localized(discovery::RefusalCode(refusal), language) + " " +
                            std::to_string(count);
    }
  }
  return unreadable;
}

// Collects advice in a fixed order: interfaces, binding, missing replies, kernel drops, firewall,
// and last the marks on devices. The tests are mostly independent, so one run can give several
// hints. An empty array means that nothing was noticed.
Json HintsJson(const DiagnoseFacts& facts, const Json& kernel, text::UiLanguage language) {
  const auto hint = [language](std::string_view code, std::string_view english,
                               std::initializer_list<std::string_view> values = {}) {
    return Hint(code, Localized(english, language, values));
  };
  const discovery::InterfaceTable& table = facts.state.interfaces;
  Json hints = Json::array();
  if (table.count == 0) {
    hints.push_back(hint("no-interface",
                         "no usable IPv4 interface: connect the PC to the devices' network and "
                         "give it an address there"));
  }
  for (const platform::InterfaceAddress& address : facts.addresses) {
    // Used addresses pass through this test too. For them WhyNotUsed gives some code that means
    // nothing here, so only "down" is acted on.
    if (WhyNotUsed(table, address) == "down") {
      hints.push_back(hint("interface-down",
                           "{} {} is down, so the search cannot use it: connect its cable or "
                           "bring it up",
                           {address.name, platform::IPv4ToText(address.address)}));
    }
  }
  // Totals over all slots. They have to be complete before the later loop, which judges a silent
  // interface by what the others received, so the two loops cannot be merged.
  int sent = 0;
  int received = 0;
  for (int slot = 0; slot < table.count; ++slot) {
    const discovery::LocalInterface& entry = table.entries[static_cast<std::size_t>(slot)];
    const discovery::InterfaceCounts& counts =
        facts.state.counts.perInterface[static_cast<std::size_t>(slot)];
    sent += counts.requestsSent;
    received += counts.datagramsReceived;
    // Without sockets no bind could be tried, and a hint for each interface would repeat one
    // cause. That case gets a single hint after the loop.
    if (facts.socketsCreated && entry.setup.bind != SocketStatus::Ok) {
      hints.push_back(Hint("bind-failed", BindAdvice(facts, entry, language)));
    }
  }
  if (!facts.socketsCreated) {
    hints.push_back(hint("bind-failed", "cannot create a UDP socket; nothing could be sent"));
  }
  // Requires that something was sent; when no request left the PC, silence says nothing about the
  // network.
  if (sent > 0 && received == 0) {
    hints.push_back(hint("no-replies",
                         "requests went out but nothing came back: check the PC's firewall, "
                         "IGMP snooping on the switch, and that this is the devices' network"));
  }
  for (int slot = 0; slot < table.count; ++slot) {
    const discovery::LocalInterface& entry = table.entries[static_cast<std::size_t>(slot)];
    const discovery::InterfaceCounts& counts =
        facts.state.counts.perInterface[static_cast<std::size_t>(slot)];
    const std::string where =
        InterfaceName(facts, entry) + " " + platform::IPv4ToText(entry.address);
    // This slot received nothing, so a total above 0 must come from other interfaces. With two
    // slots receiving 4 and 0, only the second gets the hint. When all are silent the total is 0
    // and "no-replies" has already covered it.
    if (received > 0 && counts.requestsSent > 0 && counts.datagramsReceived == 0) {
      hints.push_back(hint(
          "silent-interface",
          "{} sent {} requests and received nothing while other interfaces received replies: "
          "check its cable and VLAN; a device on another subnet behind it can answer only when "
          "this PC has a route to it and answers its ARP requests, which strict reverse-path "
          "filtering prevents",
          {where, std::to_string(counts.requestsSent)}));
    }
    // At most one hint per interface, with all its unreadable kinds added together.
    const UnreadableCount unreadable = CountUnreadable(counts, language);
    if (unreadable.count > 0) {
      // Datagrams supplies the start of the sentence, so a count of 3 reads "3 datagrams were
      // refused as unreadable on" and then the place and the reasons.
      hints.push_back(hint("unreadable-replies",
                           "{} refused as unreadable on {} ({}): a device answers in a form this "
                           "tool does not read",
                           {Datagrams(static_cast<std::uint64_t>(unreadable.count), language),
                            where, unreadable.reasons}));
    }
  }
  // Taken from the finished kernel section, so the hint and the report show the same figure.
  // KernelJson has to keep writing this key and the queue one below.
  const Json& reverseDrops = kernel["reverse_path_drops"];
  // Null, for an unknown count, is not a number and has to be ruled out before the value is read.
  if (reverseDrops.is_number() && reverseDrops.get<std::uint64_t>() > 0) {
    // Only the interfaces the search used can have dropped its replies.
    // Those that filter strictly; where none does, the loose ones (they drop too
    // when no route at all leads to the sender).
    const auto filteringAt = [&](int mode) {
      // Names the used interfaces with the given mode, as in "eth0 (rp_filter=1), eth1
      // (rp_filter=1)". It is empty when there are none.
      std::string names;
      for (int slot = 0; slot < table.count; ++slot) {
        const std::string name =
            InterfaceName(facts, table.entries[static_cast<std::size_t>(slot)]);
        const auto found = facts.reversePathFilters.find(name);
        // An unknown setting is an empty optional and equals no mode, so such an interface is not
        // named.
        if (found != facts.reversePathFilters.end() && found->second == mode) {
          names += (names.empty() ? "" : ", ") + name + " (rp_filter=" + std::to_string(mode) + ")";
        }
      }
      return names;
    };
    std::string filtering = filteringAt(1);
    // Mode 2 is looked at only when no used interface has mode 1, so the hint names the likelier
    // cause alone.
    if (filtering.empty()) {
      filtering = filteringAt(2);
    }
    // Drops that no used interface can explain give no hint, though the count still stands in the
    // kernel section.
    if (!filtering.empty()) {
      hints.push_back(hint("reverse-path-filter",
                           "{} dropped by reverse-path filtering on {}: replies from devices on "
                           "another subnet are dropped by the kernel before any program sees "
                           "them; set net.ipv4.conf.all.rp_filter and that interface's to 0, or "
                           "to 2 (loose) with a route to the device's network",
                           {Datagrams(reverseDrops.get<std::uint64_t>(), language), filtering}));
    }
  }
  const Json& queueDrops = kernel["receive_queue_drops"];
  // Same guard as above: an unknown count gives no hint, and neither does 0.
  if (queueDrops.is_number() && queueDrops.get<std::uint64_t>() > 0) {
    hints.push_back(hint("receive-queue-overflow",
                         "{} lost because a receive queue was full (many devices answering at "
                         "once); raise net.core.rmem_max, or search again: the next round often "
                         "finds the rest",
                         {Datagrams(queueDrops.get<std::uint64_t>(), language)}));
  }
  // The comparison with true also fails for an unknown value, so the hint needs both facts to be
  // known and true.
  if (facts.firewall.publicProfileActive == true &&
      facts.firewall.enabledForActiveProfile == true) {
    hints.push_back(hint("firewall",
                         "the active network profile is Public and the firewall is on for it: "
                         "replies are likely blocked; make the network Private or allow UDP "
                         "port 80 for this program"));
  }
  // The kinds of device mark that get advice, in the order in which their hints appear.
  constexpr std::array kKinds = {devicelist::DeviceMark::OffSubnet,
                                 devicelist::DeviceMark::IpConflict, devicelist::DeviceMark::HostIp,
                                 devicelist::DeviceMark::InvalidIp};
  for (const devicelist::DeviceMark kind : kKinds) {
    // Asks whether any device carries the mark, so ten devices with the same mark still give one
    // hint.
    if (std::ranges::any_of(facts.marks, [kind](const auto& marks) {
          return std::ranges::find(marks, kind) != marks.end();
        })) {
      // MarkAdvice has to return its code, then a colon and a space, then the words: from "code:
      // words" the hint keeps "words". The cut is made at the first such pair.
      const std::string advice = MarkAdvice(kind, language);
      // The advice begins with its own code; the hint carries that separately.
      hints.push_back(Hint(devicelist::MarkCode(kind), advice.substr(advice.find(": ") + 2)));
    }
  }
  return hints;
}

// Plain text for one JSON value. Strings are taken out directly because dump would put quotes
// around them; numbers go through dump, so 1 becomes "1".
std::string ValueText(const Json& value, text::UiLanguage language) {
  if (value.is_null()) {
    return Localized("unknown", language);
  }
  if (value.is_boolean()) {
    return Localized(value.get<bool>() ? "yes" : "no", language);
  }
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// The hints are the only part written in `language`; keys and codes are the same for every reader.
// The kernel section has to be stored before the hints are built, as they are given it from the
// report.
Json DiagnoseReportJson(const DiagnoseFacts& facts, text::UiLanguage language) {
  Json report = Json::object();
  report["interfaces"] = InterfacesJson(facts);
  report["datagrams"] = DatagramsJson(facts);
  report["kernel"] = KernelJson(facts);
  // Written even where the system has no firewall of its own, so the JSON has the same keys
  // everywhere; only the text leaves the section out.
  report["firewall"] = Json{{"public_profile", Optional(facts.firewall.publicProfileActive)},
                            {"enabled", Optional(facts.firewall.enabledForActiveProfile)}};
  report["hints"] = HintsJson(facts, report["kernel"], language);
  report["devices"] = DeviceTableJson(facts.state.devices, facts.marks);
  return report;
}

// Takes its figures from the report, so text and JSON cannot disagree. The facts serve for two
// things only: whether to show the firewall section, and the device table, which has a text layout
// of its own. Both arguments must therefore come from the same run.
std::string DiagnoseReportText(const Json& report, const DiagnoseFacts& facts,
                               text::UiLanguage language) {
  std::ostringstream text;
  const auto L = [language](std::string_view english) { return Localized(english, language); };
  // A step's outcome, translated where it is one of ours: a system's own error text stays.
  const auto step = [&](const Json& value) { return L(ValueText(value, language)); };
  text << L("Interfaces") << "\n";
  // Strings are fetched with get because a JSON string written straight to the stream would appear
  // in quotes. Numbers such as the prefix length can be written as they are.
  for (const Json& item : report["interfaces"]) {
    text << "  "
         << (item["name"].get<std::string>().empty() ? "?" : item["name"].get<std::string>())
         << "  " << item["address"].get<std::string>() << "/" << item["prefix_length"] << "  "
         << (item["up"].get<bool>() ? L("up") : L("down"))
         << (item["multicast"].get<bool>() ? L(", multicast") : L(", no multicast")) << "  ";
    if (!item["used"].get<bool>()) {
      text << L("not used: ") << L(item["not_used_because"].get<std::string>()) << "\n";
      // Has to skip the rest: an unused interface has null in place of its steps.
      continue;
    }
    const Json& steps = item["steps"];
    text << L("used") << "\n    " << L("socket ") << step(steps["socket"]) << L(", non-blocking ")
         << step(steps["non_blocking"]) << L(", multicast TTL ") << step(steps["multicast_ttl"])
         << L(", bind ") << step(steps["bind"]) << L(", group join ") << step(steps["group_join"])
         << L("; requests sent ") << steps["requests_sent"] << L(", failed ")
         << steps["requests_failed"];
    // Null when no request failed; otherwise the last failure's reason follows the failed count in
    // brackets.
    if (!steps["send_error"].is_null()) {
      text << " (" << step(steps["send_error"]) << ")";
    }
    text << "\n";
  }
  text << L("Datagrams") << "\n";
  for (const Json& item : report["datagrams"]) {
    text << "  " << item["interface"].get<std::string>() << " "
         << item["address"].get<std::string>() << ": " << item["requests_sent"]
         << L(" requests sent, ") << item["received"] << L(" received, ") << item["accepted"]
         << L(" accepted");
    std::string refused;
    for (const auto& [code, count] : item["refused"].items()) {
      // The JSON lists each refusal kind, but a reader needs only those that occurred.
      if (count.get<int>() > 0) {
        refused += (refused.empty() ? "" : ", ") + L(code) + " " + count.dump();
      }
    }
    // With no refusals at all the words "refused" are left out as well, and the line ends after
    // the accepted count.
    text << (refused.empty() ? std::string() : L("; refused: ") + refused) << "\n";
  }
  const Json& kernel = report["kernel"];
  text << L("Kernel (over the search)") << "\n"
       << "  " << L("receive-queue drops: ") << ValueText(kernel["receive_queue_drops"], language)
       << "\n"
       << "  " << L("reverse-path drops: ") << ValueText(kernel["reverse_path_drops"], language)
       << "\n";
  // One line per interface name; a setting that could not be read shows as "unknown".
  for (const auto& [name, value] : kernel["rp_filter"].items()) {
    text << "  "
         << "rp_filter " << name << ": " << ValueText(value, language) << "\n";
  }
  // Where the system has no firewall of its own, the section could only say "unknown".
  if (facts.firewall.systemHasOne) {
    text << L("Firewall") << "\n"
         << "  " << L("public profile active: ")
         << ValueText(report["firewall"]["public_profile"], language) << "\n  "
         << L("on for the active profile: ") << ValueText(report["firewall"]["enabled"], language)
         << "\n";
  }
  text << L("Hints") << "\n";
  // Says "none" outright, so an empty section is not taken for a report that broke off.
  if (report["hints"].empty()) {
    text << "  " << L("none") << "\n";
  }
  // The hint texts were put into the reader's language when the report was built, so they are not
  // translated again. The caller should pass the same language to both functions, or the headings
  // and hints will differ. The code in brackets stays as it is in the JSON.
  for (const Json& hint : report["hints"]) {
    text << "  [" << hint["code"].get<std::string>() << "] " << hint["text"].get<std::string>()
         << "\n";
  }
  // The table gets the same marks as the JSON devices, so a hint about a mark can be traced to its
  // device in either form.
  text << L("Devices") << "\n" << FormatDeviceTableText(facts.state.devices, language, facts.marks);
  return text.str();
}

}  // namespace netlaro::cli
