#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/address_table.h"

namespace netlaro::testing {

// Keeps every ARP operation, in the order asked.
class FakeArpTable final : public platform::ArpTable {
 public:
  struct Operation {
    enum class Kind { Flush, AddStatic, Remove };
    Kind kind;
    std::uint32_t ifIndex;
    platform::Ipv4Address address;    // AddStatic and Remove only
    std::array<std::uint8_t, 6> mac;  // AddStatic only

    // Compares every field, including those a kind does not use. The functions below set these to
    // zero, so that two flushes of one interface are equal.
    friend bool operator==(const Operation&, const Operation&) = default;
  };

  static Operation Flush(std::uint32_t ifIndex) {
    return {Operation::Kind::Flush, ifIndex, {}, {}};
  }
  static Operation AddStatic(std::uint32_t ifIndex, platform::Ipv4Address address,
                             std::array<std::uint8_t, 6> mac) {
    return {Operation::Kind::AddStatic, ifIndex, address, mac};
  }

  static Operation Remove(std::uint32_t ifIndex, platform::Ipv4Address address) {
    return {Operation::Kind::Remove, ifIndex, address, {}};
  }

  void FlushInterface(std::uint32_t ifIndex) override { operations.push_back(Flush(ifIndex)); }
  void AddStaticEntry(std::uint32_t ifIndex, platform::Ipv4Address address,
                      const std::array<std::uint8_t, 6>& mac) override {
    operations.push_back(AddStatic(ifIndex, address, mac));
  }
  void RemoveEntry(std::uint32_t ifIndex, platform::Ipv4Address address) override {
    operations.push_back(Remove(ifIndex, address));
  }

  // One list for all kinds, so a test can also check their order relative to each other.
  std::vector<Operation> operations;
};

}  // namespace netlaro::testing
