// Temporary files beside their targets, the list of them that a signal handler can read, and
// the handler that removes them.
//
// The handler may run at any moment on any thread: the lists are fixed arrays of atomics and
// path buffers, and it calls only kill, waitpid, unlink, sigaction and raise.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/signal_safe_io.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Sizes are fixed at compile time because the signal handler reads these tables and may not
// allocate or take a lock. A path needs its closing NUL too, so 4095 bytes is the longest that
// fits.
constexpr std::size_t kTemporarySlots = 64;
constexpr std::size_t kChildSlots = 32;
constexpr std::size_t kPathBytes = 4096;
constexpr int kNameAttempts = 100;

// A slot goes kFree, kFilling, kListed and back to kFree. The middle state belongs to the thread
// copying the path, and the handler skips it because the path may be half written.
enum SlotState : int { kFree = 0, kFilling = 1, kListed = 2 };

struct TemporarySlot {
  std::atomic<int> state{kFree};
  char path[kPathBytes];
};
std::array<TemporarySlot, kTemporarySlots> temporary_slots;
// Static storage starts at zero, and 0 marks an empty slot, so the handler passes over slots that
// were never used.
std::array<std::atomic<pid_t>, kChildSlots> child_slots;

int list_temporary(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
    int expected = kFree;
    // The exchange claims the slot for one thread even when several list files at once. A failed
    // exchange overwrites `expected`, which is why it is set afresh for each slot.
    if (!temporary_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(temporary_slots[i].path, path.c_str(), path.size() + 1);
    // Stored only after the whole path is copied, so a handler that sees kListed also sees a
    // complete, NUL-terminated path.
    temporary_slots[i].state.store(kListed);
    return static_cast<int>(i);
  }
  return -1;  // a full list: the file is still written safely, only not removed on a signal
}

void unlist_temporary(int slot) {
  if (slot >= 0) temporary_slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

// Runs in a fixed order: signal the children, wait for them, unlink the files, then end by the
// same signal. The files go last because a child that still runs could write its output again
// after the unlink.
void interrupt_handler(int signal) {
  for (std::atomic<pid_t>& slot : child_slots) {
    const pid_t pid = slot.load();
    if (pid > 0) ::kill(pid, SIGTERM);
  }
  // A second pass, so that all the children are already shutting down together while the first is
  // waited for. Waiting resumes after EINTR; any other failure, such as a child already reaped,
  // ends the wait for that pid.
  for (std::atomic<pid_t>& slot : child_slots) {
    const pid_t pid = slot.load();
    if (pid <= 0) continue;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (TemporarySlot& slot : temporary_slots) {
    if (slot.state.load() == kListed) ::unlink(slot.path);
  }
  // With the default action back in place, raising the signal ends the process by it, and the
  // parent sees a death by signal rather than an ordinary exit. The signal is blocked while its
  // own handler runs, so it has to be unblocked first.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
}

// Six letters and digits that differ between calls and processes.
std::string name_part() {
  static std::atomic<std::uint64_t> counter{0};
  // The pid separates processes, the clock separates runs, and the counter separates calls made
  // within one clock tick. A clash is still possible, and beside() answers it with another
  // attempt.
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9e3779b97f4a7c15ull ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (counter.fetch_add(1) * 0xbf58476d1ce4e5b9ull);
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string part;
  for (int i = 0; i < 6; ++i) {
    // Each round stirs the high bits into the low ones before the next letter is taken. The
    // remainder by 36 picks the character: 0 gives 'a', 25 'z', 26 '0' and 35 '9'.
    x ^= x >> 29;
    x *= 0x94d049bb133111ebull;
    part += kLetters[x % kLetters.size()];
  }
  return part;
}

velk::Failure system_failure(int error) { return velk::fail(std::strerror(error)); }

}  // namespace

velk::Result<TemporaryFile> TemporaryFile::beside(const std::filesystem::path& target, bool keep_extension) {
  const std::string name = target.filename().string();
  // A folder of that name could not be replaced at the end: refused before anything is written.
  struct stat existing {};
  // A target ending in a slash has an empty filename and is refused too. stat follows links, so a
  // link to a folder counts as a folder; a target that does not exist yet passes.
  if (name.empty() || (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))) {
    return system_failure(EISDIR);
  }
  // For "clip.mp4" the name is like ".clip.mp4.k3x9ab.part", or ".clip.mp4.k3x9ab.mp4" when the
  // extension is kept.
  const std::string ending = keep_extension ? target.extension().string() : std::string(".part");
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::filesystem::path path = target.parent_path() / ("." + name + "." + name_part() + ending);
    // Listed before it exists, so that no moment leaves a made file off the list.
    const int slot = list_temporary(path.string());
    // O_EXCL makes the open fail if the name is taken, so an existing file is never opened or
    // emptied. Only that failure, EEXIST, leads to a new name; any other is returned at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return TemporaryFile(target, path, slot);
    }
    const int error = errno;
    unlist_temporary(slot);
    if (error != EEXIST) return system_failure(error);
  }
  return system_failure(EEXIST);
}

TemporaryFile TemporaryFile::listed(std::filesystem::path path, std::filesystem::path target) {
  // The path must be listed before it is moved into the object below.
  const int slot = list_temporary(path.string());
  return TemporaryFile(std::move(target), std::move(path), slot);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : target_(std::move(other.target_)), path_(std::move(other.path_)), slot_(other.slot_) {
  // A moved-from path has an unspecified value and the slot number is merely copied. Both are
  // reset so that the other object's destructor neither unlinks the file nor frees the slot.
  other.path_.clear();
  other.slot_ = -1;
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  // Without this test, assigning an object to itself would discard its own file.
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    path_ = std::move(other.path_);
    slot_ = other.slot_;
    other.path_.clear();
    other.slot_ = -1;
  }
  return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

// The file is unlinked before its slot is freed, so a signal in between at worst unlinks a missing
// name. A second call does nothing, since path and slot are both reset.
void TemporaryFile::discard() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  unlist_temporary(slot_);
  slot_ = -1;
}

velk::Result<std::monostate> TemporaryFile::write(std::string_view bytes) {
  if (path_.empty()) return system_failure(EBADF);
  // O_TRUNC lets a second write replace the first. Without O_CREAT, a temporary file that has
  // vanished is an error and is not made anew.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return system_failure(errno);
  errno = 0;
  if (!write_all(fd, bytes)) {
    // A write that took nothing without an error is a full disk in all but name.
    const int error = errno != 0 ? errno : ENOSPC;
    ::close(fd);
    return system_failure(error);
  }
  // Some file systems report a failed write only at close, so its result counts as well.
  if (::close(fd) != 0 && errno != EINTR) return system_failure(errno);
  return std::monostate{};
}

velk::Result<std::monostate> TemporaryFile::commit() {
  if (path_.empty()) return system_failure(EBADF);
  // The rename replaces the target in one step. If it fails, the path and slot stay set, and the
  // destructor still removes the temporary file.
  if (::rename(path_.c_str(), target_.c_str()) != 0) return system_failure(errno);
  path_.clear();
  unlist_temporary(slot_);
  slot_ = -1;
  return std::monostate{};
}

velk::Result<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit) {
  const auto too_large = [&] {
    // Rounded up to whole MiB: a limit of 1,500,000 bytes is reported as 2 MiB.
    return velk::fail(fmt::format("{} is larger than {} MiB", path.string(), (limit + kMebibyte - 1) / kMebibyte));
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return system_failure(errno);
  struct stat status {};
  // A regular file that is too large is refused before any of it is read. Pipes and devices give
  // no useful size and are left to the check in the loop.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > limit) {
    ::close(fd);
    return too_large();
  }
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // A folder opens without error for reading and fails here, with EISDIR.
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return system_failure(error);
    }
    if (got == 0) break;
    // Checked before appending, so `bytes` never grows past the limit; a file of exactly `limit`
    // bytes is accepted.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      ::close(fd);
      return too_large();
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

velk::Result<std::string> read_utf8_file(const std::string& file) {
  VELK_TRY(text, read_whole_file(file, kScriptFileLimit));
  if (!velk::is_valid_utf8(text)) return velk::fail("stream did not contain valid UTF-8");
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it is not part of the JSON.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark) text.erase(0, kByteOrderMark.size());
  return std::move(text);
}

velk::Result<std::monostate> check_file_name(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 names are accepted. The unsigned cast matters: as a signed
    // char they would be negative and fall below 0x20.
    if (byte >= 0x20 && byte != 0x7f) continue;
    std::string shown;
    for (const char d : name) {
      const auto b = static_cast<unsigned char>(d);
      shown += b < 0x20 || b == 0x7f ? fmt::format("\\u{:04x}", b) : std::string(1, d);
    }
    return velk::fail(fmt::format("the file name \"{}\" holds a control character (U+{:04X}); such names are refused",
                                  shown, byte));
  }
  return std::monostate{};
}

velk::Result<std::monostate> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  VELK_TRY(file, TemporaryFile::beside(path));
  VELK_TRY_VOID(file.write(bytes));
  return file.commit();
}

void install_interrupt_cleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = interrupt_handler;
    sigemptyset(&action.sa_mask);
    // Each signal is held back while the other's handler runs, so the cleanup is not interrupted
    // by a second one on the same thread.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
  });
}

// Takes the first slot holding 0. When all 32 are in use the pid is not recorded, and the cleanup
// neither signals nor waits for that child.
void watch_child(pid_t pid) {
  for (std::atomic<pid_t>& slot : child_slots) {
    pid_t expected = 0;
    if (slot.compare_exchange_strong(expected, pid)) return;
  }
}

// Clears one slot holding this pid and does nothing if there is none. The handler signals whatever
// is listed, so an entry must not outlive its child, whose number the system may reuse.
void forget_child(pid_t pid) {
  for (std::atomic<pid_t>& slot : child_slots) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
  }
}

}  // namespace telmor
