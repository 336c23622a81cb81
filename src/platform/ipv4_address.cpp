#include "platform/ipv4_address.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/c_text_characters.h"

namespace netlaro::platform {
namespace {

// Reads the text up to its first zero byte, one character at a time.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}
  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  void Advance() { ++position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// One part of a classic address text: decimal, octal after a leading 0,
// hexadecimal after 0x. Fails on a part that does not start with a digit, an
// 8 or 9 in an octal part, a 0x without digits, or a value beyond 32 bits.
std::optional<std::uint32_t> ReadClassicPart(TextCursor& cursor) {
  if (!IsDecimalDigit(cursor.Peek())) {
    return std::nullopt;
  }
  std::uint32_t base = 10;
  if (cursor.Peek() == '0') {
    cursor.Advance();
    base = 8;
    if (cursor.Peek() == 'x' || cursor.Peek() == 'X') {
      cursor.Advance();
      base = 16;
    }
  }
  std::uint64_t value = 0;
  bool digitsAfterPrefix = false;
  for (;;) {
    const std::optional<std::uint32_t> digit = HexDigitValue(cursor.Peek());
    if (!digit || *digit >= base) {
      if (base == 8 && digit && *digit < 10) {
        return std::nullopt;  // 8 or 9 in an octal part
      }
      break;
    }
    value = value * base + *digit;
    if (value > 0xFFFFFFFFu) {
      return std::nullopt;
    }
    digitsAfterPrefix = true;
    cursor.Advance();
  }
  if (base == 16 && !digitsAfterPrefix) {
    return std::nullopt;  // "0x" alone names no number
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<Ipv4Address> ParseDottedIpv4(std::string_view text, LeadingZeros leadingZeros) {
  constexpr int kParts = 4;
  constexpr std::size_t kMostDigits = 3;
  std::uint32_t address = 0;
  std::size_t position = 0;
  for (int part = 0; part < kParts; ++part) {
    if (part > 0) {
      if (position >= text.size() || text[position] != '.') {
        return std::nullopt;
      }
      ++position;
    }
    const std::size_t start = position;
    std::uint32_t value = 0;
    while (position < text.size() && IsDecimalDigit(text[position])) {
      if (position - start == kMostDigits) {
        return std::nullopt;
      }
      if (position > start && value == 0 && leadingZeros == LeadingZeros::Refused) {
        return std::nullopt;
      }
      value = value * 10 + static_cast<std::uint32_t>(text[position] - '0');
      ++position;
    }
    if (position == start || value > 255) {
      return std::nullopt;
    }
    address = (address << 8) | value;
  }
  if (position != text.size()) {
    return std::nullopt;
  }
  return Ipv4Address::FromHostOrder(address);
}

Ipv4Address InetAddr(std::string_view text) {
  TextCursor cursor(text);
  std::array<std::uint32_t, 4> parts{};
  std::size_t partCount = 0;
  for (;;) {
    const std::optional<std::uint32_t> part = ReadClassicPart(cursor);
    if (!part) {
      return kInaddrNone;
    }
    parts[partCount++] = *part;
    if (cursor.Peek() != '.') {
      break;
    }
    if (partCount == parts.size()) {
      return kInaddrNone;
    }
    cursor.Advance();
  }
  const char next = cursor.Peek();
  if (next != '\0' && !IsCWhiteSpace(next)) {
    return kInaddrNone;
  }

  // Every part but the last is one byte; the last fills the bytes that remain.
  std::uint32_t hostOrder = 0;
  for (std::size_t i = 0; i + 1 < partCount; ++i) {
    if (parts[i] > 0xFFu) {
      return kInaddrNone;
    }
    hostOrder |= parts[i] << (24 - 8 * i);
  }
  const std::uint32_t last = parts[partCount - 1];
  const std::size_t lastBits = 32 - 8 * (partCount - 1);
  if (lastBits < 32 && last >> lastBits != 0) {
    return kInaddrNone;
  }
  return Ipv4Address::FromHostOrder(hostOrder | last);
}

Ipv4Address TextToIPv4(std::string_view text) {
  return ParseDottedIpv4(text).value_or(Ipv4Address());
}

std::string IPv4ToText(Ipv4Address address) {
  const std::uint32_t value = address.HostOrder();
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift != 24) {
      text += '.';
    }
    text += std::to_string((value >> shift) & 0xFFu);
  }
  return text;
}

}  // namespace netlaro::platform
