// A motor parameter file opened in the main window: its page shows the
// motor's data, each value with its unit, and asks for nothing the file
// does not hold (the drive's page asked for the drive state and showed
// actual values the file has none of).

#include "programwindows.h"

#include "documents/inverterdocument.h"
#include "documents/kestrofileformats.h"
#include "files/encodedfile.h"
#include "shell/controlitem.h"
#include "shell/mainframe.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

class MotorFile : public apptest::ProgramWindows {};

void CollectItems(wxWindow* window, std::vector<ControlItem*>& items) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* item = dynamic_cast<ControlItem*>(child))
            items.push_back(item);
        CollectItems(child, items);
    }
}

// The motor's data of the shipped demonstration, as a motor file holds
// them: the objects of the motor filter groups (33, 34, 61) only.
bool WriteMotorFile(const wxString& path) {
    wxString text;
    if (!mvxEncodedFile::Read(wxString(KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst"), MakeKestroFileFormat(), text)
             .IsOk())
        return false;
    const std::string xml = text.utf8_string();
    const std::regex parameter("<parameter id=[\\s\\S]*?</parameter>");
    const std::regex motorGroup("key=\"filter_group\" type=\"\\w+\" value=\"(33|34|61)\"");
    std::string kept;
    for (std::sregex_iterator it(xml.begin(), xml.end(), parameter), end; it != end; ++it)
        if (std::regex_search(it->str(), motorGroup))
            kept += "  " + it->str() + "\n";
    const std::string motor = "<Device type=\"KestroMotorParameter\">\n <parameterlist>\n" + kept +
                              " </parameterlist>\n</Device>\n";
    return mvxEncodedFile::Write(path, MakeKestroMotorParameterFileFormat(), wxString::FromUTF8(motor)).IsOk();
}

TEST_F(MotorFile, ItsPageShowsTheMotorsValuesWithTheirUnitsWithoutAnError) {
    const wxString path = wxString::FromUTF8(folder + "/motor.kstmot");
    ASSERT_TRUE(WriteMotorFile(path));
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    frame = MainFrame::GetUnusedFrame(manager.get());
    ASSERT_TRUE(frame);
    frame->Show();
    Resize(wxSize(1000, 700));
    Shown().clear();
    document = dynamic_cast<InverterDocument*>(manager->CreateDocument(path, wxDOC_SILENT));
    ASSERT_TRUE(document) << (Shown().empty() ? wxString() : Shown()[0].message);
    Settle(frame);
    for (const auto& shown : Shown())
        ADD_FAILURE() << shown.message;
    EXPECT_EQ(document->GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/motor.xml");

    std::vector<ControlItem*> items;
    CollectItems(frame, items);
    size_t values = 0;
    size_t withUnit = 0;
    for (ControlItem* item : items) {
        const uint32_t id = item->GetParameterId();
        if (id == 0)
            continue;
        ++values;
        EXPECT_TRUE(document->HasParameter(id)) << wxString::Format("%X", id);
        if (!document->GetParameterString(id, "unit", wxString()).empty())
            ++withUnit;
    }
    EXPECT_GE(values, 5u);
    // The power factor alone has no unit.
    EXPECT_EQ(withUnit, values - 1);
}

}  // namespace
