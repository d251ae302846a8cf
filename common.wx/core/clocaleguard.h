#pragma once
// Pins a C library locale category to "C" ("." as the decimal point) for
// the guard's lifetime, for the calling thread only: the communication
// thread converts numbers while the GUI thread does, so the process-wide
// locale must not flip under the other thread. Pass LC_ALL or LC_NUMERIC
// (the values are this C library's, not 0 for "all").

#include <clocale>
#include <locale.h>

namespace mv {

class CLocaleGuard {
public:
    explicit CLocaleGuard(int category = LC_ALL);
    ~CLocaleGuard();
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

    // Whether the destructor restores the previous locale. False (and no
    // change) when the guard could not switch the thread's locale.
    bool SetActive(bool active);
    int Category() const { return category_; }

private:
    int category_;
    locale_t saved_ = static_cast<locale_t>(0);    // the thread's locale before
    locale_t applied_ = static_cast<locale_t>(0);  // ours, with the category "C"
    bool active_ = false;
};

}  // namespace mv
