#include "support/commalocale.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace testenv {

namespace {

constexpr char kName[] = "de_DE.UTF-8";

bool HasComma(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!l)
        return false;
    const bool comma = nl_langinfo_l(RADIXCHAR, l)[0] == ',';
    freelocale(l);
    return comma;
}

const std::string& BuiltDir() {
    static const std::string dir = KESTRO_BIN_DIR "/../test-locales";
    return dir;
}

}  // namespace

const char* CommaLocale() {
    // 0: the system's own, 1: the one built here, 2: none.
    static const int found = [] {
        if (HasComma(kName))
            return 0;
        const std::string target = BuiltDir() + "/" + kName;
        // No lookup before the files exist: glibc remembers a locale it
        // did not find. Built beside the target and renamed, so that test
        // processes running at the same time never see half a locale.
        if (access((target + "/LC_NUMERIC").c_str(), R_OK) != 0) {
            const std::string part = target + ".part" + std::to_string(getpid());
            const std::string cmd = "mkdir -p '" + BuiltDir() + "' && { localedef -i de_DE -f UTF-8 '" + part +
                                    "' >/dev/null 2>&1; mv -T '" + part + "' '" + target +
                                    "' 2>/dev/null || rm -rf '" + part + "'; }";
            (void)std::system(cmd.c_str());
        }
        setenv("LOCPATH", BuiltDir().c_str(), 1);
        return HasComma(kName) ? 1 : 2;
    }();
    if (found == 1)
        setenv("LOCPATH", BuiltDir().c_str(), 1);
    return found == 2 ? nullptr : kName;
}

CommaNumbers::CommaNumbers() {
    const char* oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    m_oldLocale = oldLocale ? oldLocale : "C";
    const char* oldPath = std::getenv("LOCPATH");
    m_hadPath = oldPath != nullptr;
    m_oldPath = oldPath ? oldPath : "";
    const char* name = CommaLocale();
    m_active = name && std::setlocale(LC_NUMERIC, name) != nullptr;
}

CommaNumbers::~CommaNumbers() {
    std::setlocale(LC_NUMERIC, m_oldLocale.c_str());
    if (m_hadPath)
        setenv("LOCPATH", m_oldPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

}  // namespace testenv
