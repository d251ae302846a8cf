/*
 * Passes each error report to the installed reporter, or logs and shows it plainly while none is
 * set.
 */
#include "texts/reporterror.h"

#include "files/guiservices.h"

#include <wx/datetime.h>
#include <wx/log.h>

#include <atomic>

namespace {

void PlainReportError(wxWindow* parent, const wxString& text) {
    wxLogMessage(L"%s %s", wxDateTime::Now().FormatISOCombined(' '), text);
    mvx::ShowError(parent, text);
}

std::atomic<ErrorReporter> g_reporter{nullptr};

}  // namespace

void InstallErrorReporter(ErrorReporter reporter) { g_reporter = reporter; }

void ReportError(wxWindow* parent, const wxString& text) {
    // Loaded once, so the test and the call use the same pointer.
    ErrorReporter reporter = g_reporter.load();
    (reporter ? reporter : PlainReportError)(parent, text);
}
