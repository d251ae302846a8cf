#pragma once

// Turns a multi-line message into lines, optionally wrapped at spaces to a
// pixel width, and the lines into a vertical sizer of static texts (an
// empty line becomes a small spacer).

#include <wx/string.h>

class wxSizer;
class wxWindow;

namespace mvx {

class TextWrapper {
public:
    TextWrapper() = default;
    virtual ~TextWrapper() = default;

    // Every line feed ends a line. With widthMax >= 0 a line wider than
    // widthMax is cut at its last space; a word without a space before it
    // is never cut.
    void Wrap(wxWindow* window, const wxString& text, int widthMax);
    void DoOutputLine(const wxString& line);
    // Whether a line was just output; reading clears it.
    bool IsStartOfNewLine();

protected:
    virtual void OnOutputLine(const wxString& line) = 0;
    virtual void OnNewLine() {}

private:
    bool m_endOfLine = false;
};

class TextSizerWrapper : public TextWrapper {
public:
    explicit TextSizerWrapper(wxWindow* window) : m_window(window) {}

    // A vertical box sizer of the lines; the caller owns it.
    wxSizer* CreateSizer(const wxString& text, int widthMax);

protected:
    void OnOutputLine(const wxString& line) override;

private:
    wxWindow* m_window;
    wxSizer* m_sizer = nullptr;
    int m_emptyLineHeight = 0;
};

// The text with its lines wrapped at spaces to widthMax pixels (as
// TextWrapper::Wrap), joined by line feeds.
wxString WrapToText(wxWindow* window, const wxString& text, int widthMax);

// One static text per line of the message, its "&" shown as they are;
// lines are wrapped only on very small screens.
wxSizer* CreateWrappedTextSizer(wxWindow* window, const wxString& text);

}  // namespace mvx
