#pragma once

// Before a document saves a file built from its two data sets, the list of
// the parameters whose value 1 and 2 differ, with Save (5100) and Cancel
// (5101): only Save lets the file be written.

#include "core/parameterobjectobserver.h"

#include <wx/dialog.h>

#include <cstdint>

class InverterDocument;
class ParameterGrid;

class DifferentParameterValuesDialog : public wxDialog {
public:
    DifferentParameterValuesDialog();
    // The window id, position, size and style arguments are taken for the
    // toolkit's convention and not used.
    DifferentParameterValuesDialog(InverterDocument* document, const mvx::IdList& ids, wxWindow* parent,
                                   const wxString& name, wxWindowID id = wxID_ANY,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = 0);
    // Keeps where the user left the window for the next time.
    ~DifferentParameterValuesDialog() override;

    ParameterGrid* GetGrid() const { return m_grid; }

    // What the documents run (documents/documentdialogs.h).
    static int32_t Run(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                       const wxString& windowName);

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 600;

private:
    InverterDocument* m_document = nullptr;
    ParameterGrid* m_grid = nullptr;
    mvx::IdList m_ids;
    bool m_firstIdle = true;
};
