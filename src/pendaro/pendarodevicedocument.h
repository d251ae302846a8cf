#pragma once
// The second-family document the program makes: a connection to a drive
// (a "serial.drivesupport" port text) or a parameter file of the family's
// kind "*TP*". It saves the parameters in that kind and asks, before a
// connected document with unwritten changes closes, whether to write them.
#include "pendaro/pendarodocument.h"

class PendaroDeviceDocument : public PendaroDocument {
public:
    PendaroDeviceDocument() = default;

    bool OnSaveDocument(const wxString& path) override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveModified() override;
    bool IsDeviceFileDocument() const override { return true; }

    // True for the extension of variant-B files (the brand's
    // "FileExtension3"; none when that text is empty).
    static bool IsVariantBFile(const wxString& path);

private:
    wxDECLARE_DYNAMIC_CLASS(PendaroDeviceDocument);
};
