#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace netlaro::devicelist {

// A refresh or a sort rewrites many cells, and every cell written reports a
// row change that fills the editor from that row. Nothing is painted while
// the window handles one message, so only the last fill can ever be seen:
// while a hold is in place the fills are kept back, and the last one asked
// for runs when the outermost hold ends. The editor ends as if each had run.
class EditorFillHold {
 public:
  // Whether the fill for `index` is kept back rather than run now.
  [[nodiscard]] bool Defer(int index) {
    if (depth_ == 0) {
      return false;
    }
    pending_ = index;
    return true;
  }

  class Scope {
   public:
    Scope(EditorFillHold& hold, std::function<void(int)> fill)
        : hold_(hold), fill_(std::move(fill)) {
      ++hold_.depth_;
    }
    ~Scope() {
      if (--hold_.depth_ > 0 || !hold_.pending_) {
        return;
      }
      const int index = *hold_.pending_;
      hold_.pending_.reset();
      fill_(index);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EditorFillHold& hold_;
    std::function<void(int)> fill_;
  };

 private:
  int depth_ = 0;
  std::optional<int> pending_;
};

}  // namespace netlaro::devicelist
