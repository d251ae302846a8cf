/*
 * Puts oscilloscope requests on the communication thread's queue and carries them out when their
 * turn comes. The posting functions create a command for one mode, copy in the values that mode
 * needs and hand it to the thread; DoExecute then makes the matching thread call inside Perform.
 * The mode alone decides which of the stored values are used, so values must be set before the
 * command is queued. The PC-side recording answers with an event that holds a state and a result,
 * while the internal recording passes no event builder to Perform.
 */
#include "comm/oscilloscopecommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"

namespace {

constexpr uint32_t kQueueMs = 50;
constexpr int32_t kStateNeither = 0;
constexpr int32_t kStateStarted = 1;
constexpr int32_t kStateStopped = 2;

// Dereferences the thread unchecked, so each caller tests it for null first. The command is handed
// over as a raw pointer and is not touched again here.
bool Queue(KestroComThread* thread, KestroCommandProcessor* command) { return thread->AddCommand(command, kQueueMs); }

// Common path of setup, stop and status read: the settings are stored whatever the mode, and
// DoExecute decides whether they are used.
bool PostInternal(KestroComThread* thread, int32_t mode, uint32_t controlWord, uint32_t triggerSource,
                  double threshold, uint32_t prescaler) {
    // Tested before the allocation, so a refused request leaves no command behind.
    if (!thread)
        return false;
    auto* command = new KestroInternalScopeCommand(mode);
    command->SetSettings(controlWord, triggerSource, threshold, prescaler);
    return Queue(thread, command);
}

}  // namespace

int32_t KestroOscilloscopeCommand::DoExecute(KestroComThread* thread) {
    // Shared by both lambdas by reference: the first sets it, the second puts it into the event.
    // It names the action asked for and is set before the thread call, so success or failure has
    // to be read from the result beside it.
    int32_t state = kStateNeither;
    return Perform(
        thread, 0,
        [&](KestroComThread& t) {
            switch (m_mode) {
            case kStart:
                state = kStateStarted;
                return t.StartScope(m_durationMs, m_samplePeriodMs, m_rollMode, m_stopOnError, m_stopOnVirtualOutput);
            case kStop: state = kStateStopped; return t.StopScope();
            // An unknown mode asks nothing of the thread and gives 0, with the state left at
            // kStateNeither.
            default: return int32_t{0};
            }
        },
        [&](int32_t result) { return KestroOscilloscopeWxEvent(state, result); });
}

// The second processor keeps the internal recording; the observer hears of
// the outcome, so there is no reply event.
int32_t KestroInternalScopeCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 1, [this](KestroComThread& t) {
        switch (m_mode) {
        case kSetupStart: return t.SetupInternalScope(true, m_controlWord, m_triggerSource, m_threshold, m_prescaler);
        case kSetup:
        // Stopping is a setup with the start flag false, the same call as kSetup. That is why a
        // stop needs the full settings too.
        case kStop: return t.SetupInternalScope(false, m_controlWord, m_triggerSource, m_threshold, m_prescaler);
        case kReadStatus: return t.ReadInternalScopeStatus();
        case kReadBlock: return t.ReadInternalScopePage(m_pageOffset, m_block, m_page);
        default: return int32_t{0};
        }
    });
}

bool PostKestroStartScope(KestroComThread* thread, uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode,
                          bool stopOnError, bool stopOnVirtualOutput) {
    if (!thread)
        return false;
    auto* command = new KestroOscilloscopeCommand(KestroOscilloscopeCommand::kStart);
    command->SetTiming(durationMs, samplePeriodMs);
    command->SetOptions(rollMode, stopOnError, stopOnVirtualOutput);
    return Queue(thread, command);
}

bool PostKestroStopScope(KestroComThread* thread) {
    if (!thread)
        return false;
    return Queue(thread, new KestroOscilloscopeCommand(KestroOscilloscopeCommand::kStop));
}

bool PostKestroInternalScopeSetup(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                  double threshold, uint32_t prescaler, int32_t start) {
    // Exactly 1 starts the recording; 2 or -1, for example, falls to the plain setup.
    int32_t mode = start == 1 ? KestroInternalScopeCommand::kSetupStart : KestroInternalScopeCommand::kSetup;
    return PostInternal(thread, mode, controlWord, triggerSource, threshold, prescaler);
}

bool PostKestroInternalScopeStop(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                 double threshold, uint32_t prescaler) {
    return PostInternal(thread, KestroInternalScopeCommand::kStop, controlWord, triggerSource, threshold, prescaler);
}

bool PostKestroInternalScopeReadStatus(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                       double threshold, uint32_t prescaler) {
    return PostInternal(thread, KestroInternalScopeCommand::kReadStatus, controlWord, triggerSource, threshold,
                        prescaler);
}

bool PostKestroInternalScopeReadBlock(KestroComThread* thread, uint32_t pageOffset, uint8_t block, uint8_t page) {
    if (!thread)
        return false;
    // Skips PostInternal because a block read uses the page values alone; the settings keep their
    // zeros.
    auto* command = new KestroInternalScopeCommand(KestroInternalScopeCommand::kReadBlock);
    command->SetPage(pageOffset, block, page);
    return Queue(thread, command);
}
