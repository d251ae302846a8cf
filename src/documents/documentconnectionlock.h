#pragma once

// A service dialog that talks to a drive takes the link away from the
// open document of that drive for its duration, because only one
// connection may use a port at a time: either the document closes its
// communication and the dialog opens its own connection to the port
// (Attach), or the document hands over its thread with the connection
// still open (AttachWithThread). The lock lives on the stack of the
// function that runs the dialog and gives the link back when it goes,
// whatever the dialog did. GUI thread only.

#include "documents/inverterdocument.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <cstdint>

class InverterComThread;
class wxWindow;

class DocumentConnectionLock {
public:
    explicit DocumentConnectionLock(InverterDocument* document = nullptr);
    // Gives the link back; a thread it still holds is stopped.
    ~DocumentConnectionLock();
    DocumentConnectionLock(const DocumentConnectionLock&) = delete;
    DocumentConnectionLock& operator=(const DocumentConnectionLock&) = delete;

    // A document without a device port (a file) or without communication
    // is left alone, and nothing is given back later.
    void Attach(InverterDocument* document);
    void AttachWithThread(InverterDocument* document);

    // The borrowed thread, or null.
    InverterComThread* GetThread() const { return m_thread; }
    InverterDocument* GetDocument() const { return m_document.get(); }
    // The document's communication was taken away and is still out.
    bool IsReleased() const { return m_released; }

    // The port the dialog is to use: the document's, or the one the user
    // chooses in the port selection dialog, preset from and saved to the
    // window's setting "FilterSelect". Empty when the user cancelled.
    wxString GetPortTextOrSelect(wxWindow* window, const wxString& title, const wxString& prompt,
                                 int32_t fixedType, bool noTcp);

    // Gives the thread back or lets the document connect again; false
    // when there was nothing to give back or reconnecting failed.
    bool Restore();
    // Ends a borrowed thread that is still held, waiting up to 5 s.
    void StopThread();

private:
    void Take(InverterDocument* document, bool withThread);

    bool m_released = false;
    // Weak: the document may be closed while its dialog runs.
    wxWeakRef<InverterDocument> m_document;
    InverterComThread* m_thread = nullptr;
};
