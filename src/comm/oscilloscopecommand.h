#pragma once
// The oscilloscope commands: the PC-side recording, which the thread polls
// itself, and the drive's internal recording on the second processor, whose
// results go to the scope observer instead of a reply event.
#include "comm/commandprocessor.h"

#include <cstdint>

class KestroOscilloscopeCommand : public KestroCommandProcessor {
public:
    enum Mode : int32_t { kStart = 0, kStop = 1 };

    explicit KestroOscilloscopeCommand(int32_t mode) : m_mode(mode) {}
    int32_t DoExecute(KestroComThread* thread) override;

    void SetTiming(uint32_t durationMs, uint32_t samplePeriodMs) {
        m_durationMs = durationMs;
        m_samplePeriodMs = samplePeriodMs;
    }
    void SetOptions(bool rollMode, bool stopOnError, bool stopOnVirtualOutput) {
        m_rollMode = rollMode;
        m_stopOnError = stopOnError;
        m_stopOnVirtualOutput = stopOnVirtualOutput;
    }

    int32_t GetMode() const { return m_mode; }
    uint32_t GetDurationMs() const { return m_durationMs; }
    uint32_t GetSamplePeriodMs() const { return m_samplePeriodMs; }
    bool IsRollMode() const { return m_rollMode; }
    bool IsStopOnError() const { return m_stopOnError; }
    bool IsStopOnVirtualOutput() const { return m_stopOnVirtualOutput; }

private:
    int32_t m_mode;
    uint32_t m_durationMs = 0;
    uint32_t m_samplePeriodMs = 0;
    bool m_rollMode = false;
    bool m_stopOnError = false;
    bool m_stopOnVirtualOutput = false;
};

class KestroInternalScopeCommand : public KestroCommandProcessor {
public:
    enum Mode : int32_t { kSetupStart = 0, kSetup = 1, kStop = 2, kReadStatus = 3, kReadBlock = 4 };

    explicit KestroInternalScopeCommand(int32_t mode) : m_mode(mode) {}
    int32_t DoExecute(KestroComThread* thread) override;

    void SetSettings(uint32_t controlWord, uint32_t triggerSource, double threshold, uint32_t prescaler) {
        m_controlWord = controlWord;
        m_triggerSource = triggerSource;
        m_threshold = threshold;
        m_prescaler = prescaler;
    }
    void SetPage(uint32_t pageOffset, uint8_t block, uint8_t page) {
        m_pageOffset = pageOffset;
        m_block = block;
        m_page = page;
    }

    int32_t GetMode() const { return m_mode; }
    uint32_t GetControlWord() const { return m_controlWord; }
    uint32_t GetTriggerSource() const { return m_triggerSource; }
    double GetThreshold() const { return m_threshold; }
    uint32_t GetPrescaler() const { return m_prescaler; }
    uint32_t GetPageOffset() const { return m_pageOffset; }
    uint8_t GetBlock() const { return m_block; }
    uint8_t GetPage() const { return m_page; }

private:
    int32_t m_mode;
    uint32_t m_controlWord = 0;
    uint32_t m_triggerSource = 0;
    double m_threshold = 0.0;
    uint32_t m_prescaler = 0;
    uint32_t m_pageOffset = 0;
    uint8_t m_block = 0;
    uint8_t m_page = 0;
};

// Posting functions: false for a null thread, else queued with 50 ms.
bool PostKestroStartScope(KestroComThread* thread, uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode,
                          bool stopOnError, bool stopOnVirtualOutput);
bool PostKestroStopScope(KestroComThread* thread);
// start 1 sets the internal recording up and starts it; anything else only
// sets it up.
bool PostKestroInternalScopeSetup(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                  double threshold, uint32_t prescaler, int32_t start);
bool PostKestroInternalScopeStop(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                 double threshold, uint32_t prescaler);
// The settings travel with the command but the status read does not use them.
bool PostKestroInternalScopeReadStatus(KestroComThread* thread, uint32_t controlWord, uint32_t triggerSource,
                                       double threshold, uint32_t prescaler);
bool PostKestroInternalScopeReadBlock(KestroComThread* thread, uint32_t pageOffset, uint8_t block, uint8_t page);
