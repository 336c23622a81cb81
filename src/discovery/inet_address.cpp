#include "discovery/inet_address.h"

#include <array>
#include <cstddef>
#include <optional>

#include "protocol/byte_order.h"
#include "text/c_text_characters.h"

namespace netlaro::discovery {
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

// One part: decimal, octal after a leading 0, hexadecimal after 0x. Fails on
// a part that does not start with a digit, an 8 or 9 in an octal part, a 0x
// without digits, or a value beyond 32 bits.
std::optional<std::uint32_t> ReadPart(TextCursor& cursor) {
  if (!text::IsDecimalDigit(cursor.Peek())) {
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
    const std::optional<std::uint32_t> digit = text::HexDigitValue(cursor.Peek());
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

std::uint32_t InetAddr(std::string_view text) {
  TextCursor cursor(text);
  std::array<std::uint32_t, 4> parts{};
  std::size_t partCount = 0;
  for (;;) {
    const std::optional<std::uint32_t> part = ReadPart(cursor);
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
  if (next != '\0' && !text::IsCWhiteSpace(next)) {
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
  hostOrder |= last;
  return protocol::HostToNetwork32(hostOrder);
}

}  // namespace netlaro::discovery
