#pragma once

#include <cstdint>

namespace netlaro::platform::windows {

// The process's use of Windows Sockets, from a start-up to its cleanup.
// Sockets can be created only while a session is alive.
class WinsockSession {
 public:
  struct Version {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    friend bool operator==(const Version&, const Version&) = default;
  };

  // Starts Windows Sockets asking for the given version (2.0 by default).
  explicit WinsockSession(Version requested = Version{2, 0});
  // Undoes the start-up, if it succeeded.
  ~WinsockSession();
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

  // True when the start-up succeeded.
  [[nodiscard]] bool Started() const { return started_; }
  // The version the system granted; meaningful only when Started().
  [[nodiscard]] Version Granted() const { return granted_; }
  // True when the start-up succeeded and granted exactly the version asked for.
  [[nodiscard]] bool GrantedRequestedVersion() const { return started_ && granted_ == requested_; }

 private:
  Version requested_;
  Version granted_;
  bool started_ = false;
};

}  // namespace netlaro::platform::windows
