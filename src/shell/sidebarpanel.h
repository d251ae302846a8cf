#pragma once

// The side bar pane of the main window ("My Controls"): the user's own set
// of parameter items for the frame's document, docked at the right. This is
// the pane's frame so far: it knows its document and its item-set name and
// offers the operations the main window calls; it holds no items yet.

#include "files/restext.h"

#include <wx/panel.h>
#include <wx/weakref.h>

class InverterDocument;

namespace shelltext {
extern mvx::ResText SideBarTitle;
}

class SideBarPanel : public wxPanel {
public:
    SideBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~SideBarPanel() override;

    // Names the item set the panel shows; each name keeps its own set.
    void SetName(const wxString& name) override;
    // Asks the document for fresh values of the items that show one.
    void RequestValues();
    // Drops the document's subscriptions; the panel shows nothing after.
    void DetachDocument();
    InverterDocument* GetDocument() const { return m_document.get(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    wxWeakRef<InverterDocument> m_document;
};
