#pragma once

// The scope recording as an XML element tree under "ScopeRoot": channel
// descriptions, the sample interval and every recorded row with its stamp
// and raw values. Stored files depend on the exact vocabulary and number
// forms.

#include "core/scopedata.h"
#include "platform/xmlnode.h"

#include <cstdint>
#include <vector>

namespace mvx {

bool WriteScopeFile(xmlkit::XmlNode& parent, const ScopeData& data);
// Rebuilds the model and its store from the first "ScopeRoot" child. After
// a failure neither may be used again (the store may be half filled).
bool ReadScopeFile(const xmlkit::XmlNode& parent, ScopeData& data);
bool IsScopeFile(const xmlkit::XmlNode& parent);

void WriteScopeChannelInfoList(xmlkit::XmlNode& parent, const std::vector<ScopeChannelInfo>& infos);
void WriteScopeChannelInfo(xmlkit::XmlNode& parent, const ScopeChannelInfo& info);
void WriteScopeRawData(xmlkit::XmlNode& parent, const mv::ScopeRawData& raw);
bool ReadScopeChannelInfoList(const xmlkit::XmlNode& scopeRoot, std::vector<ScopeChannelInfo>& infos);
bool ReadScopeChannelInfo(const xmlkit::XmlNode& node, ScopeChannelInfo& info);
bool ReadScopeRawData(const xmlkit::XmlNode& scopeRoot, mv::ScopeRawData& raw);

// Attribute readers: the default, and the error flag set, when the
// attribute is missing or does not convert. The flag is never cleared.
uint32_t ReadScopeULongAttribute(const xmlkit::XmlNode& node, const wxString& name, bool& error, uint32_t fallback);
int32_t ReadScopePrecision(const xmlkit::XmlNode& node, bool& error, int32_t fallback);
double ReadScopeSampleInterval(const xmlkit::XmlNode& node, bool& error, double fallback);

// The largest record buffer a file may ask for, in 64-bit items
// (capacity x (channels + 1)): 512 MiB.
constexpr uint64_t kMaxScopeFileItems = uint64_t(1) << 26;

}  // namespace mvx
