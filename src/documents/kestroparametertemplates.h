#pragma once

// The template catalogue of the main drive family. One catalogue serves the
// whole program: it is loaded on first use from "valueinfo.csv", the device
// texts of the user's language ("devicetexts.csv", "customdevicetexts.csv")
// and "EtherCatDataTypes.csv" in the resources folder, completed by a
// built-in table of patches, and kept to program end. Objects of this class
// are handles on it; documents, views and dialogs create as many as they
// like. GUI thread only: the catalogue has no lock.

#include "documents/inverterparametertemplates.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

namespace mv {
class ValueTable;
}

class KestroParameterTemplates : public InverterParameterTemplates {
public:
    // Loads the catalogue unless it is loaded; error boxes go over parent.
    explicit KestroParameterTemplates(wxWindow* parent = nullptr);

    wxString GetGroupName(uint32_t group) const override;
    // Lists the ids of the fixed groups that the vector lacks (E8003) and
    // the objects of the value groups left without a label (E8004, which
    // then take the default label of "valueinfo.csv"), in one box.
    void CheckTemplates(wxWindow* parent, const wxString& fileName, mvx::ParameterObjectVector& vector) override;
    bool Reload(wxWindow* parent) override;
    mvx::ParameterObjectVector& GetTemplateVector() override;
    // "E8001 Unknown error <n>" outside 0 to 7.
    wxString GetStateText(int32_t state) override;
    void GetActualValueIds(mvx::IdList& ids, int32_t version) override;
    // Texts of errors that only service staff may read show as error 5
    // below their access level; 0 and numbers from 64 are unknown (E8001).
    wxString GetErrorText(int32_t error) override;

    // True; loads unless the catalogue is loaded. The loaded flag is set
    // before the files are read, so a broken file is not read again.
    bool Load(wxWindow* parent);
    // The label rows of "devicetexts.csv" for another language, into the
    // vector (the texts of a language chosen to be written to the drive).
    bool ReloadDeviceTexts(wxWindow* parent, mvx::ParameterObjectVector& vector, const wxString& languageCode);
    // The languages the "devicetexts.csv" files offer.
    static void GetDeviceTextLanguages(wxArrayString& list);

    // "EtherCatDataTypes.csv": the data type names of the process data the
    // drive sends ("Prozessda In") and receives ("Prozessda Out"). False
    // when the file is missing or cannot be opened.
    static bool ReadEtherCATDataTypes(wxWindow* parent, mv::ValueTable& in, mv::ValueTable& out);
    // Puts the two tables on the fieldbus mapping parameters.
    void ApplyEtherCATDataTypes(wxWindow* parent);
    void ApplyBuiltInPatches();
};

// The next access loads the catalogue again (after the user chose another
// program language).
void InvalidateKestroTemplates();
