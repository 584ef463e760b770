/*
 * Checks a write by reading the tracker again and comparing. CheckedSettings picks the settings
 * the write steps send that a read at that firmware version also asks for. CompareWithReadBack
 * compares each of them through AsKept, and CheckWrite runs the read with a silent recorder.
 * DifferenceText and CheckVerdict turn the result into status texts; the journal also uses
 * CheckVerdict, with no differences listed.
 */
#include "fleet/readback_check.h"

#include <algorithm>
#include <string>

#include "device/read_operation.h"
#include "device/read_steps.h"
#include "device/write_steps.h"
#include "fleet/setting_text.h"
#include "fleet/status_recorder.h"
#include "text/integer_text.h"

namespace pelicon::fleet {
namespace {

using config::SettingId;
using config::SettingValue;
using text::Cp1251String;

// How the tracker reports a quoted field that was sent empty.
constexpr std::string_view kNullField = "(null)";

// A value as the tracker keeps and reports it.
SettingValue AsKept(SettingId id, const SettingValue& value) {
  // For a setting that the write puts as "one on first entry", only zero versus nonzero counts:
  // written 2 and reported 1 both become 1, so no difference is found.
  if (const auto* entry = std::get_if<std::int32_t>(&value)) {
    if (device::PutOf(device::WriteSteps(), id) == device::Put::kOneOnFirstEntry) {
      return std::int32_t{*entry == 0 ? 0 : 1};
    }
    return value;
  }
  const auto* text = std::get_if<Cp1251String>(&value);
  if (text == nullptr) return value;
  // A declared largest value of 0 or more marks a numeric text, which is compared as a parsed
  // integer: "030" and "30" both become "30". Text that cannot be parsed is compared as it is.
  if (config::Declaration(id).largest >= 0) {
    if (const auto number = text::ParseInteger(text->view())) {
      return Cp1251String(std::to_string(*number));
    }
    return value;
  }
  // The tracker reports a field sent empty as "(null)", so a sent empty text matches it.
  if (text->view() == kNullField) return Cp1251String();
  Cp1251String kept = *text;
  // A text longer than the read can take is cut to the read's capacity: with capacity 29, an
  // access point of 35 characters is compared by its first 29.
  if (const auto capacity = device::ReadCapacity(id); capacity && kept.size() > *capacity) {
    kept.resize(*capacity, ' ');
  }
  return kept;
}

}  // namespace

std::vector<SettingId> CheckedSettings(int firmware_version) {
  const std::vector<SettingId> sent = device::SentSettings(device::WriteSteps(), firmware_version);
  std::vector<SettingId> checked;
  // The result follows the order in which the read asks.
  for (const SettingId id : device::AskedSettings(firmware_version)) {
    if (std::find(sent.begin(), sent.end(), id) != sent.end()) checked.push_back(id);
  }
  return checked;
}

std::vector<SettingDifference> CompareWithReadBack(const config::TrackerFields& written,
                                                   const config::TrackerFields& read_back,
                                                   int firmware_version) {
  std::vector<SettingDifference> differences;
  for (const SettingId id : CheckedSettings(firmware_version)) {
    SettingValue sent = config::GetSetting(written, id);
    SettingValue reported = config::GetSetting(read_back, id);
    // A difference keeps the raw values, not the kept forms, so messages show what was really sent
    // and reported.
    if (AsKept(id, sent) != AsKept(id, reported)) {
      differences.push_back({id, std::move(sent), std::move(reported)});
    }
  }
  return differences;
}

CheckResult CheckWrite(device::Link& link, device::Clock& clock,
                       const config::TrackerFields& written, int firmware_version) {
  // The quiet recorder swallows the read's status output; its last words become read_error when
  // the read fails.
  StatusRecorder quiet;
  config::TrackerFields read_back;
  // read_back starts from defaults with only the serial number copied from `written`; the read
  // fills in the rest.
  read_back.serial_number = written.serial_number;
  const device::ReadOutcome read = device::ReadConfiguration(link, clock, quiet, read_back);
  CheckResult check;
  check.read = read.ok;
  if (!read.ok) {
    check.read_error = quiet.last_words();
    // A failed read leaves differences empty, so only `read` being false makes Passed false.
    return check;
  }
  check.differences = CompareWithReadBack(written, read_back, firmware_version);
  return check;
}

Cp1251String DifferenceText(const SettingDifference& difference) {
  return Caption(difference.setting) + text::Cp1251(": записано ") +
         ShownValue(difference.setting, difference.written) + text::Cp1251(", считано ") +
         ShownValue(difference.setting, difference.read_back);
}

Cp1251String CheckVerdict(const CheckResult& check, std::size_t most) {
  if (!check.read) return text::Cp1251("Проверка не выполнена: ") + check.read_error;
  if (check.differences.empty()) return text::Cp1251("Проверка пройдена");
  Cp1251String verdict = text::Cp1251("Проверка не пройдена");
  // With most 0 the verdict names no differences; this is the form the journal uses.
  if (most == 0) return verdict;
  verdict += text::Cp1251(": ");
  // With most 3 and 5 differences, three texts are joined by "; " and "; и ещё 2" follows.
  const std::size_t shown = std::min(most, check.differences.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) verdict += text::Cp1251("; ");
    verdict += DifferenceText(check.differences[i]);
  }
  if (shown < check.differences.size()) {
    verdict += text::Cp1251("; и ещё " + std::to_string(check.differences.size() - shown));
  }
  return verdict;
}

}  // namespace pelicon::fleet
