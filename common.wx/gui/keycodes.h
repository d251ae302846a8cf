#pragma once

// Which key events count as typing: the controls open their popup on a
// typed character and hand it on as the start key.

#include <wx/event.h>

namespace mvx {

// A printable character: not a control code or Delete, and not a key
// without a character (cursor, function, modifier and special keys, which
// the toolkit reports with no Unicode character).
inline bool IsTypedCharacter(const wxKeyEvent& event) {
    const int c = static_cast<int>(event.GetUnicodeKey());
    return c != WXK_NONE && c >= WXK_SPACE && c != WXK_DELETE;
}

}  // namespace mvx
