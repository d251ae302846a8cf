// The parameter errors of the documents: their texts and the mapping of
// result codes of the protocol library, the commands and the second family.

#include "documents/inverterdocument.h"

#include "comm/spfdatatypes.h"
#include "documents/documenttexts.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <array>

namespace {

using namespace apptext;

// Index = ParameterError. The application catalogue has no text for 100,
// 101 and 103 (an empty or reserved MMI record, another record index) nor
// for 107 (a missing library): the documents give them one. No result code
// maps to 102.
const std::array<const mvx::ResText*, InverterDocument::ParamLast + 1> kErrorTexts{{
    nullptr,     &ErrorE201, &ErrorE200, &ErrorE202, &ErrorE211, &ErrorE212, &ErrorE213, &ErrorE229, &ErrorE214,
    &ErrorE215,  &ErrorE216, &ErrorE217, &ErrorE218, &ErrorE219, &ErrorE220, &ErrorE221, &ErrorE222, &ErrorE223,
    &ErrorE224,  &ErrorE225, &ErrorE230, &ErrorE231, &ErrorE232, &ErrorE233, &ErrorE234, &ErrorE235, &ErrorE236,
    &ErrorE237,  &ErrorE238, &ErrorE239, &ErrorE240, &ErrorE241, &ErrorE242, &ErrorE243, &ErrorE244, &ErrorE245,
    &ErrorE246,  &ErrorE247, &ErrorE248, &ErrorE249, &ErrorE900, &ErrorE901, &ErrorE902, &ErrorE903, &ErrorE904,
    &ErrorE905,  &ErrorE909, &ErrorE906, &ErrorE911, &ErrorE912, &ErrorE907, &ErrorE908, &ErrorE913, &ErrorE914,
    &ErrorE950,  &ErrorE951, &ErrorE952, &ErrorE953, &ErrorE954, &ErrorE955, &ErrorE956, &ErrorE957, &ErrorE958,
    &ErrorE959,  &ErrorE960, &ErrorE961, &ErrorE962, &ErrorE963, &ErrorE964, &ErrorE965, &ErrorE966, &ErrorE967,
    &ErrorE968,  &ErrorE969, &ErrorE970, &ErrorE920, &ErrorE921, &ErrorE922, &ErrorE923, &ErrorE924, &ErrorE925,
    &ErrorE910,  &ErrorE926, &ErrorE927, &ErrorE928, &ErrorE929, &ErrorE930, &ErrorE931, &ErrorE932, &ErrorE933,
    &ErrorE934,  &ErrorE935, &ErrorE936, &ErrorE937, &ErrorE938, &ErrorE939, &ErrorE940, &ErrorE290, &ErrorE291,
    &ErrorE292,  &doctext::ErrorE296, &doctext::ErrorE297, nullptr, &doctext::ErrorE298, &ErrorE293, &ErrorE294,
    &ErrorE295,  &doctext::ErrorE226,
}};

// A run of result codes onto a run of errors: code c gives first + (c - from).
struct CodeRange {
    int32_t from;
    int32_t to;
    int32_t first;
};

// The second family answers 512 plus the code of its library.
constexpr int32_t Second(int32_t code) { return SPF::ErrSecondFamilyBase + code; }

constexpr CodeRange kCodeRanges[] = {
    {SPF::Success, SPF::Success, InverterDocument::ParamOk},
    {SPF::ErrUnknownDeviceError, SPF::ErrUnknownDeviceError, InverterDocument::ParamUndefinedError},
    {SPF::ErrCannotOpen, SPF::ErrCannotOpen, InverterDocument::ParamPortNotAvailable},
    {SPF::ErrNotOnline, SPF::ErrNotOnline, InverterDocument::ParamOffline},
    {SPF::ErrCannotSend, SPF::ErrCannotSend, InverterDocument::ParamSendFailed},
    {SPF::ErrCannotSend + 1, SPF::ErrTooLong, 11},
    {SPF::ErrNoAnswer, SPF::ErrNoAnswer, InverterDocument::ParamNoAnswer},
    {SPF::ErrInvalidParameter, SPF::ErrNoPort, 13},
    {SPF::ErrAddressNotAccessible, SPF::ErrWriteProtected, InverterDocument::ParamAddressNotAccessible},
    {SPF::ErrMissingFunction, SPF::ErrMissingFunction, InverterDocument::ParamLibraryMissing},
    {Second(1), Second(4), InverterDocument::ParamInvalidKey},
    {Second(6), Second(6), 44},
    {Second(11), Second(14), 45},
    {Second(16), Second(19), 49},
    {Second(21), Second(21), 53},
    {Second(32), Second(52), 54},
    {Second(80), Second(99), 75},
    {Second(102), Second(102), 95},
    {Second(111), Second(111), 96},
    {SPF::ErrShortAnswer, SPF::ErrMmiReservedIndex, InverterDocument::ParamDataSizeError},
    {SPF::ErrNoComThread, SPF::ErrNoComThread, InverterDocument::ParamComThreadError},
    {SPF::ErrOtherRecordIndex, SPF::ErrScopeNotWords, InverterDocument::ParamWrongRecordIndex},
    {SPF::ErrSecondFamilyCommand1, SPF::ErrSecondFamilyCommand2, 105},
};

}  // namespace

void InverterDocument::GetParameterErrorText(wxString& text, int32_t error, const wxString& prefix) {
    const mvx::ResText* entry =
        error >= 0 && error <= ParamLast ? kErrorTexts[static_cast<size_t>(error)] : nullptr;
    text = entry ? entry->GetText(prefix) : ErrorE299.GetText(prefix, wxString::Format(L"%d", error));
}

int32_t InverterDocument::ToParameterError(int32_t resultCode) {
    for (const CodeRange& range : kCodeRanges)
        if (resultCode >= range.from && resultCode <= range.to)
            return range.first + (resultCode - range.from);
    ShowDefaultCaseError(resultCode, L"parametererror", __LINE__);
    return ParamUnknownCommError;
}
