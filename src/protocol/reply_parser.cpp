#include <string>

#include "protocol/reply_parser.h"

namespace netlaro::protocol {
namespace {

// Reads one reply with a single position; every read is checked against the end.
class ReplyReader {
 public:
  ReplyReader(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

  std::size_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= length_; }
  bool At(char c) const { return !AtEnd() && bytes_[position_] == static_cast<std::uint8_t>(c); }

  void SkipWhiteSpace() {
    while (!AtEnd()) {
      const std::uint8_t b = bytes_[position_];
      if (b != ' ' && b != '\t' && b != '\r' && b != '\n') {
        return;
      }
      ++position_;
    }
  }

  // The byte at the position must be `c`; then the position moves past it.
  bool Expect(char c) {
    if (!At(c)) {
      return false;
    }
    ++position_;
    return true;
  }

  // Every byte up to, not including, the next double quote or the end.
  std::string TextUpToQuote() {
    const std::size_t start = position_;
    while (!AtEnd() && bytes_[position_] != '"') {
      ++position_;
    }
    return std::string(reinterpret_cast<const char*>(bytes_ + start), position_ - start);
  }

  // One key and its value. The value is a quoted text, or "{" for an opening
  // brace, whose contents the caller reads on from.
  bool ReadField(std::string& key, std::string& value) {
    SkipWhiteSpace();
    if (!Expect('"')) {
      return false;
    }
    key = TextUpToQuote();
    if (!Expect('"')) {
      return false;
    }
    SkipWhiteSpace();
    if (!Expect(':')) {
      return false;
    }
    SkipWhiteSpace();
    if (Expect('"')) {
      value = TextUpToQuote();
      return Expect('"');
    }
    if (Expect('{')) {
      value.assign(1, '{');
      return true;
    }
    return false;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t length_;
  std::size_t position_ = 0;
};

bool Fail(DiagnosticSink& sink, std::string_view line) {
  sink.WriteLine(line);
  return false;
}

bool FailAt(DiagnosticSink& sink, std::string_view prefix, std::size_t position) {
  std::string line(prefix);
  line += std::to_string(position);
  line += ')';
  return Fail(sink, line);
}

bool ParseInto(ReplyReader& reader, DeviceReply& reply, DiagnosticSink& sink) {
  constexpr std::string_view kErrorAt = "Parse Error (at ";
  std::string key;
  std::string value;

  reader.SkipWhiteSpace();
  if (!reader.Expect('{')) {
    return FailAt(sink, kErrorAt, reader.Position());
  }

  if (!reader.ReadField(key, value)) {
    return FailAt(sink, kErrorAt, reader.Position());
  }
  if (key != "Function") {
    return Fail(sink, "Parse Error (Function)");
  }
  reply.function = value;

  reader.SkipWhiteSpace();
  if (!reader.Expect(',')) {
    return FailAt(sink, kErrorAt, reader.Position());
  }

  if (!reader.ReadField(key, value)) {
    return FailAt(sink, kErrorAt, reader.Position());
  }
  if (key != "Result") {
    return Fail(sink, "Parse Error (Result)");
  }
  reply.result = value;

  reader.SkipWhiteSpace();
  if (reader.Expect(',')) {
    if (!reader.ReadField(key, value)) {
      return FailAt(sink, kErrorAt, reader.Position());
    }
    // A quoted "{" is taken as if it opened the object; devices may rely on it.
    if (key != "Return" || value != "{") {
      return Fail(sink, "Parse Error (Return)");
    }
    // White space is deliberately not skipped before this test, so "{ }" fails
    // and a comma right before the closing brace is accepted.
    while (!reader.AtEnd() && !reader.At('}')) {
      reader.SkipWhiteSpace();
      if (!reader.ReadField(key, value)) {
        return FailAt(sink, kErrorAt, reader.Position());
      }
      reply.params.try_emplace(key, value);
      reader.SkipWhiteSpace();
      if (!reader.Expect(',')) {
        break;
      }
    }
    reader.SkipWhiteSpace();
    if (!reader.Expect('}')) {
      return FailAt(sink, kErrorAt, reader.Position());
    }
  }

  reader.SkipWhiteSpace();
  if (!reader.Expect('}')) {
    return FailAt(sink, kErrorAt, reader.Position());
  }
  reader.SkipWhiteSpace();
  if (!reader.AtEnd()) {
    return FailAt(sink, "Parse Warn (at ", reader.Position());
  }
  reply.valid = true;
  return true;
}

}  // namespace

bool ParseDeviceReply(const std::uint8_t* bytes, std::size_t length, DeviceReply& reply,
                      DiagnosticSink& sink) {
  reply = DeviceReply{};
  if (bytes == nullptr) {
    return false;
  }
  ReplyReader reader(bytes, length);
  return ParseInto(reader, reply, sink);
}

bool FunctionIs(const DeviceReply& reply, std::string_view text) {
  return reply.valid && reply.function == text;
}

bool ResultIs(const DeviceReply& reply, std::string_view text) {
  return reply.valid && reply.result == text;
}

bool HasParam(const DeviceReply& reply, std::string_view key) {
  return reply.valid && reply.params.find(key) != reply.params.end();
}

std::optional<std::string_view> ParamValue(const DeviceReply& reply, std::string_view key) {
  if (!reply.valid) {
    return std::nullopt;
  }
  const auto found = reply.params.find(key);
  if (found == reply.params.end()) {
    return std::nullopt;
  }
  return std::string_view(found->second);
}

}  // namespace netlaro::protocol
