#pragma once

// The "Parameter" page of the main window: one filter group of the
// window's document, under a header with the group's picture and caption,
// in a grid of the ParValue layout. It follows the document's group list
// and captions and offers the parameter menu as its context menu.

#include "shell/mainpanelwithgradient.h"

#include <memory>

class ParameterGrid;
class ParameterMenu;
class wxBoxSizer;
class wxSizer;
class wxSizerItem;
class wxStaticText;

class ParameterMainPanel : public MainPanelWithGradient {
public:
    ParameterMainPanel(int32_t filterGroup, InverterDocument* document, wxWindow* parent,
                       const wxString& name = "panel");
    ~ParameterMainPanel() override;

    // The grid asks for its own values.
    void RequestValues() override {}
    void SetDocument(InverterDocument* document) override;

    int32_t GetFilterGroup() const { return m_filterGroup; }
    ParameterGrid* GetGrid() const { return m_grid; }
    wxString GetTitleText() const;
    // The two processor values of the commissioning group, shown for the
    // processor types that have them.
    bool HasProcessorBlock() const { return m_processorSizer != nullptr; }
    bool IsProcessorBlockShown() const;
    // The side margins give way while the grid lacks room for its columns.
    bool Layout() override;
    // The grid's columns with its box around them.
    int GetContentWidth() const override;
    // The grid's columns up to its first values: for them the side bar
    // gives way in a small window, the rest lies behind the grid's bar.
    int GetFirstColumnWidth() const override;

private:
    void BuildContent();
    void BuildProcessorBlock(wxSizer* main);
    wxString GroupCaption() const;
    void SetTitle(const wxString& caption);
    void WrapTitle(int border);
    void OnDocumentNotification(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommissioning(wxCommandEvent& event);

    std::unique_ptr<ParameterMenu> m_menu;
    int32_t m_filterGroup;
    ParameterGrid* m_grid = nullptr;
    wxWindow* m_title = nullptr;
    // The title's caption on one line; the title may show it broken.
    wxString m_titleText;
    wxBoxSizer* m_processorSizer = nullptr;
    wxSizerItem* m_headerItem = nullptr;
    wxSizerItem* m_framedItem = nullptr;
    wxSizerItem* m_gridItem = nullptr;
    wxSizerItem* m_processorItem = nullptr;
    // The content width the main window was last told of.
    int m_toldContentWidth = 0;
};
