// The toolkit's stock buttons in the program's language: a button made
// with a stock id and no label of its own, as the toolkit's dialogs make
// theirs, shows the program's button text.

#include "files/languagetexts.h"
#include "gui/gtkfunction.h"
#include "shell/stockbuttons.h"
#include "shellfixture.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <memory>
#include <string>

namespace {

using Widget = void*;

// GList.
struct List {
    // The order of the members must match GLib's GList, because the list that GTK returns is read
    // through this struct.
    void* data;
    List* next;
    List* previous;
};

// The text of the first GTK label inside the widget: what the button shows.
std::string ShownText(Widget widget) {
    // The functions are looked up by name at run time. If one is not found, the text stays empty
    // and the comparison in the test fails instead of the call crashing.
    const auto isA = GtkFunction<int (*)(Widget, unsigned long)>("g_type_check_instance_is_a");
    const auto labelType = GtkFunction<unsigned long (*)()>("gtk_label_get_type");
    const auto containerType = GtkFunction<unsigned long (*)()>("gtk_container_get_type");
    const auto labelText = GtkFunction<const char* (*)(Widget)>("gtk_label_get_text");
    const auto children = GtkFunction<List* (*)(Widget)>("gtk_container_get_children");
    const auto freeList = GtkFunction<void (*)(List*)>("g_list_free");
    if (!widget || !isA || !labelType || !containerType || !labelText || !children || !freeList)
        return std::string();
    if (isA(widget, labelType()))
        return labelText(widget);
    // A widget that is neither a label nor a container, such as a picture, ends the descent here.
    if (!isA(widget, containerType()))
        return std::string();
    std::string text;
    // Goes depth first through the children and stops at the first text that is not empty.
    List* list = children(widget);
    for (List* child = list; child && text.empty(); child = child->next)
        text = ShownText(child->data);
    // GTK hands over the list nodes but not the children, so only the nodes are freed.
    freeList(list);
    return text;
}

class StockButtons : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedPictures();
    }
    void TearDown() override {
        // The language and the stock texts outlast a test, so English is loaded and applied again
        // for whatever runs next.
        mvx::SaveLanguageId("en_US");
        mvx::InitLanguage(nullptr);
        ApplyStockButtonTexts();
        wxConfigBase::Get()->DeleteEntry("/LanguageId");
        ShellTest::TearDown();
    }
};

TEST_F(StockButtons, TheToolkitsButtonsShowTheProgramsTextsInItsLanguage) {
    const struct {
        const char* code;
        // The English text is "Ok" while the toolkit's own is "OK", so the letter case shows whose
        // text it is.
        const char* ok;
        const char* cancel;
    } cases[] = {{"de_DE", "OK", "Abbrechen"}, {"en_US", "Ok", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        mvx::SaveLanguageId(c.code);
        ASSERT_TRUE(mvx::InitLanguage(nullptr));
        // Has to come before the dialog is made, whose buttons take their labels on creation.
        ApplyStockButtonTexts();
        auto dialog = std::make_unique<wxDialog>(nullptr, wxID_ANY, "buttons");
        dialog->SetSizer(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL));
        auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
        auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ShownText(ok->GetHandle()), c.ok);
        EXPECT_EQ(ShownText(cancel->GetHandle()), c.cancel);
        dialog->Destroy();
    }
}

}  // namespace
