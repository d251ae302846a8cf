#pragma once

// The properties that the control panel items read from the parameter
// they are bound to (the setpoint and on/off controls, the I/O test items,
// the image items). The templates preset them and the documents set them;
// stored files carry them, so the names never change.

namespace ctrlprop {

// The remote-control setpoint: whether the drive was started from the PC,
// whether 0 may be set, and the smallest setpoint in either direction.
inline constexpr const wchar_t* kSpcIsStarted = L"spc is started";
inline constexpr const wchar_t* kPermitZero = L"permit zero";
inline constexpr const wchar_t* kMinValueNeg = L"min value neg";
inline constexpr const wchar_t* kMinValuePos = L"min value pos";
// The picture an image item shows, a full path.
inline constexpr const wchar_t* kBitmapFile = L"bitmap_file";
// An I/O test item replaces the drive's real input or output.
inline constexpr const wchar_t* kManualOverride = L"manual override";
// 1: a voltage input (+-10 V), 2: a current input (+-20 mA).
inline constexpr const wchar_t* kAnalogInputType = L"analog input type";

}  // namespace ctrlprop
