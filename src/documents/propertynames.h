#pragma once

// Property names that the parameter objects of both drive families share.
// Stored files and the template tables carry them, so they never change.

namespace prop {

inline constexpr const wchar_t* kValue = L"value";
inline constexpr const wchar_t* kValue2 = L"value_2";
inline constexpr const wchar_t* kValueDef = L"value_def";
inline constexpr const wchar_t* kUnit = L"unit";
inline constexpr const wchar_t* kUnit2 = L"unit_2";
inline constexpr const wchar_t* kPrec = L"prec";
inline constexpr const wchar_t* kLabel = L"label";
inline constexpr const wchar_t* kDefaultLabel = L"iptv default label";
inline constexpr const wchar_t* kIndex = L"index";
inline constexpr const wchar_t* kGroup = L"group";
inline constexpr const wchar_t* kUcsel = L"ucsel";
inline constexpr const wchar_t* kGroupIndex = L"group_index";
inline constexpr const wchar_t* kPwlRd = L"pwl_rd";
inline constexpr const wchar_t* kPwlWr = L"pwl_wr";
inline constexpr const wchar_t* kStatus = L"status";
inline constexpr const wchar_t* kDefName = L"def_name";
inline constexpr const wchar_t* kUsrName = L"usr_name";
inline constexpr const wchar_t* kLimitLo = L"limit_lo";
inline constexpr const wchar_t* kLimitHi = L"limit_hi";
inline constexpr const wchar_t* kCompareValue = L"compare_value";
inline constexpr const wchar_t* kCompareValue2 = L"compare_value_2";
inline constexpr const wchar_t* kFilterGroup = L"filter_group";
inline constexpr const wchar_t* kKestroId = L"kestro_id";
inline constexpr const wchar_t* kValueTable = L"value_table";
inline constexpr const wchar_t* kHelpText = L"helptext";
inline constexpr const wchar_t* kMinVersion = L"min_version_number";
inline constexpr const wchar_t* kMaxVersion = L"max_version_number";
inline constexpr const wchar_t* kNoDataSet = L"no_data_set";
inline constexpr const wchar_t* kEthercatDataTypes = L"ethercat_data_types";

}  // namespace prop
