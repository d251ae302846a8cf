#pragma once

// CSV files. Files are written with CsvFileSequential (UTF-16LE with the
// byte-order mark, CR LF after each record) and read with CsvTextFile, which
// loads the whole text in any encoding the given converter reads and joins
// the lines of a quoted field that spans several lines.

#include "files/mvxcsvstring.h"

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace mvx {

class CsvFile {
public:
    CsvFile();
    explicit CsvFile(const wxString& fileName);
    CsvFile(const wxString& separator, const wxString& quote);
    CsvFile(const wxString& fileName, const wxString& separator, const wxString& quote);
    virtual ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    virtual void Reset() = 0;
    virtual bool Exists() const = 0;
    virtual bool IsOpened() const = 0;
    virtual bool Eof() const = 0;
    virtual bool WriteField(const wxString& text) = 0;
    // Puts a backslash before a text that does not start with an ASCII
    // letter, so that a reader never takes it for a number.
    virtual bool WriteTextField(const wxString& text);
    virtual bool EndRecord() = 0;
    virtual bool ReadRecord(wxArrayString& fields) = 0;
    virtual wxString ReadLine() = 0;
    virtual bool DoOpen(const wxMBConv& conv) = 0;
    virtual bool DoCreate() = 0;
    virtual bool DoClose() = 0;

    bool Close();
    bool Create(const wxString& fileName);
    bool Create();
    bool Open(const wxMBConv& conv = wxConvAuto());
    bool Open(const wxString& fileName, const wxMBConv& conv = wxConvAuto());

    void SetSeparator(const wxString& separator) { m_separator = separator; }
    void SetQuote(const wxString& quote) { m_quote = quote; }
    const wxString& GetSeparator() const { return m_separator; }
    const wxString& GetQuote() const { return m_quote; }
    const wxString& GetFileName() const { return m_fileName; }

protected:
    wxString m_fileName;
    wxString m_separator;
    wxString m_quote;
};

class CsvFileSequential : public CsvFile {
public:
    CsvFileSequential();
    // The constructors with a file name open that file for reading at once.
    explicit CsvFileSequential(const wxString& fileName);
    CsvFileSequential(const wxString& separator, const wxString& quote);
    CsvFileSequential(const wxString& fileName, const wxString& separator, const wxString& quote);
    ~CsvFileSequential() override;

    void Reset() override;
    bool Exists() const override;
    bool IsOpened() const override;
    bool Eof() const override;
    bool WriteField(const wxString& text) override;
    bool EndRecord() override;
    bool ReadRecord(wxArrayString& fields) override;
    wxString ReadLine() override;
    bool DoOpen(const wxMBConv& conv) override;
    bool DoCreate() override;
    bool DoClose() override;

    // Writes the separator (unless at record start) and the text as it is;
    // the record-start flag stays as it was.
    bool WriteRawField(const wxString& text);
    bool WriteRecord(const CsvString& record);

private:
    bool WriteText(const wxString& text);

    wxFile m_file;
    bool m_recordStart = true;
};

class CsvTextFile : public CsvFile {
public:
    CsvTextFile();
    explicit CsvTextFile(const wxString& fileName);
    CsvTextFile(const wxString& separator, const wxString& quote);
    CsvTextFile(const wxString& fileName, const wxString& separator, const wxString& quote);
    ~CsvTextFile() override;

    void Reset() override;
    bool Exists() const override;
    bool IsOpened() const override;
    bool Eof() const override;
    bool WriteField(const wxString& text) override;
    bool EndRecord() override;
    bool ReadRecord(wxArrayString& fields) override;
    wxString ReadLine() override;
    bool DoOpen(const wxMBConv& conv) override;
    bool DoCreate() override;
    bool DoClose() override;

    size_t GetLineCount() const { return m_lines.size(); }
    // Opens the file's content as read before (the file name stays that of
    // the file it came from), as DoOpen takes it from the file.
    bool OpenBytes(const std::string& bytes, const wxMBConv& conv);

private:
    void JoinSplitRecords();

    std::vector<wxString> m_lines;
    bool m_opened = false;
    wxString m_pending;
    size_t m_readIndex = 0;
};

}  // namespace mvx
