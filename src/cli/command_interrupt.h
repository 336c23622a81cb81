#pragma once

#include <atomic>

namespace netlaro::cli {

// Where a command stands, for what Ctrl+C does there.
enum class CommandPhase {
  Searching,  // the search ends early; set and apply then send nothing
  Asking,     // nothing sent and nothing pinned: the process may end at once
  Sending,    // a device may be taking settings: let its exchange finish
};

// What Ctrl+C should do, decided on the interrupt's thread.
enum class InterruptAction {
  CancelSearch,          // end the search early
  EndNothingSent,        // say that nothing was sent and end with 130
  FinishDeviceInFlight,  // note it; the command stops after the exchange under way
};

// Shared by the command and the interrupt's thread.
struct CommandInterrupt {
  std::atomic<CommandPhase> phase{CommandPhase::Searching};
  std::atomic<bool> stopRequested{false};

  // Notes the interrupt and answers what is to be done.
  InterruptAction Interrupt() {
    stopRequested.store(true);
    switch (phase.load()) {
      case CommandPhase::Asking:
        return InterruptAction::EndNothingSent;
      case CommandPhase::Sending:
        return InterruptAction::FinishDeviceInFlight;
      case CommandPhase::Searching:
        break;
    }
    return InterruptAction::CancelSearch;
  }
};

}  // namespace netlaro::cli
