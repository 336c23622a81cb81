#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace netlaro::devicelist {

// The editor's three address fields, in the order the Setting command reads them.
enum class AddressField { Ip, Subnet, Gateway };

// Models whose device name may not be changed.
inline constexpr std::array<std::string_view, 1> NameLockedModels = {"ZD-KR270"};

// Whether the device name of `model` is locked; letter case does not matter.
[[nodiscard]] inline bool IsNameLockedModel(std::string_view model) {
  return std::any_of(NameLockedModels.begin(), NameLockedModels.end(), [model](auto locked) {
    return std::equal(model.begin(), model.end(), locked.begin(), locked.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
}

// A typed device name holds at most this many characters.
inline constexpr int kDeviceNameMaxChars = 8;

}  // namespace netlaro::devicelist
