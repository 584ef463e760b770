/*
 * Defines every firmware command in one table, kCommands, and the handlers that carry them out
 * against a Firmware, which pairs the settings with the version text. Reading handlers turn a
 * setting into a reply of exactly reply_length bytes, with EmptyMarker or all 0xFF bytes for a
 * setting never set. Setting handlers parse the arguments, store the result and answer kAccepted,
 * a refusal, or the new value in its reading form. Handlers for settings of the same shape are
 * templates over a pointer to the TrackerSettings member, instantiated once per setting in the
 * table.
 */
#include "sim/tracker_commands.h"

#include <array>
#include <optional>

#include "sim/reply_forms.h"

namespace pelicon::sim {
namespace {

using Text = std::optional<std::string> TrackerSettings::*;
using Period16 = std::optional<std::uint16_t> TrackerSettings::*;
using Flags = InputFlags TrackerSettings::*;

// Reading commands.

std::string ReadVersion(const CommandInfo& c, std::string_view, Firmware& f) {
  return Fit(f.version, c.reply_length);
}

// With address h and port 80 the reply is the 8 bytes "h","80" followed by 22 NUL bytes, making
// the 30 bytes of GSM_GET_IP_PORT.
std::string GetServer(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& server = f.settings.server;
  if (!server) return EmptyMarker(c.reply_length);
  return QuotedFields({server->address, server->port}, c.reply_length);
}

std::string GetAccessPoint(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& apn = f.settings.access_point;
  if (!apn) return EmptyMarker(c.reply_length);
  return QuotedFields({apn->name, apn->user, apn->password}, c.reply_length);
}

// A period of 60 comes back as the bytes 3C 00 00 00, and an unset one as FF FF FF FF.
std::string GetRecordPeriod(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& period = f.settings.record_period;
  return period ? LittleEndian(*period, c.reply_length) : AllOnes(c.reply_length);
}

std::string GetSendPeriod(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& period = f.settings.send_period;
  return period ? LittleEndian(*period, c.reply_length) : AllOnes(c.reply_length);
}

// The member pointer picks the setting, so one body serves both 2-byte periods in the table.
template <Period16 kPeriod>
std::string GetPeriod16(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& period = f.settings.*kPeriod;
  return period ? LittleEndian(*period, c.reply_length) : AllOnes(c.reply_length);
}

template <Text kText>
std::string GetText(const CommandInfo& c, std::string_view, Firmware& f) {
  const auto& text = f.settings.*kText;
  // An unset PIN answers "EMPT", the marker cut to the 4-byte reply.
  return text ? Fit(*text, c.reply_length) : EmptyMarker(c.reply_length);
}

std::string FlagsText(std::string_view keyword, const InputFlags& flags, std::size_t length) {
  // Flags 1,0 give "NCOUNT=1,0", exactly the 10 bytes of its reply, but flags 12,3 give
  // "NCOUNT=12,3", which Fit cuts to "NCOUNT=12,".
  return Fit(
      std::string(keyword) + "=" + std::to_string(flags.first) + "," + std::to_string(flags.second),
      length);
}

std::string CumulativeText(const CommandInfo& c, Firmware& f) {
  return FlagsText("NCOUNT", f.settings.cumulative_counters, c.reply_length);
}

std::string PeriodicText(const CommandInfo& c, Firmware& f) {
  return FlagsText("NTEMP", f.settings.periodic_counters, c.reply_length);
}

std::string RecordMethodText(const CommandInfo& c, Firmware& f) {
  // Only one digit of the value fits, since "NDIST=" takes 6 of the 7 bytes.
  return Fit("NDIST=" + std::to_string(f.settings.record_by_time), c.reply_length);
}

// These thin wrappers let the reading commands give the same text as the changing ones.
std::string GetCumulative(const CommandInfo& c, std::string_view, Firmware& f) {
  return CumulativeText(c, f);
}

std::string GetPeriodic(const CommandInfo& c, std::string_view, Firmware& f) {
  return PeriodicText(c, f);
}

std::string GetRecordMethod(const CommandInfo& c, std::string_view, Firmware& f) {
  return RecordMethodText(c, f);
}

// Setting commands.

std::string SetServer(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  const auto fields = SplitQuoted(arguments, 2);
  // A malformed argument list answers RefusalFor, which is "SET_ER" here because the command is
  // acknowledged. Otherwise the whole server setting is replaced.
  if (!fields) return RefusalFor(c);
  f.settings.server = ServerAddress{(*fields)[0], (*fields)[1]};
  return std::string(kAccepted);
}

std::string SetAccessPoint(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  const auto fields = SplitQuoted(arguments, 3);
  if (!fields) return RefusalFor(c);
  f.settings.access_point = AccessPoint{(*fields)[0], (*fields)[1], (*fields)[2]};
  return std::string(kAccepted);
}

// "1,<flags byte><phone>" or "2,<flags byte><phone>".
std::string SetInputReport(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  // At least "1," or "2," plus the flags byte are needed, and the phone after it may be empty. The
  // flags byte is stored as it is, not read as a digit.
  if (arguments.size() < 3 || (arguments[0] != '1' && arguments[0] != '2') || arguments[1] != ',') {
    return RefusalFor(c);
  }
  const std::size_t input = arguments[0] == '1' ? 0 : 1;
  f.settings.input_reports[input] =
      InputReport{static_cast<std::uint8_t>(arguments[2]), std::string(arguments.substr(3))};
  return std::string(kAccepted);
}

template <Text kText>
std::string SetText(const CommandInfo&, std::string_view arguments, Firmware& f) {
  // Any arguments, empty ones included, are stored, so these commands never refuse.
  f.settings.*kText = std::string(arguments);
  return std::string(kAccepted);
}

// A phone number that the single byte 0xFF clears.
template <Text kText>
std::string SetClearableText(const CommandInfo&, std::string_view arguments, Firmware& f) {
  // Only the single byte 0xFF clears; an empty argument is stored as an empty text.
  if (arguments == "\xFF") {
    (f.settings.*kText).reset();
  } else {
    f.settings.*kText = std::string(arguments);
  }
  return std::string(kAccepted);
}

// "a,b": one value per input. Arguments of another shape leave the flags as they were.
void ChangeFlags(InputFlags& flags, std::string_view arguments) {
  // "1,0" sets 1 and 0, while "x,5" sets 0 and 5, because a side without digits reads as 0.
  const std::size_t comma = arguments.find(',');
  if (comma == std::string_view::npos) return;
  flags.first = static_cast<int>(LeadingNumber(arguments.substr(0, comma)));
  flags.second = static_cast<int>(LeadingNumber(arguments.substr(comma + 1)));
}

std::string ChangePeriodic(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  // The reply is the flags after the change, in the form FL_GET_NTEMP gives, so without a comma it
  // shows the flags unchanged.
  ChangeFlags(f.settings.periodic_counters, arguments);
  return PeriodicText(c, f);
}

std::string ChangeCumulative(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  ChangeFlags(f.settings.cumulative_counters, arguments);
  return CumulativeText(c, f);
}

std::string ChangeRecordMethod(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  f.settings.record_by_time = static_cast<int>(LeadingNumber(arguments));
  return RecordMethodText(c, f);
}

std::string SetMaxPacket(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  f.settings.max_packet = static_cast<int>(LeadingNumber(arguments));
  // The reply echoes the arguments cut to one byte: "5" answers "5", and empty arguments answer a
  // NUL byte.
  return Fit(arguments, c.reply_length);
}

// "period,0": the period is the number before the comma.
std::string SetRecordPeriod(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  // LeadingNumber stops at the comma of "60,0". The mask keeps 16 bits, so 70000 is stored as
  // 4464, and the 4-byte reply has two zero high bytes.
  const auto period = static_cast<std::uint16_t>(LeadingNumber(arguments) & 0xFFFF);
  f.settings.record_period = period;
  return LittleEndian(period, c.reply_length);
}

std::string SetSendPeriod(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  // Unlike the record period, the send period keeps all 32 bits.
  const std::uint32_t period = LeadingNumber(arguments);
  f.settings.send_period = period;
  return LittleEndian(period, c.reply_length);
}

template <Period16 kPeriod>
std::string SetPeriod16(const CommandInfo& c, std::string_view arguments, Firmware& f) {
  const auto period = static_cast<std::uint16_t>(LeadingNumber(arguments) & 0xFFFF);
  f.settings.*kPeriod = period;
  return LittleEndian(period, c.reply_length);
}

using S = TrackerSettings;
// Names for the takes_arguments and acknowledged fields of the table rows.
constexpr bool kGet = false;
constexpr bool kSet = true;
constexpr bool kAck = true;
constexpr bool kNoAck = false;

// Each row gives the name, reply length, lowest firmware number (0 for all, 30 for 3.0, 33 for
// 3.3), whether it takes arguments, whether it is acknowledged, and the handler. Reading commands
// come first, as CommandTable promises.
constexpr std::array kCommands{
    CommandInfo{"FL_READ_VERSION", 10, 0, kGet, kNoAck, ReadVersion},
    CommandInfo{"GSM_GET_IP_PORT", 30, 0, kGet, kNoAck, GetServer},
    CommandInfo{"GSM_GET_APN", 80, 0, kGet, kNoAck, GetAccessPoint},
    CommandInfo{"FL_GET_RATE", 4, 0, kGet, kNoAck, GetRecordPeriod},
    CommandInfo{"GSM_GET_PERIODSEND", 4, 0, kGet, kNoAck, GetSendPeriod},
    CommandInfo{"FL_GET_ADD_R", 2, 30, kGet, kNoAck, GetPeriod16<&S::analog_period>},
    CommandInfo{"FL_GET_NCOUNT", 10, 33, kGet, kNoAck, GetCumulative},
    CommandInfo{"FL_GET_NTEMP", 9, 36, kGet, kNoAck, GetPeriodic},
    CommandInfo{"FL_GET_COUNT_R", 2, 30, kGet, kNoAck, GetPeriod16<&S::counter_period>},
    CommandInfo{"GSM_GET_PIN", 4, 0, kGet, kNoAck, GetText<&S::pin>},
    CommandInfo{"GSM_GET_PASSWORD", 8, 0, kGet, kNoAck, GetText<&S::server_password>},
    CommandInfo{"GSM_GET_AKKNUM", 16, 33, kGet, kNoAck, GetText<&S::battery_phone>},
    CommandInfo{"GSM_GET_TELUP1", 16, 36, kGet, kNoAck, GetText<&S::answer_phone1>},
    CommandInfo{"GSM_GET_TELUP2", 16, 36, kGet, kNoAck, GetText<&S::answer_phone2>},
    CommandInfo{"GSM_GET_TELNUM", 20, 0, kGet, kNoAck, GetText<&S::phone>},
    CommandInfo{"FL_GET_NDIST", 7, 0, kGet, kNoAck, GetRecordMethod},
    CommandInfo{"GSM_SET_IP_PORT", 6, 0, kSet, kAck, SetServer},
    CommandInfo{"GSM_SET_APN", 6, 0, kSet, kAck, SetAccessPoint},
    CommandInfo{"GSM_SET_SMS", 6, 0, kSet, kAck, SetInputReport},
    CommandInfo{"GSM_SET_SERNUM", 6, 0, kSet, kAck, SetText<&S::serial_number>},
    CommandInfo{"GSM_SET_PIN", 6, 0, kSet, kAck, SetText<&S::pin>},
    CommandInfo{"GSM_SET_TELNUM", 6, 0, kSet, kAck, SetText<&S::phone>},
    CommandInfo{"GSM_SET_AKKNUM", 6, 33, kSet, kAck, SetClearableText<&S::battery_phone>},
    CommandInfo{"GSM_SET_TELUP1", 6, 36, kSet, kAck, SetClearableText<&S::answer_phone1>},
    CommandInfo{"GSM_SET_TELUP2", 6, 36, kSet, kAck, SetClearableText<&S::answer_phone2>},
    CommandInfo{"FL_CHANGE_NTEMP", 9, 36, kSet, kNoAck, ChangePeriodic},
    CommandInfo{"GSM_SET_MAXPACKET", 1, 0, kSet, kNoAck, SetMaxPacket},
    CommandInfo{"FL_SET_RATE", 4, 0, kSet, kNoAck, SetRecordPeriod},
    CommandInfo{"GSM_SET_PERIODSEND", 4, 0, kSet, kNoAck, SetSendPeriod},
    CommandInfo{"FL_SET_ADD_R", 2, 30, kSet, kNoAck, SetPeriod16<&S::analog_period>},
    CommandInfo{"FL_CHANGE_NCOUNT", 10, 33, kSet, kNoAck, ChangeCumulative},
    CommandInfo{"FL_SET_COUNT_R", 2, 30, kSet, kNoAck, SetPeriod16<&S::counter_period>},
    CommandInfo{"GSM_SET_PASSWORD", 6, 0, kSet, kAck, SetText<&S::server_password>},
    CommandInfo{"FL_CHANGE_NDIST", 7, 0, kSet, kNoAck, ChangeRecordMethod},
};

}  // namespace

// The span views the static table and stays valid for the whole program.
std::span<const CommandInfo> CommandTable() { return kCommands; }

const CommandInfo* FindCommand(std::string_view name) {
  // Names are compared exactly and case-sensitively in table order, so the first match wins.
  for (const CommandInfo& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string RefusalFor(const CommandInfo& command) {
  // GSM_SET_APN, with 6 bytes, answers "SET_ER"; FL_SET_RATE, with 4 bytes, answers "ERRO";
  // GSM_SET_MAXPACKET, with 1 byte, answers "E".
  return Fit(command.acknowledged ? kRefused : std::string_view("ERROR"), command.reply_length);
}

}  // namespace pelicon::sim
