/*
 * Copies a program file's version resource into one buffer, takes the language and code page from
 * the first entry of its translation table, and looks up both texts under that pair. The pointers
 * VerQueryValueA gives lead into that buffer, so each text is copied into a string before the
 * buffer goes. A failure before the pair is known ends the read; a missing text only leaves its
 * own field empty.
 */
#include "shell/win32/version_resource.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shell/version_text.h"

namespace netlaro::shell::windows {
namespace {

// Mirrors one table entry byte for byte, language word first, because memcpy fills it.
struct TranslationPair {
  std::uint16_t language;
  std::uint16_t codePage;
};

std::optional<std::string> StringValue(std::vector<char>& info, const TranslationPair& pair,
                                       const char* name) {
  const std::string path = StringValuePath(pair.language, pair.codePage, name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || value == nullptr) {
    return std::nullopt;
  }
  // The length counts characters with the terminator, when there is one.
  return std::string(static_cast<const char*>(value),
                     strnlen(static_cast<const char*>(value), length));
}

}  // namespace

std::optional<ProductVersionValues> ReadProductVersionValues(const std::string& programPath) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(programPath.c_str(), &ignored);
  if (size == 0) {
    return std::nullopt;
  }
  // One byte more than asked, zeroed, so that a text at the very end is terminated.
  std::vector<char> info(static_cast<std::size_t>(size) + 1, '\0');
  if (!GetFileVersionInfoA(programPath.c_str(), 0, size, info.data())) {
    return std::nullopt;
  }
  void* table = nullptr;
  UINT tableLength = 0;
  if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &table, &tableLength) ||
      table == nullptr || tableLength < sizeof(TranslationPair)) {
    return std::nullopt;
  }
  TranslationPair first{};
  // Copied rather than cast, so the table's alignment does not matter.
  std::memcpy(&first, table, sizeof first);
  return ProductVersionValues{StringValue(info, first, "ProductVersion"),
                              StringValue(info, first, "LegalCopyright")};
}

}  // namespace netlaro::shell::windows
