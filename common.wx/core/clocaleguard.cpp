#include "core/clocaleguard.h"

#include <mutex>
#include <vector>

namespace mv {

namespace {

// Locale objects that threads were told to keep (SetActive(false)): they
// stay in use after their guard is gone, so they are never freed.
void KeepForever(locale_t loc) {
    static std::mutex lock;
    static std::vector<locale_t>* kept = new std::vector<locale_t>;
    std::lock_guard<std::mutex> hold(lock);
    kept->push_back(loc);
}

int CategoryMask(int category) {
    switch (category) {
    case LC_ALL: return LC_ALL_MASK;
    case LC_NUMERIC: return LC_NUMERIC_MASK;
    case LC_CTYPE: return LC_CTYPE_MASK;
    case LC_COLLATE: return LC_COLLATE_MASK;
    case LC_MONETARY: return LC_MONETARY_MASK;
    case LC_TIME: return LC_TIME_MASK;
    case LC_MESSAGES: return LC_MESSAGES_MASK;
    default: return 0;
    }
}

}  // namespace

CLocaleGuard::CLocaleGuard(int category) : category_(category) {
    const int mask = CategoryMask(category);
    if (mask == 0)
        return;
    // The thread's current locale (the global one unless some guard or
    // uselocale changed it) with only the guarded category replaced. For
    // all categories there is nothing to keep, and glibc then hands out its
    // static "C" object instead of the base, which would leak the copy.
    const locale_t current = uselocale(static_cast<locale_t>(0));
    locale_t applied = static_cast<locale_t>(0);
    if (mask == LC_ALL_MASK) {
        applied = newlocale(mask, "C", static_cast<locale_t>(0));
    } else {
        locale_t base = duplocale(current);
        if (base == static_cast<locale_t>(0))
            return;
        applied = newlocale(mask, "C", base);
        if (applied == static_cast<locale_t>(0)) {
            freelocale(base);
            return;
        }
    }
    if (applied == static_cast<locale_t>(0))
        return;
    saved_ = current;
    applied_ = applied;
    uselocale(applied_);
    active_ = true;
}

CLocaleGuard::~CLocaleGuard() {
    if (applied_ == static_cast<locale_t>(0))
        return;
    if (!active_) {
        KeepForever(applied_);
        return;
    }
    uselocale(saved_);
    freelocale(applied_);
}

bool CLocaleGuard::SetActive(bool active) {
    if (applied_ == static_cast<locale_t>(0))
        return false;
    active_ = active;
    return true;
}

}  // namespace mv
