#pragma once
// A running second-family thread connected to a drive of the stand-in,
// with a reply sink as its default reply handler.
#include "comm/replysink.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendarofixture.h"

#include <memory>

namespace pendarotest {

constexpr int kWaitMs = 20000;

class ThreadTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        thread = std::make_unique<PendaroComThread>();
        thread->ExchangeDefaultReplyHandler(&sink);
    }
    void TearDown() override {
        if (thread) {
            thread->RequestStop();
            EXPECT_TRUE(thread->WaitUntilStopped(100, 100)) << "the thread did not stop";
            thread.reset();
        }
        StandInTest::TearDown();
    }
    // Starts the thread and connects it; the connect's result.
    int32_t StartAndConnect(const wxString& portText = "serial.drivesupport:COM3[1]") {
        const size_t from = sink.Count();
        EXPECT_TRUE(PostPendaroConnect(thread.get(), portText));
        if (thread->Start() != 0)
            return -1;
        const auto* reply = sink.WaitForType<PendaroConnectInfoWxEvent>(EVT_PENDARO_CONNECT_INFO, kWaitMs, from);
        EXPECT_NE(reply, nullptr) << "no connect reply";
        return reply ? reply->GetResult() : -1;
    }
    // Queues the read key and waits for its reply.
    const PendaroValueWxEvent* Read(uint32_t key) {
        const size_t from = sink.Count();
        EXPECT_TRUE(PostPendaroReadValues(thread.get(), {key}));
        const auto* reply = sink.WaitForType<PendaroValueWxEvent>(EVT_PENDARO_VALUE, kWaitMs, from);
        EXPECT_NE(reply, nullptr) << "no reply for " << std::hex << key;
        return reply;
    }
    template <typename T>
    const T* WaitFor(wxEventType type, size_t from) {
        const T* reply = sink.WaitForType<T>(type, kWaitMs, from);
        EXPECT_NE(reply, nullptr) << "no reply of the type";
        return reply;
    }
    static int32_t Word(const PendaroValueRecord& record, size_t word) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= uint32_t{record.data[word * 4 + i]} << (8 * i);
        return static_cast<int32_t>(value);
    }

    commtest::ReplySink sink;  // outlives the thread: declared before it
    commtest::ReplySink replies;
    std::unique_ptr<PendaroComThread> thread;
};

}  // namespace pendarotest
