// The program's log, "telmor.log" in the data folder: one time-stamped line per event, the file
// opened and closed for every line, and started afresh once it has grown past 256 KiB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace telmor {

inline constexpr std::int64_t kLogSizeLimit = 262144;

// Appends "{timestamp} {text}" and a line end. Never fails visibly: any failure loses the line.
// Line breaks and other control characters in the text are written escaped ("\n", "\x1B"), so
// that no text can pass for a line of its own.
void log_line(std::string_view text);

// Now, as "YYYY-MM-DD hh:mm:ss UTC".
std::string utc_timestamp();

struct UtcTime {
  std::int64_t year = 1970;
  unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Proleptic Gregorian calendar; a time before 1970 counts as 1970-01-01 00:00:00.
UtcTime utc_time_of(std::int64_t unix_seconds);
UtcTime utc_now();
std::string format_timestamp(const UtcTime& time);

// The pieces below allocate nothing and take no lock: the crash handlers build with them.
void append_timestamp(TextSink& out, const UtcTime& time);
// The 14 digits YYYYMMDDhhmmss that name crash reports.
void append_timestamp_digits(TextSink& out, const UtcTime& time);
void append_log_text(TextSink& out, std::string_view text);
std::string escape_log_text(std::string_view text);

// Resolves the log's path ahead of time, for log_line_signal_safe. Call before the handlers.
void prepare_log();
// log_line for a signal handler: async-signal-safe, the line cut at 4 KiB.
void log_line_signal_safe(std::string_view text);

}  // namespace telmor
