/*
 * Turns text into time-stamped, escaped lines and appends each to the log file. log_line builds
 * its line in a std::string, while log_line_signal_safe builds it in a fixed buffer on the stack;
 * both end in append_line_to_file. The second route depends on prepare_log having stored the path
 * beforehand. Both share the calendar arithmetic and the escaping rules, so their lines look
 * alike.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/data_folder.h"
#include "platform/signal_safe_io.h"

namespace telmor {
namespace {

// Only system calls on the async-signal-safe list: the crash handlers log through here too.
void append_line_to_file(const char* path, std::string_view line) {
  const int flags = O_WRONLY | O_APPEND | O_CREAT | data_file_open_flags();
  int fd = open(path, flags, 0600);
  if (fd < 0) return;
  struct stat status {};
  // The size is tested before the write, so the last line may carry the file past the limit; at
  // exactly 262,144 bytes it still takes one more.
  if (fstat(fd, &status) == 0 && status.st_size > kLogSizeLimit) {
    // Past the limit the whole file goes, not its oldest part.
    close(fd);
    unlink(path);
    fd = open(path, flags, 0600);
    if (fd < 0) return;
  }
  write_all(fd, line);
  close(fd);
}

const std::string& log_path() {
  // Resolved once, on the first call. The static's initialisation guard and the string's
  // allocation keep this out of signal handlers, which read prepared_path instead.
  static const std::string path = (data_folder() / "telmor.log").string();
  return path;
}

// Initialised at compile time, so no dynamic initialisation has to run before a handler may read
// it.
constinit PreparedPath prepared_path;

}  // namespace

UtcTime utc_time_of(std::int64_t unix_seconds) {
  // Keeps every later quotient and remainder non-negative, so plain integer division rounds down
  // as the formulas need.
  if (unix_seconds < 0) unix_seconds = 0;
  const std::int64_t days = unix_seconds / 86400;
  const std::int64_t second_of_day = unix_seconds % 86400;
  // Civil from days, in 400-year eras of 146,097 days counted from 0000-03-01.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  // Takes out the leap days before dividing by 365. For 2000-02-29, days is 11016, z 730484, era 4
  // and day_of_era 146096: (146096 - 100 + 4 - 1) / 365 gives 399. Without the last term, the
  // era's final day would fall into year 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Years here begin on 1 March, which puts the leap day last. Day 365 of the example gives
  // month_index 11, hence day 365 - 337 + 1 = 29 and month 2.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  UtcTime time;
  time.day = static_cast<unsigned>(day_of_year - (153 * month_index + 2) / 5 + 1);
  time.month = static_cast<unsigned>(month_index < 10 ? month_index + 3 : month_index - 9);
  // January and February belong to the March-based year before, so they add one: 399 + 1600 + 1 =
  // 2000.
  time.year = year_of_era + era * 400 + (time.month <= 2 ? 1 : 0);
  time.hour = static_cast<unsigned>(second_of_day / 3600);
  time.minute = static_cast<unsigned>(second_of_day % 3600 / 60);
  time.second = static_cast<unsigned>(second_of_day % 60);
  return time;
}

UtcTime utc_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return utc_time_of(now.tv_sec);
}

void append_timestamp(TextSink& out, const UtcTime& time) {
  out.append_decimal(static_cast<std::uint64_t>(time.year), 4);
  out.append('-');
  out.append_decimal(time.month, 2);
  out.append('-');
  out.append_decimal(time.day, 2);
  out.append(' ');
  out.append_decimal(time.hour, 2);
  out.append(':');
  out.append_decimal(time.minute, 2);
  out.append(':');
  out.append_decimal(time.second, 2);
  out.append(" UTC");
}

void append_timestamp_digits(TextSink& out, const UtcTime& time) {
  out.append_decimal(static_cast<std::uint64_t>(time.year), 4);
  for (unsigned field : {time.month, time.day, time.hour, time.minute, time.second}) {
    out.append_decimal(field, 2);
  }
}

std::string format_timestamp(const UtcTime& time) {
  FixedText<64> text;
  append_timestamp(text, time);
  return std::string(text.view());
}

std::string utc_timestamp() { return format_timestamp(utc_now()); }

namespace {

template <class Out>
void escape_into(Out& out, std::string_view text) {
  // Reads past the end as 0, so a multi-byte sequence cut off at the end of the text matches no
  // pattern and is copied as it is.
  auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned byte = at(i);
    if (byte == '\n') {
      out.append("\\n");
    } else if (byte == '\r') {
      out.append("\\r");
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      // Byte 0x1B becomes the four characters \x1B: the high half picks '1', the low half 'B'.
      const char hex[] = {'\\', 'x', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
      out.append(std::string_view(hex, 4));
    } else if (byte == 0xC2 && at(i + 1) == 0x85) {
      out.append("\\u0085");  // NEL
      i += 1;
    } else if (byte == 0xE2 && at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) {
      out.append(at(i + 2) == 0xA8 ? "\\u2028" : "\\u2029");  // line and paragraph separators
      i += 2;
    } else {
      out.append(static_cast<char>(byte));
    }
  }
}

}  // namespace

void append_log_text(TextSink& out, std::string_view text) { escape_into(out, text); }

std::string escape_log_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  StringOut out{escaped};
  escape_into(out, text);
  return escaped;
}

void log_line(std::string_view text) {
  std::string line = utc_timestamp();
  line += ' ';
  line += escape_log_text(text);
  line += '\n';
  append_line_to_file(log_path().c_str(), line);
}

void prepare_log() { prepared_path.prepare(log_path()); }

void log_line_signal_safe(std::string_view text) {
  const char* path = prepared_path.get();
  // Without a prepared path the line is dropped, because resolving it here would allocate.
  if (path == nullptr) return;
  FixedText<4096> line;
  append_timestamp(line, utc_now());
  line.append(' ');
  append_log_text(line, text);
  // The line end survives a cut.
  if (line.full()) line.truncate(line.size() - 1);
  // A full buffer has just given up its last byte, so there is room for this one.
  line.append('\n');
  append_line_to_file(path, line.view());
}

}  // namespace telmor
