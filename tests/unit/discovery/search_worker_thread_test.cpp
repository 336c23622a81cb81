#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "discovery/search_run.h"
#include "fakes/fake_address_table.h"
#include "fakes/fake_arp_table.h"
#include "fakes/fake_settings_file.h"
#include "fakes/fake_udp_socket.h"
#include "platform/ipv4_address.h"
#include "support/recording_sink.h"

namespace netlaro::discovery {
namespace {

// A front end whose calls arrive on the worker's thread.
class ThreadedHost final : public SearchHost {
 public:
  void RefreshDeviceList() override { Record("refresh"); }
  void DeviceTableCleared() override { Record("cleared"); }
  void SearchBegan() override { Record("began"); }
  void SearchEnded() override { Record("ended"); }

  std::vector<std::string> Events() {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  void Record(std::string event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }

  std::mutex mutex_;
  std::vector<std::string> events_;
};

// Runs the worker on a thread of its own and cancels it from this one, with
// the real clock; only the outcome is checked, never how long it took.
TEST(SearchWorkerThread, CancelFromAnotherThreadEndsTheRun) {
  netlaro::testing::FakeUdpSocketFactory sockets;
  netlaro::testing::FakeAddressTable addresses;
  addresses.rows =
      std::vector<platform::AddressRow>{{3, platform::Ipv4Address::FromOctets(10, 77, 0, 1), 0},
                                        {4, platform::Ipv4Address::FromOctets(10, 78, 0, 1), 0}};
  netlaro::testing::FakeArpTable arp;
  netlaro::testing::FakeSettingsFile settingsFile;
  netlaro::testing::FakeProgramFile program{"/opt/corvane/netlaro"};
  platform::SteadyClock clock;
  sockets.clock = &clock;
  netlaro::testing::RecordingSink diagnostics;
  SearchPlatform platform{sockets, addresses, arp, clock, diagnostics};
  SearchState state;
  ThreadedHost host;

  SearchSettings settings;
  ReadSearchSettings(settings, settingsFile, program);
  ASSERT_EQ(StartOutcome::Ready, StartSearch(state, settings, platform, host));
  // A run left alone sends this many requests on each link; a cancelled one stops
  // long before (one, unless this thread stalls for a whole search interval).
  const std::size_t requestsOfAWholeRun = static_cast<std::size_t>(state.settings.searchTimes) + 1;
  ASSERT_GE(requestsOfAWholeRun, 2u);
  std::thread worker([&] { SearchWorker(state, platform, host); });
  // No waiting for the worker's first cycle: a cancel from the moment the
  // search command returned must end the run.
  CancelSearch(state);
  worker.join();

  const std::vector<std::string> events = host.Events();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ("refresh", events[events.size() - 2]);
  EXPECT_EQ("ended", events.back());
  ASSERT_EQ(2u, sockets.logs.size());
  for (const auto& log : sockets.logs) {
    EXPECT_TRUE(log->closed);
    EXPECT_FALSE(log->sent.empty());
    EXPECT_LT(log->sent.size(), requestsOfAWholeRun) << "the run went on after Cancel";
  }
}

}  // namespace
}  // namespace netlaro::discovery
