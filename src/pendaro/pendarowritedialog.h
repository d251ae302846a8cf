#pragma once
// Writing a second-family parameter vector into a drive through the
// data-transfer dialog: on the document's thread while it has one, else on
// a connection of the dialog's own to the port. Before the first write the
// dialog reads the drive's access values (three reads for variant A, four
// for B, ended by the thread's own answer for 0x1000B); below access level
// 3 they decide which parameters may be written, and the ones left out are
// named to the user. Then the parameters go one by one, each asked again
// after a failure and the user deciding after the fourth.

#include "comm/pendaronativeid.h"
#include "dialogs/accessparametersdialog.h"

#include <wx/weakref.h>

#include <cstdint>
#include <vector>

class InverterDocument;
class PendaroParameterObjectVector;
class PendaroParameterSetWxEvent;
class PendaroValueWxEvent;

class PendaroWriteParametersDialog : public AccessParametersDialog {
public:
    // The id that ends the read-back: the thread answers it itself.

    PendaroWriteParametersDialog(wxWindow* parent, PendaroParameterObjectVector* vector, const wxString& portText);
    PendaroWriteParametersDialog(wxWindow* parent, PendaroParameterObjectVector* vector, InverterDocument* document,
                                 InverterComThread* thread);

    // Applies the drive values to the ids: what the drive's access values
    // do not let this access level write is removed and put into
    // `dropped`. False when there are too few values or the vector has no
    // known variant.
    static bool FilterIds(mvx::IdList& ids, const std::vector<uint32_t>& driveValues, bool variantA, bool variantB,
                          int32_t accessLevel, mvx::IdList& dropped);

protected:
    bool CheckPreconditions() override;
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void BindReplies();
    bool IsVariantA() const;
    bool IsVariantB() const;
    enum class Prepare { None, Posted, Failed };
    Prepare PostReadBack();
    void OnValue(PendaroValueWxEvent& event);
    void OnParameterSet(PendaroParameterSetWxEvent& event);
    void FailItem(int32_t parameterError, uint32_t id);
    void ReportDropped(const mvx::IdList& dropped);

    PendaroParameterObjectVector* m_vector;
    wxWeakRef<InverterDocument> m_document;
    bool m_preparePending = true;
    std::vector<uint32_t> m_readBackIds;
    std::vector<uint32_t> m_driveValues;
};

// The write of the document hook (documents/writeparametersdialog.h) for a
// second-family vector: 5100 when every listed parameter was written (or
// left out by the drive's access values), 5101 when it failed, was
// cancelled or no port was chosen.
int32_t RunPendaroWriteParametersDialog(wxWindow* parent, InverterDocument* document,
                                        InverterParameterObjectVector* vector, const mvx::IdList& ids,
                                        int32_t accessLevel, int32_t writeLevel, wxObject* extra, int32_t reserved,
                                        const wxString& portText);

// A second-family parameter file ("*TP*") into a drive (the main window's
// File Download): the file's parameters within the access level, but never
// the drive's access values; through the write above.
int32_t DownloadPendaroFile(wxWindow* parent, InverterDocument* document, const wxString& file,
                            const wxString& portText);
