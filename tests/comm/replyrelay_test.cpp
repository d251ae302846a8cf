// The relay between a window and its commands: replies reach the owner
// while it lives, and the relay stays until the last command made with it
// is gone, however many replies that command posts after the owner left.

#include "comm/commandprocessor.h"
#include "comm/replyrelay.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

wxDEFINE_EVENT(TestReplyWxEventType, wxCommandEvent);

// A command that posts `count` replies numbered from 1, as a command of
// several replies (its own and the values written) does.
class SeveralReplies : public InverterCommandProcessor {
public:
    SeveralReplies(wxEvtHandler* handler, int count) : InverterCommandProcessor(handler), m_count(count) {}
    int32_t Execute(mvx::DeviceComThread*) override {
        for (int i = 1; i <= m_count; ++i) {
            wxCommandEvent reply(TestReplyWxEventType);
            reply.SetInt(i);
            PostReply(nullptr, reply);
        }
        return 0;
    }

private:
    int m_count;
};

// Runs and deletes the command on a thread of its own, as the
// communication thread does.
void RunElsewhere(std::unique_ptr<SeveralReplies> command) {
    std::thread([c = std::move(command)]() mutable {
        c->Execute(nullptr);
        c.reset();
    }).join();
}

void ProcessEverything() {
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_TRUE(app);
    app->ProcessPendingEvents();
    app->ProcessIdle();
}

struct Owner : wxEvtHandler {
    Owner() {
        Bind(TestReplyWxEventType, [this](wxCommandEvent& e) { got.push_back(e.GetInt()); });
    }
    std::vector<int> got;
};

TEST(ReplyRelay, RepliesReachTheLivingOwnerInTheirOrder) {
    const size_t before = ReplyRelay::LiveCount();
    Owner owner;
    auto* relay = ReplyRelay::Create(&owner);
    RunElsewhere(std::make_unique<SeveralReplies>(relay, 3));
    RunElsewhere(std::make_unique<SeveralReplies>(relay, 1));
    ProcessEverything();
    EXPECT_EQ(owner.got, (std::vector<int>{1, 2, 3, 1}));
    // The owner may make more commands: the relay waits for it.
    EXPECT_EQ(ReplyRelay::LiveCount(), before + 1);
    relay->Detach();
    ProcessEverything();
    EXPECT_EQ(ReplyRelay::LiveCount(), before);
}

TEST(ReplyRelay, StaysUntilTheLastCommandIsGoneAfterTheOwnerLeft) {
    const size_t before = ReplyRelay::LiveCount();
    auto owner = std::make_unique<Owner>();
    auto* relay = ReplyRelay::Create(owner.get());
    auto first = std::make_unique<SeveralReplies>(relay, 3);
    auto second = std::make_unique<SeveralReplies>(relay, 2);
    relay->Detach();
    owner.reset();
    RunElsewhere(std::move(first));
    ProcessEverything();
    EXPECT_EQ(ReplyRelay::LiveCount(), before + 1) << "freed while a command could still answer";
    RunElsewhere(std::move(second));
    ProcessEverything();
    EXPECT_EQ(ReplyRelay::LiveCount(), before);
}

}  // namespace
