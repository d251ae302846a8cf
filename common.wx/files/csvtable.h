/*
 * Pairs an abstract table, which holds the separators and the quote, with an implementation that
 * keeps the whole table as one string. Writing appends at the end of that string while reading
 * advances a position of its own. The separators are applied at the time of each call, so changing
 * them does not alter text already built.
 */
#pragma once

// CSV text in memory, with a free record separator: built field by field and
// read back record by record under the same field rules as the CSV files.

#include "files/mvxcsvstring.h"

#include <wx/string.h>

#include <cstddef>

namespace mvx {

class CsvTable {
public:
    CsvTable();
    CsvTable(const wxString& fieldSeparator, const wxString& recordSeparator, const wxString& quote);
    virtual ~CsvTable();

    virtual void Clear() = 0;
    virtual void AddField(const wxString& text) = 0;
    virtual void EndRecord() = 0;
    virtual void AddRecord(const CsvString& record) = 0;
    virtual const wxString& GetText() const = 0;
    virtual bool ReadRecord(wxArrayString& fields) = 0;
    virtual wxString ReadRecordText() = 0;

    void SetFieldSeparator(const wxString& separator) { m_fieldSeparator = separator; }
    void SetRecordSeparator(const wxString& separator) { m_recordSeparator = separator; }
    void SetQuote(const wxString& quote) { m_quote = quote; }

protected:
    wxString m_fieldSeparator;
    wxString m_recordSeparator;
    wxString m_quote;
};

class CsvTableSequential : public CsvTable {
public:
    CsvTableSequential();
    // The text is there for ReadRecord. A first AddField appends to it without a separator, so
    // text that is to be extended has to end with a record separator.
    explicit CsvTableSequential(const wxString& text);
    CsvTableSequential(const wxString& fieldSeparator, const wxString& recordSeparator, const wxString& quote);
    CsvTableSequential(const wxString& text, const wxString& fieldSeparator, const wxString& recordSeparator,
                       const wxString& quote);

    void Clear() override;
    void AddField(const wxString& text) override;
    void EndRecord() override;
    void AddRecord(const CsvString& record) override;
    const wxString& GetText() const override { return m_text; }
    bool ReadRecord(wxArrayString& fields) override;
    wxString ReadRecordText() override;

    bool AtEnd() const { return m_readPos >= m_text.length(); }

private:
    wxString m_text;
    // True while the current record has no field yet; the next field then gets no separator in
    // front.
    bool m_recordStart = true;
    // Index in m_text where reading goes on; only ReadRecordText moves it.
    size_t m_readPos = 0;
};

}  // namespace mvx
