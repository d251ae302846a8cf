/*
 * Splits a message character by character into lines and hands each one to a virtual hook, which
 * either fills a sizer or joins text. Wrap and DoOutputLine work together through a flag: putting
 * out a line raises it, and the next round of the loop reads and clears it to begin an empty line.
 * TextSizerWrapper needs its sizer made before the lines arrive.
 */
#include "gui/textwrapper.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace mvx {

void TextWrapper::Wrap(wxWindow* window, const wxString& text, int widthMax) {
    wxString line;
    int lastSpace = -1;  // in line
    size_t start = 0;    // where line begins in text
    size_t i = 0;
    for (;;) {
        if (IsStartOfNewLine()) {
            line.clear();
            lastSpace = -1;
            start = i;
        }
        if (i == text.length() || text[i] == L'\n') {
            DoOutputLine(line);
            if (i == text.length())
                return;
            ++i;
            continue;
        }
        line += text[i];
        if (text[i] == L' ')
            lastSpace = static_cast<int>(line.length()) - 1;
        if (widthMax >= 0 && lastSpace >= 0 && window && window->GetTextExtent(line).x > widthMax) {
            DoOutputLine(line.Left(static_cast<size_t>(lastSpace)));
            // Resumes right after the space, which is dropped, and reads the characters behind it
            // again. With "aaa bbb" too wide, start 0 and lastSpace 3, "aaa" goes out and i
            // becomes 4.
            i = start + static_cast<size_t>(lastSpace) + 1;
            continue;
        }
        ++i;
    }
}

void TextWrapper::DoOutputLine(const wxString& line) {
    OnOutputLine(line);
    m_endOfLine = true;
}

bool TextWrapper::IsStartOfNewLine() {
    const bool was = m_endOfLine;
    m_endOfLine = false;
    return was;
}

wxSizer* TextSizerWrapper::CreateSizer(const wxString& text, int widthMax) {
    m_sizer = new wxBoxSizer(wxVERTICAL);
    Wrap(m_window, text, widthMax);
    return m_sizer;
}

void TextSizerWrapper::OnOutputLine(const wxString& line) {
    // Wrap is public and may run before CreateSizer has made a sizer.
    if (!m_sizer)
        return;
    if (!line.empty()) {
        m_sizer->Add(new wxStaticText(m_window, wxID_ANY, line, wxDefaultPosition, wxDefaultSize, 0, "staticText"),
                     0, 0, 0);
        return;
    }
    if (m_emptyLineHeight == 0 && m_window)
        m_emptyLineHeight = m_window->GetCharHeight();
    m_sizer->Add(5, m_emptyLineHeight);
}

wxString WrapToText(wxWindow* window, const wxString& text, int widthMax) {
    struct Joiner : TextWrapper {
        wxString text;
        // A flag rather than a test for empty text, so that a message beginning with a line feed
        // keeps it.
        bool first = true;
        void OnOutputLine(const wxString& line) override {
            if (!first)
                text += L"\n";
            text += line;
            first = false;
        }
    } lines;
    lines.Wrap(window, text, widthMax);
    return lines.text;
}

wxSizer* CreateWrappedTextSizer(wxWindow* window, const wxString& text) {
    int widthMax = -1;
    if (wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA)
        widthMax = wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - 25;
    wxString escaped = text;
    // A static text takes a single & as a mnemonic mark and would not show it.
    escaped.Replace("&", "&&");
    TextSizerWrapper wrapper(window);
    return wrapper.CreateSizer(escaped, widthMax);
}

}  // namespace mvx
