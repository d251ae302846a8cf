#pragma once

#include <string>

namespace testenv {

// A German locale with "," as decimal point, or null where none can be
// had. Build machines often have only "C", so one is compiled once into
// the build tree when the locale sources are there, and found through
// LOCPATH, which this sets while the built one is in use.
const char* CommaLocale();

// Numbers as a German desktop writes them: the process's LC_NUMERIC is the
// comma locale while this lives (where there is one), LOCPATH and the
// locale as they were afterwards.
class CommaNumbers {
public:
    CommaNumbers();
    ~CommaNumbers();
    CommaNumbers(const CommaNumbers&) = delete;
    CommaNumbers& operator=(const CommaNumbers&) = delete;

    bool IsActive() const { return m_active; }

private:
    std::string m_oldLocale;
    std::string m_oldPath;
    bool m_hadPath = false;
    bool m_active = false;
};

}  // namespace testenv
