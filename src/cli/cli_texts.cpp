/*
 * Looks an English text up in a small fixed table and gives its Japanese form, or the English
 * itself when the language is another one or the table lacks the text.
 */
#include "cli/cli_texts.h"

#include <array>
#include <utility>

namespace netlaro::cli {
namespace {

// The keys must match the callers' English exactly; a reworded text silently stays English.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kJapanese = {{
    {"appeared", "検出"},
    {"changed", "変更"},
    {"gone", "消失"},
    {"round", "ラウンド"},
    {"no round could search", "どのラウンドも検索できませんでした"},
    {"interrupted; no plan was written", "中断しました。計画は書き出していません"},
    {"no plan was written", "計画は書き出していません"},
    {"no device found matches", "条件に合う機器が見つかりません"},
}};

}  // namespace

std::string Localized(std::string_view english, shell::UiLanguage language) {
  if (language == shell::kJapanese) {
    for (const auto& [key, japanese] : kJapanese) {
      if (key == english) {
        return std::string(japanese);
      }
    }
  }
  return std::string(english);
}

}  // namespace netlaro::cli
