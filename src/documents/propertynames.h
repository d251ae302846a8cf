#pragma once

// Property names that the parameter objects of both drive families share.
// Stored files and the template tables carry them, so they never change.

#include <cstdint>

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
// MMI records.
inline constexpr const wchar_t* kMmiLimitLo = L"mmi_limit_lo";
inline constexpr const wchar_t* kMmiLimitHi = L"mmi_limit_hi";
inline constexpr const wchar_t* kMmiValueDef = L"mmi_value_def";
inline constexpr const wchar_t* kMmiValue = L"mmi_value";
// Actual values: the arrival time of a value, the raw value of a scaled
// input and its scaling, the ids a view reads for a value, the count of an
// error counter, the key parameters that use an input.
inline constexpr const wchar_t* kTimestamp = L"timestamp";
inline constexpr const wchar_t* kUnscaledValue = L"unscaled_value";
inline constexpr const wchar_t* kPhysSlope = L"phys slop";
inline constexpr const wchar_t* kPhysIntercept = L"phys yintercept";
inline constexpr const wchar_t* kRequestIds = L"request_ids";
inline constexpr const wchar_t* kCount = L"count";
inline constexpr const wchar_t* kInfoText = L"infotext";
// An entry of the error history: its times, whether a customer may see it,
// and the drive's values when the error came.
inline constexpr const wchar_t* kTimeStamp = L"time_stamp";
inline constexpr const wchar_t* kDriveActive = L"drive_active";
inline constexpr const wchar_t* kVisibleToCustomer = L"visible_to_customer";
inline constexpr const wchar_t* kErrorValues[] = {L"igbt_temp", L"f_soll",  L"f_mech_filter", L"u_zk",
                                                  L"u_netz",    L"i_motor", L"u_motor",       L"p_zk",
                                                  L"innentemp", L"f_soll_ramp", L"n_act",     L"torque"};

// Computed parameters: the formula of a parameter, the mark of every
// parameter some formula reads, and the characteristic curves.
inline constexpr const wchar_t* kFormula = L"formula";
inline constexpr const wchar_t* kHasDependent = L"has_dependent";
inline constexpr const wchar_t* kSplineIndex = L"spline_index";
inline constexpr const wchar_t* kSplineDataPoints = L"spline_data_points";

// Stand-ins for a missing "pwl_wr". An access check takes a level above
// every access level (1-5); the transfer lists and the guard of the table
// objects take the record's "no level" byte.
inline constexpr int32_t kPwlWrAboveAllLevels = 10;
inline constexpr int32_t kPwlWrNoLevel = 255;

}  // namespace prop
