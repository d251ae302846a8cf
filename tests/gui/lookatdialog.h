#pragma once

// Looks at a modal dialog that the code under test built instead of showing
// it, and answers for it: use inside wxTEST_DIALOG.

#include <wx/modalhook.h>
#include <wx/testing.h>

#include <functional>
#include <utility>

template <class Dialog>
class LookAtDialog : public wxExpectModalBase<Dialog, LookAtDialog<Dialog>> {
public:
    explicit LookAtDialog(std::function<int(Dialog&)> look) : m_look(std::move(look)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return m_look(*dialog); }

private:
    std::function<int(Dialog&)> m_look;
};
