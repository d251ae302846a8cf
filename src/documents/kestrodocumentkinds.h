#pragma once

// The main family's document classes, one per kind of file the document
// templates open: a drive (connection or device parameter file, the
// simulator among them), a parameter update for download, a motor data set
// and an oscilloscope recording. Each only chains the shared steps of
// InverterDocument and KestroDocument around its own file format.

#include "documents/kestrodocument.h"

class KestroDeviceDocument : public KestroDocument {
public:
    KestroDeviceDocument() = default;
    ~KestroDeviceDocument() override;

    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& fileName) override;
    bool OnSaveModified() override;

private:
    void StartSimulator();
    void ReadSimulatedServiceRecords();
    void GiveSimulatorItsMemory();

    // This document holds one use of the simulator from its open on.
    bool m_simulatorUser = false;

    wxDECLARE_DYNAMIC_CLASS(KestroDeviceDocument);
};

class kestroDownloadDocument : public KestroDocument {
public:
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& fileName) override;
    bool OnSaveModified() override;
    int32_t GetDocumentAccessLevel() const override { return m_documentAccessLevel; }

private:
    // The level the file was written at.
    int32_t m_documentAccessLevel = 3;

    wxDECLARE_DYNAMIC_CLASS(kestroDownloadDocument);
};

class KestroMotorDocument : public KestroDocument {
public:
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& fileName) override;
    bool OnSaveModified() override;
    int32_t GetDocumentAccessLevel() const override { return 3; }

    wxDECLARE_DYNAMIC_CLASS(KestroMotorDocument);
};

class KestroOscilloscopeDocument : public KestroDocument {
public:
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& fileName) override;
    bool OnSaveModified() override;

    wxDECLARE_DYNAMIC_CLASS(KestroOscilloscopeDocument);
};
