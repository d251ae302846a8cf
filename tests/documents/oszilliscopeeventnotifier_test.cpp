// The scope notifier called from another thread: each report becomes one
// queued event of its own type, with the report's id and, for the start,
// stop and error reports, its integer.

#include "documents/oszilliscopeeventnotifier.h"

#include "support/guitest.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

struct Seen {
    int id;
    int integer;
};

TEST(ScopeNotifier, EachReportIsOneQueuedEventWithItsIdAndInteger) {
    wxEvtHandler target;
    std::vector<Seen> seen;
    target.Bind(EVT_SCOPE_NOTIFICATION, [&](wxCommandEvent& e) { seen.push_back({e.GetId(), e.GetInt()}); });
    OszilliscopeEventNotifier notifier(&target);
    struct Case {
        std::function<void()> report;
        Seen expected;
    };
    const std::vector<Case> cases = {
        {[&] { notifier.OnScopeStarted(4203); }, {6049, 4203}},
        {[&] { notifier.OnScopeStopped(0); }, {6050, 0}},
        {[&] { notifier.OnScopeError(4207); }, {6051, 4207}},
        {[&] { notifier.OnConnectionStateChanged(1); }, {6052, 0}},
        {[&] { notifier.OnConnectionStateChanged(0); }, {6052, 0}},
        {[&] { notifier.OnScopeSettingsRead(); }, {6054, 0}},
        {[&] { notifier.OnScopeInfoRead(); }, {6055, 0}},
    };
    // From a thread of its own, as the communication thread calls it;
    // nothing is handled before the GUI thread runs its queue.
    std::thread caller([&] {
        for (const Case& c : cases)
            c.report();
    });
    caller.join();
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(guitest::WaitFor([&] { return seen.size() >= cases.size(); }, 5000))
        << seen.size() << " of " << cases.size() << " events arrived";
    ASSERT_EQ(seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i].id, cases[i].expected.id) << i;
        EXPECT_EQ(seen[i].integer, cases[i].expected.integer) << i;
    }
}

}  // namespace
