/*
 * Reads a reply text strictly from left to right and gives back its parts, or nullopt at the first
 * departure from the expected form. A Reader holds the unread rest, which shrinks with each step
 * that succeeds, and ReadNarrowReply chains those steps in the order of the grammar.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netlaro::devsim {

// A reply read by the narrowest form the program accepts, with no white space
// at all: {"Function":"..","Result":".."} optionally followed by
// ,"Return":{"k":"v",...} before the closing brace. Keys and values are plain:
// no double quote, no backslash, no control byte. Nothing may follow.
struct NarrowReply {
  std::string function;
  std::string result;
  bool hasReturn = false;
  std::vector<std::pair<std::string, std::string>> members;  // in order, repeats kept

  // With a repeated key the first value wins. An absent key gives nullopt, which differs from a
  // key whose value is empty.
  [[nodiscard]] std::optional<std::string> Member(std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) {
        return value;
      }
    }
    return std::nullopt;
  }
};

namespace narrow_reply_detail {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Consumes the literal only on a match, so the caller can try another one at the same place.
  // When the rest is shorter than the literal, substr returns what there is and the comparison
  // fails.
  bool Literal(std::string_view literal) {
    if (text_.substr(0, literal.size()) != literal) {
      return false;
    }
    text_.remove_prefix(literal.size());
    return true;
  }

  // On failure part of the text may already be consumed, so the caller has to give up and not try
  // something else.
  std::optional<std::string> Plain() {
    if (!Literal("\"")) {
      return std::nullopt;
    }
    std::string value;
    for (;;) {
      if (text_.empty()) {
        return std::nullopt;
      }
      const char c = text_.front();
      text_.remove_prefix(1);
      if (c == '"') {
        return value;
      }
      // Where char is signed, a byte such as 0xFF would be negative and fall below 0x20; as
      // unsigned it passes, so bytes from 0x80 up are accepted.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\\' || byte < 0x20 || byte == 0x7F) {
        return std::nullopt;
      }
      value.push_back(c);
    }
  }

  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

}  // namespace narrow_reply_detail

inline std::optional<NarrowReply> ReadNarrowReply(std::string_view text) {
  narrow_reply_detail::Reader reader(text);
  NarrowReply reply;
  if (!reader.Literal("{\"Function\":")) {
    return std::nullopt;
  }
  auto function = reader.Plain();
  if (!function || !reader.Literal(",\"Result\":")) {
    return std::nullopt;
  }
  auto result = reader.Plain();
  if (!result) {
    return std::nullopt;
  }
  reply.function = *function;
  reply.result = *result;
  if (reader.Literal(",\"Return\":{")) {
    reply.hasReturn = true;
    // An empty Return object is accepted and leaves members empty, with hasReturn telling it from
    // no Return at all.
    if (!reader.Literal("}")) {
      for (;;) {
        auto key = reader.Plain();
        if (!key || !reader.Literal(":")) {
          return std::nullopt;
        }
        auto value = reader.Plain();
        if (!value) {
          return std::nullopt;
        }
        reply.members.emplace_back(*key, *value);
        if (reader.Literal("}")) {
          break;
        }
        // After a comma the loop demands another key, so a trailing comma is refused.
        if (!reader.Literal(",")) {
          return std::nullopt;
        }
      }
    }
  }
  if (!reader.Literal("}") || !reader.AtEnd()) {
    return std::nullopt;
  }
  return reply;
}

}  // namespace netlaro::devsim
