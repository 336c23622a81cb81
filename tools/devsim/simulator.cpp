#include "simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "datagram_log.h"
#include "platform/ipv4_address.h"
#include "protocol/protocol_constants.h"

namespace netlaro::devsim {
namespace {

// The largest UDP payload: every datagram is read and logged whole.
constexpr std::size_t kLargestDatagram = 65536;
// Datagrams read from one socket, and replies sent, before poll() looks again,
// so that neither receiving nor sending starves the other.
constexpr int kReceivesPerTurn = 256;
constexpr int kSendsPerTurn = 1024;
// A full socket send buffer is tried again this much later.
constexpr std::int64_t kSendRetryMs = 1;

std::string AddressText(const sockaddr_in& address) {
  return platform::IPv4ToText(platform::Ipv4Address::FromNetworkOrder(address.sin_addr.s_addr)) +
         ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

// The lab, the signal watch and the log are held by reference and must outlive this object. The
// duration counts from here, not from the call to Run().
Simulator::Simulator(DeviceLab& lab, std::vector<UniqueFd> sockets, const SignalWatch& signals,
                     LogFile& log, ReplyTarget replyTo, DelayPicker delays,
                     std::optional<std::chrono::seconds> duration)
    : lab_(lab),
      sockets_(std::move(sockets)),
      signals_(signals),
      log_(log),
      replyTo_(replyTo),
      delays_(delays),
      start_(Clock::now()),
      buffer_(kLargestDatagram) {
  if (duration) {
    endMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count();
  }
}

std::int64_t Simulator::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

void Simulator::Run() {
  std::vector<pollfd> watched;
  // Slot 0 holds the signal descriptor, so link i is found at slot i + 1.
  watched.push_back({signals_.Fd(), POLLIN, 0});
  for (const UniqueFd& socket : sockets_) {
    watched.push_back({socket.Get(), POLLIN, 0});
  }
  for (;;) {
    const std::optional<std::int64_t> retryMs = SendDue();
    // Due replies get their turn before this check; those still queued at the end are not sent.
    if (endMs_ && ElapsedMs() >= *endMs_) {
      return;
    }
    const int ready =
        poll(watched.data(), static_cast<nfds_t>(watched.size()), PollTimeoutMs(retryMs));
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      Complain(std::string("poll: ") + std::strerror(errno), 1);
      return;
    }
    if ((watched[0].revents & POLLIN) != 0 && signals_.Take() != 0) {
      return;
    }
    for (std::size_t link = 0; link < sockets_.size(); ++link) {
      // A pending socket error counts too: recvfrom fetches and clears it, or poll() would return
      // at once again and again.
      if ((watched[link + 1].revents & (POLLIN | POLLERR)) != 0) {
        ReceiveFrom(link);
      }
    }
  }
}

void Simulator::ReceiveFrom(std::size_t link) {
  for (int turn = 0; turn < kReceivesPerTurn; ++turn) {
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t received =
        recvfrom(sockets_[link].Get(), buffer_.data(), buffer_.size(), MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (received < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Complain("receive on " + lab_.Links()[link].name + ": " + std::strerror(errno), 1);
      }
      return;
    }
    ++counts_.received;
    const std::string_view datagram(buffer_.data(),
                                    std::min(static_cast<std::size_t>(received), buffer_.size()));
    if (log_.Enabled() && !logBroken_ &&
        !log_.Write(
            ReceivedLine(ElapsedMs(), lab_.Links()[link].name, AddressText(sender), datagram))) {
      logBroken_ = true;
      Complain(std::string("writing the log failed: ") + std::strerror(errno), 1);
    }

    ReplyDestination destination{platform::Ipv4Address::FromNetworkOrder(sender.sin_addr.s_addr),
                                 ntohs(sender.sin_port)};
    if (replyTo_ == ReplyTarget::kGroup) {
      destination = {protocol::ControllerGroup, protocol::kDevicePort};
    }
    const std::int64_t now = ElapsedMs();
    for (std::string& answer : lab_.Answer(link, datagram)) {
      const std::int64_t due = now + delays_.NextMs();
      if (!queue_.Push({due, link, destination, std::move(answer)})) {
        ++counts_.dropped;
        Complain("reply queue full (" + std::to_string(kMostPendingReplies) +
                     " waiting); replies dropped: " + std::to_string(counts_.dropped),
                 counts_.dropped);
      }
    }
  }
}

std::optional<std::int64_t> Simulator::SendDue() {
  const std::int64_t now = ElapsedMs();
  for (int turn = 0; turn < kSendsPerTurn; ++turn) {
    const PendingReply* reply = queue_.Due(now);
    if (reply == nullptr) {
      return std::nullopt;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = reply->destination.address.NetworkOrder();
    to.sin_port = htons(reply->destination.port);
    const ssize_t sent =
        sendto(sockets_[reply->link].Get(), reply->bytes.data(), reply->bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) {
      return now + kSendRetryMs;  // the reply keeps its place
    }
    if (sent < 0) {
      ++counts_.sendFailures;
      Complain("send on " + lab_.Links()[reply->link].name + " to " + AddressText(to) + ": " +
                   std::strerror(errno),
               counts_.sendFailures);
    } else {
      ++counts_.sent;
    }
    queue_.PopFront();
  }
  return now;  // more may be due: look again without waiting
}

int Simulator::PollTimeoutMs(std::optional<std::int64_t> retryMs) const {
  std::optional<std::int64_t> wakeMs = queue_.NextDueMs();
  if (retryMs) {
    // After a full socket the waiting reply is already overdue and would make the wait 0. With a
    // reply due at 480 and a retry at 501, the later time wins, so poll() rests about 1 ms instead
    // of spinning.
    wakeMs = std::max(*retryMs, wakeMs.value_or(*retryMs));
  }
  if (endMs_) {
    wakeMs = std::min(*endMs_, wakeMs.value_or(*endMs_));
  }
  if (!wakeMs) {
    return -1;
  }
  // A negative timeout would make poll() wait without end, so a past time becomes 0. Waking early
  // at the 60-second cap does no harm, as the loop works out the wait anew.
  const std::int64_t wait = std::clamp<std::int64_t>(*wakeMs - ElapsedMs(), 0, 60'000);
  return static_cast<int>(wait);
}

void Simulator::Complain(const std::string& text, std::uint64_t occurrence) {
  // The first few of a kind, then at 10, 100, 1000, ..., so that a flood cannot
  // fill a disk; the line at the end gives the totals.
  std::uint64_t power = 10;
  // The second test stops before the multiplication overflows. Occurrence 100 ends at power 100
  // and is printed; 101 ends at 1000 and is not.
  while (power < occurrence && power <= UINT64_MAX / 10) {
    power *= 10;
  }
  if (occurrence <= 5 || occurrence == power) {
    std::fprintf(stderr, "netlaro-devsim: %s\n", text.c_str());
  }
}

}  // namespace netlaro::devsim
