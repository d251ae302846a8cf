/*
 * Opens a shared object in the constructor and fills one typed function pointer per export through
 * Bind, which counts the names it finds. A failed load or lookup raises no error: the pointers
 * concerned stay null, so a caller asks Complete before calling through them. The destructor
 * unloads the object, and no pointer taken from here may be called after that.
 */
#pragma once

// The protocol library as the program sees it: loaded at run time from the
// program folder, each export bound by name. Every fixture loads a fresh
// copy, so each test starts with the library's state at load.

#include "spf/spf_qd.h"

#include <dlfcn.h>

#include <string>

struct SpfLibrary {
    explicit SpfLibrary(const std::string& path = KESTRO_BIN_DIR "/Spf_QD.so")
        : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle) return;
        Bind(SetCOMPort, "SetCOMPort");
        Bind(SetCOMPortEx, "SetCOMPortEx");
        Bind(SetTCPPort, "SetTCPPort");
        Bind(SetTCPPortEx, "SetTCPPortEx");
        Bind(OpenCOMport, "OpenCOMport");
        Bind(CloseCOMport, "CloseCOMport");
        Bind(SetBusAdr, "SetBusAdr");
        Bind(SetContrDataFormat, "SetContrDataFormat");
        Bind(Online, "Online");
        Bind(Offline, "Offline");
        Bind(Login, "Login");
        Bind(RD_Page, "RD_Page");
        Bind(WR_Page, "WR_Page");
        Bind(RD_Table, "RD_Table");
        Bind(WR_Table, "WR_Table");
        Bind(WR_RD_Table, "WR_RD_Table");
    }
    ~SpfLibrary() {
        if (handle) dlclose(handle);
    }
    SpfLibrary(const SpfLibrary&) = delete;
    SpfLibrary& operator=(const SpfLibrary&) = delete;

    // Sixteen is the number of Bind calls in the constructor, so a new export has to raise both:
    // with fifteen names found this answers false.
    bool Complete() const { return handle && bound == 16; }

    void* handle;
    int bound = 0;
    decltype(&::SetCOMPort) SetCOMPort = nullptr;
    decltype(&::SetCOMPortEx) SetCOMPortEx = nullptr;
    decltype(&::SetTCPPort) SetTCPPort = nullptr;
    decltype(&::SetTCPPortEx) SetTCPPortEx = nullptr;
    decltype(&::OpenCOMport) OpenCOMport = nullptr;
    decltype(&::CloseCOMport) CloseCOMport = nullptr;
    decltype(&::SetBusAdr) SetBusAdr = nullptr;
    decltype(&::SetContrDataFormat) SetContrDataFormat = nullptr;
    decltype(&::Online) Online = nullptr;
    decltype(&::Offline) Offline = nullptr;
    decltype(&::Login) Login = nullptr;
    decltype(&::RD_Page) RD_Page = nullptr;
    decltype(&::WR_Page) WR_Page = nullptr;
    decltype(&::RD_Table) RD_Table = nullptr;
    decltype(&::WR_Table) WR_Table = nullptr;
    decltype(&::WR_RD_Table) WR_RD_Table = nullptr;

private:
    // F is deduced from the member passed in, so the cast follows the header's declaration. dlsym
    // knows only the name: a differing signature goes unnoticed here.
    template <typename F>
    void Bind(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(handle, name));
        if (f) ++bound;
    }
};
