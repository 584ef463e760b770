#pragma once
// The checks of one setting's text, the same wherever the text comes from: typed into the window,
// given by a profile or a list of trackers, or about to be written to the tracker. The checks before
// a write (write_validation.h) are made of the same pieces.

#include <cstdint>
#include <string>

#include "config/settings_table.h"
#include "text/cp1251.h"

namespace pelicon::device {

// What in `value` would break the framing of a command that sends it (between double quotes when
// `quoted`), described for the user (UTF-8); empty when nothing.
std::string FramingProblem(const text::Cp1251String& value, bool quoted);

// Whether a number holds what its command carries: digits only (no sign, no blanks), at most
// `largest`. The text is sent as it stands, so "+5" or "-0" would reach the tracker as typed.
bool InCommandRange(const text::Cp1251String& value, std::int32_t largest);

// A PIN the tracker takes: exactly four digits.
bool IsFourDigits(const text::Cp1251String& pin);

// Why `value` cannot be the text of the setting, for the user (UTF-8, to follow "значение «...»");
// empty when it can. Refused: a control character or a byte the code page has no character for
// (typing puts in neither, and files keep a value on one line); a character the field's typing
// rule refuses; a number outside its command's range; a PIN of other than four digits; and in a
// text the write sends, a "$", or a double quote where it is sent between quotes.
std::string TextProblem(config::SettingId id, const text::Cp1251String& value);

}  // namespace pelicon::device
