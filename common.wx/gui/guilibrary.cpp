/*
 * Fills the service table with this library's functions. It only returns the table; the caller has
 * to install it.
 */
#include "gui/guilibrary.h"

#include "gui/messagedialog.h"
#include "gui/windowhelpers.h"

namespace mvx {
namespace {

// Adapts ShowMessage to the service's signature, where the message precedes the parent and the
// style is a long.
int ShowMessageService(const wxString& message, wxWindow* parent, const wxString& caption, long style) {
    return ShowMessage(parent, message, caption, static_cast<uint32_t>(style));
}

}  // namespace

GuiServices GuiLibraryServices() {
    GuiServices services{};
    services.showError = detail::ShowErrorImpl;
    services.showMessage = ShowMessageService;
    services.setAppIcon = detail::SetAppIconImpl;
    services.placeNearParent = detail::PlaceNearParentImpl;
    services.readWindowSetting = detail::ReadWindowStringImpl;
    services.writeWindowSetting = detail::WriteWindowStringImpl;
    return services;
}

}  // namespace mvx
