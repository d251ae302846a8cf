#pragma once

// The "&Manuals" submenu that the frames of a document offer in their Help
// menu: one entry per PDF file of the program's manuals folder, labelled
// with the file's name, which opens the file with the system's default
// application. Each frame numbers the entries from an id of its own and
// stops short of its next fixed id, so that a full folder never lends an
// entry another command's id.

#include <wx/arrstr.h>
#include <wx/event.h>

#include <cstddef>

class wxMenu;

class ManualsMenu {
public:
    ManualsMenu(int firstId, size_t most) : m_firstId(firstId), m_most(most) {}

    // Lists the folder anew; when it holds a manual, appends the submenu to
    // `help` as entry `submenuId` and binds its entries to the frame's
    // handler. False, and nothing appended, without manuals.
    template <class Frame>
    bool AppendTo(wxMenu* help, int submenuId, Frame* frame, void (Frame::*handler)(wxCommandEvent&)) {
        wxMenu* manuals = Build();
        if (!manuals)
            return false;
        frame->Bind(wxEVT_MENU, handler, frame, m_firstId, m_firstId + static_cast<int>(m_files.size()) - 1);
        Append(help, submenuId, manuals);
        return true;
    }

    // The manual files, full paths, in menu order.
    const wxArrayString& GetFiles() const { return m_files; }
    // Opens the manual of that entry id; other ids do nothing.
    void Open(int entryId) const;

private:
    wxMenu* Build();
    static void Append(wxMenu* help, int submenuId, wxMenu* manuals);

    int m_firstId;
    size_t m_most;
    wxArrayString m_files;
};
