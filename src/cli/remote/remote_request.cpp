/*
 * Packs a command's arguments and optional input into a byte stream and reads it back. Each field
 * carries its length, so arguments and input may hold any bytes, and the reader knows a field's
 * size before making room for it. Encoder and reader must keep the same field order, as fields
 * have no names in the stream. The first problem ends the reading with an error text. A separate
 * helper takes the major number from a version text.
 */
#include "cli/remote/remote_request.h"

#include <charconv>

namespace netlaro::cli {
namespace {

constexpr std::string_view kMagic = "netlaro-remote-request/1";
// More arguments than any command line of ours could need.
constexpr std::size_t kArgumentLimit = 1000;

// The length counts bytes: "abc" is written as 3:abc and a line feed.
void PutField(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
  out += '\n';
}

// Reads one field; the error says which.
bool GetField(std::istream& in, std::size_t limit, std::string& field, std::string& error,
              std::string_view what) {
  std::size_t length = 0;
  int digits = 0;
  for (;;) {
    const int c = in.get();
    if (c == ':' && digits > 0) {
      break;
    }
    // The end of the stream also lands here, as its value lies below '0'. The cap of twelve digits
    // keeps the sum far from overflowing 64 bits.
    if (c < '0' || c > '9' || digits >= 12) {
      error = c == std::char_traits<char>::eof()
                  ? "the request ends before its " + std::string(what)
                  : "the length of its " + std::string(what) + " is not a number";
      return false;
    }
    length = length * 10 + static_cast<std::size_t>(c - '0');
    ++digits;
  }
  // Checked before the buffer is sized, so a huge claimed length reserves nothing.
  if (length > limit) {
    error = "its " + std::string(what) + " is longer than " + std::to_string(limit) + " bytes";
    return false;
  }
  field.assign(length, '\0');
  if (length > 0 && !in.read(field.data(), static_cast<std::streamsize>(length))) {
    error = "the request ends inside its " + std::string(what);
    return false;
  }
  // The line feed is not part of the field; finding it confirms that the length was right.
  if (in.get() != '\n') {
    error = "its " + std::string(what) + " does not end where its length says";
    return false;
  }
  return true;
}

std::optional<std::size_t> ParseCount(std::string_view text) {
  std::size_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits, so "12x" is refused rather than read as 12.
  if (status != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string EncodeRemoteRequest(const RemoteRequest& request) {
  std::string out;
  PutField(out, kMagic);
  PutField(out, request.version);
  PutField(out, request.answers ? "answers" : "no-answers");
  PutField(out, std::to_string(request.arguments.size()));
  for (const std::string& argument : request.arguments) {
    PutField(out, argument);
  }
  PutField(out, request.input ? "input" : "no-input");
  if (request.input) {
    PutField(out, *request.input);
  }
  return out;
}

RemoteRequestRead ReadRemoteRequest(std::istream& in, std::size_t fieldLimit) {
  RemoteRequestRead read;
  RemoteRequest request;
  std::string field;
  // Short fields first: a stray input is refused before anything large is read.
  if (!GetField(in, kMagic.size(), field, read.error, "header") || field != kMagic) {
    // An error from GetField is kept; it is empty when a field was read but holds something else.
    read.error = read.error.empty() ? "it does not start as a request of this program" : read.error;
    return read;
  }
  if (!GetField(in, 64, request.version, read.error, "version")) {
    return read;
  }
  if (!GetField(in, 16, field, read.error, "answers field")) {
    return read;
  }
  if (field != "answers" && field != "no-answers") {
    read.error = "its answers field is neither answers nor no-answers";
    return read;
  }
  request.answers = field == "answers";
  if (!GetField(in, 8, field, read.error, "argument count")) {
    return read;
  }
  const auto count = ParseCount(field);
  if (!count || *count > kArgumentLimit) {
    read.error = "its argument count is not a number up to " + std::to_string(kArgumentLimit);
    return read;
  }
  for (std::size_t i = 0; i < *count; ++i) {
    if (!GetField(in, fieldLimit, field, read.error, "argument " + std::to_string(i + 1))) {
      return read;
    }
    request.arguments.push_back(field);
  }
  if (!GetField(in, 16, field, read.error, "input field")) {
    return read;
  }
  if (field == "input") {
    if (!GetField(in, fieldLimit, field, read.error, "input")) {
      return read;
    }
    request.input = field;
  } else if (field != "no-input") {
    read.error = "its input field is neither input nor no-input";
    return read;
  }
  // Set only once every field has been accepted, so a failed read never hands out a half-filled
  // request.
  read.request = std::move(request);
  return read;
}

std::optional<int> MajorVersion(std::string_view versionText) {
  // Keeps what follows the last space, so "tool 2.5.1" is read as "2.5.1" and gives 2.
  if (const auto space = versionText.rfind(' '); space != std::string_view::npos) {
    versionText.remove_prefix(space + 1);
  }
  const auto dot = versionText.find('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  int major = 0;
  const auto [end, status] = std::from_chars(versionText.data(), versionText.data() + dot, major);
  // Everything before the dot must be a number: "2b.1" and ".5" both give none.
  if (status != std::errc() || end != versionText.data() + dot) {
    return std::nullopt;
  }
  return major;
}

}  // namespace netlaro::cli
