/*
 * Builds the descriptor of each kind of document file and finds out which kind a given file is.
 * Each maker fills a fresh descriptor from its tag, type value and key through one shared helper.
 * Detection collects the tags of the makers in its table, has the file identified against them and
 * calls the maker at the index it gets back.
 */
#include "documents/kestrofileformats.h"

namespace {

mvxEncodedFile Make(const wchar_t* tag, const wchar_t* typeValue, uint8_t key) {
    mvxEncodedFile format;
    format.typeCode = tag;
    format.typeValue = typeValue;
    format.keyByte = key;
    return format;
}

}  // namespace

mvxEncodedFile MakeKestroMotorParameterFileFormat() {
    return Make(filekind::kMotorTag, L"KestroMotorParameter", filekind::kMotorKey);
}

mvxEncodedFile MakeKestroFileFormat() { return Make(filekind::kDeviceTag, L"Kestro", filekind::kDeviceKey); }

mvxEncodedFile MakeKestroParameterUpdateFileFormat() {
    return Make(filekind::kParameterUpdateTag, L"KestroParameterUpdate", filekind::kParameterUpdateKey);
}

mvxEncodedFile MakeKestroScopeFileFormat() { return Make(filekind::kScopeTag, L"KestroScope", filekind::kScopeKey); }

mvxEncodedFile MakePendaroFileFormat() { return Make(filekind::kPendaroTag, L"Pendaro", filekind::kPendaroKey); }

bool DetectKestroFileFormat(const wxString& fileName, mvxEncodedFile& format, wxString* errorText) {
    // In the order of the detection index; the makers below follow it.
    static constexpr mvxEncodedFile (*kMakers[])() = {MakeKestroMotorParameterFileFormat, MakeKestroFileFormat,
                                                       MakeKestroParameterUpdateFileFormat, MakeKestroScopeFileFormat};
    wxArrayString tags;
    for (const auto make : kMakers)
        tags.Add(make().typeCode);
    int index = -1;
    const mvxEncodedFile::Result result = mvxEncodedFile::Identify(fileName, tags, index);
    if (!result.IsOk()) {
        if (errorText)
            *errorText = mvxEncodedFile::GetErrorText(fileName, result);
        return false;
    }
    // An index still at -1, or past the table, counts as no known kind. The check also keeps the
    // access below inside the array.
    if (index < 0 || index >= static_cast<int>(std::size(kMakers)))
        return false;
    format = kMakers[index]();
    return true;
}
