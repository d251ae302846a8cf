#pragma once

// What the main family's document kinds share around their files: the
// one-shot processor that a caller hands to the simulator document it is
// about to open, and the test that a device parameter file starts the
// simulator. The kinds' open, save and close steps themselves are
// operations of InverterDocument (documentkinds.cpp), so that every kind
// runs the same code.

#include <wx/string.h>

class InverterDocument;

// Prepares a document once, right after it opened (a customer extension's
// initialiser, for instance).
class KestroDocumentProcessor {
public:
    virtual ~KestroDocumentProcessor() = default;
    virtual void Process(InverterDocument& document) = 0;
};

// Registers the processor for the next simulator document that opens; it
// stays owned by the caller. Null empties the slot.
void SetNextDocumentProcessor(KestroDocumentProcessor* processor);
// The registered processor, taking it out of the slot; null when none.
KestroDocumentProcessor* TakeNextDocumentProcessor();

// Registers a processor for the one open request that follows and drops
// the registration again when that request did not use it, so that a later
// simulator document never runs a processor that is gone.
class ScopedDocumentProcessor {
public:
    explicit ScopedDocumentProcessor(KestroDocumentProcessor& processor);
    ~ScopedDocumentProcessor();
    ScopedDocumentProcessor(const ScopedDocumentProcessor&) = delete;
    ScopedDocumentProcessor& operator=(const ScopedDocumentProcessor&) = delete;

private:
    KestroDocumentProcessor& m_processor;
};

// The file's name (no folder, no extension) begins with "@SIMULATOR@" in
// any letter case.
bool IsSimulatorFileName(const wxString& path);
