/*
 * Turns the comma-separated version fields set at build time into the texts shown to the user.
 * GetFileVersionText and GetBuildNumberText fetch the raw string and hand it to the two
 * conversions, which start from a fallback message and replace it only once their fields parse as
 * numbers. A build without a version string therefore shows the fallback messages.
 */
#include "gui/versioninfo.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#ifndef KESTRO_FILE_VERSION
#define KESTRO_FILE_VERSION ""
#endif

namespace mvx {
namespace {

const wchar_t* const kNoVersion = L"Version nicht verf\u00fcgbar!";
const wchar_t* const kNoBuild = L"Buildnummer nicht verf\u00fcgbar!";

// The whole field must be a base-10 number; leading blanks are allowed,
// nothing may follow the digits.
bool ToLong(const wxString& field, long* out) {
    std::wstring text = field.ToStdWstring();
    if (text.empty())
        return false;
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long v = std::wcstol(begin, &end, 10);
    if (end == begin || *end != L'\0' || errno == ERANGE)
        return false;
    // Our long is the 32 bits the version fields were written with.
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = v;
    return true;
}

}  // namespace

wxString GetVersionInfoString(const wxString& name) {
    const wxString version = wxString::FromUTF8(KESTRO_FILE_VERSION);
    if (name == "FileVersion" || name == "ProductVersion")
        return version.empty() ? wxString(kNoVersion) : version;
    if (name == "ProductName" || name == "InternalName")
        return "kestro";
    if (name == "OriginalFilename")
        return "kestro";
    return kNoVersion;
}

wxString FileVersionTextFrom(const wxString& s) {
    wxString result = kNoVersion;
    if (s.empty())
        return result;
    // The null escape character switches escaping off, so a backslash is ordinary text.
    wxArrayString fields = wxSplit(s, ',', '\0');
    long f[3];
    for (int i = 0; i < 3; ++i)
        if (static_cast<size_t>(i) >= fields.size() || !ToLong(fields[i], &f[i]))
            return result;
    result = wxString::Format("%d.%02d", int(f[0]), int(f[1]));
    // For "3, 40, 301, 7" the remainder is 1 and the result "3.40a"; a third field of 105 gives
    // alpha 5, 203 gives beta 3, and 0 or 50 gives no suffix.
    long t = f[2];
    long r = t % 300;
    // A negative release number gets no letter: its remainder would name a
    // character below 'a'.
    if (r > 0 && r <= 26)
        result << wxUniChar(static_cast<unsigned>(r + 96));
    else if (t >= 100 && t <= 199)
        result << wxString::Format(L"\u03b1%d", int(t - 100));
    else if (t >= 200 && t <= 299)
        result << wxString::Format(L"\u03b2%d", int(t - 200));
    return result;
}

wxString BuildNumberTextFrom(const wxString& s) {
    wxString result = kNoBuild;
    if (s.empty())
        return result;
    // Without a comma AfterLast returns the whole text, so a lone number counts as the build.
    wxString last = s.AfterLast(',');
    long n;
    if (ToLong(last, &n))
        result = wxString::Format("%d", int(n));
    return result;
}

wxString GetFileVersionText() {
    wxString s = GetVersionInfoString("FileVersion");
    return s == kNoVersion ? s : FileVersionTextFrom(s);
}

wxString GetBuildNumberText() {
    wxString s = GetVersionInfoString("FileVersion");
    return s == kNoVersion ? wxString(kNoBuild) : BuildNumberTextFrom(s);
}

}  // namespace mvx
