#pragma once

// The base of every pane of the main window and of the main panel of every
// per-document frame: it knows the document it shows, can be asked for
// fresh values, and names the window its owner docks (itself or a scrolled
// container of its own).

#include <wx/panel.h>
#include <wx/weakref.h>

class InverterDocument;

// A bold title line named "staticText" on the panel, 1.2 times the panel's
// font, drawn without a background of its own.
wxWindow* MakePanelTitle(wxWindow* panel, const wxString& text);

class MainPanel : public wxPanel {
public:
    MainPanel() = default;
    MainPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~MainPanel() override;

    // Creates the hidden panel (its owner shows it) for the two-step
    // construction of the derived panels.
    bool Create(InverterDocument* document, wxWindow* parent, const wxString& name);

    virtual void RequestValues() = 0;
    // Drops the subscriptions of the panel in the old document; subscribes
    // to nothing itself.
    virtual void SetDocument(InverterDocument* document);
    virtual wxWindow* GetWindow() = 0;
    virtual bool HasValueItems() const { return false; }
    // The width a centre page needs to show its content whole, for which
    // the main window's side panes give way; 0 for a page that makes do
    // with the room it gets.
    virtual int GetContentWidth() const { return 0; }
    // The width of what the page shows first and must show whole, for
    // which the side bar gives down to its captions; 0 for a page whose
    // first column is measured from its windows.
    virtual int GetFirstColumnWidth() const { return 0; }
    // Whether the side bar gives more than its own content's width, and
    // scrolls, for that width: a page whose content is no use cut (a grid's
    // columns); a page that fits its texts to its room says no.
    virtual bool NeedsContentWidth() const { return true; }

    // Null once the document has gone.
    InverterDocument* GetDocument() const { return m_document.get(); }

protected:
    // Tells the main window, once the events at hand have run, that the
    // page's content width changed.
    void ContentWidthChanged();

private:
    wxWeakRef<InverterDocument> m_document;

    wxDECLARE_ABSTRACT_CLASS(MainPanel);
};
