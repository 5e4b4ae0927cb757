// Function names from a loaded file's full symbol table. The dynamic loader's lookup (dladdr)
// knows only exported symbols; the crash reports also want the program's internal functions,
// its anonymous-namespace helpers and the compiler's split-off cold parts.
#include "platform/elf_symbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace telmor::crash {
namespace {

// One file mapped read-only for as long as the process runs; empty when it is no usable ELF file.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size >= static_cast<off_t>(sizeof(Elf64_Ehdr))) {
      void* data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(data);
        size_ = static_cast<std::size_t>(status.st_size);
      }
    }
    close(fd);
  }
  ~ElfFile() {
    if (data_ != nullptr) munmap(const_cast<unsigned char*>(data_), size_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  std::optional<SymbolAt> function_at(std::uintptr_t address, std::uintptr_t base) const {
    const auto* header = view<Elf64_Ehdr>(0);
    if (header == nullptr || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shentsize != sizeof(Elf64_Shdr)) {
      return std::nullopt;
    }
    // A position-independent file's symbols count from its load base; a fixed one's are absolute.
    const std::uint64_t target = header->e_type == ET_DYN ? address - base : address;
    for (std::size_t i = 0; i < header->e_shnum; ++i) {
      const auto* section = view<Elf64_Shdr>(header->e_shoff + i * sizeof(Elf64_Shdr));
      if (section == nullptr || section->sh_type != SHT_SYMTAB || section->sh_entsize != sizeof(Elf64_Sym)) continue;
      const auto* strings = section->sh_link < header->e_shnum
                                ? view<Elf64_Shdr>(header->e_shoff + section->sh_link * sizeof(Elf64_Shdr))
                                : nullptr;
      if (strings == nullptr) continue;
      const std::size_t count = section->sh_size / sizeof(Elf64_Sym);
      for (std::size_t k = 0; k < count; ++k) {
        const auto* symbol = view<Elf64_Sym>(section->sh_offset + k * sizeof(Elf64_Sym));
        if (symbol == nullptr) break;
        if (ELF64_ST_TYPE(symbol->st_info) != STT_FUNC || symbol->st_value == 0) continue;
        if (target < symbol->st_value || target >= symbol->st_value + symbol->st_size) continue;
        const std::size_t name_at = strings->sh_offset + symbol->st_name;
        if (name_at >= size_) continue;
        const char* name = reinterpret_cast<const char*>(data_ + name_at);
        const std::size_t length = strnlen(name, size_ - name_at);
        return SymbolAt{std::string(name, length), target - symbol->st_value};
      }
    }
    return std::nullopt;
  }

 private:
  template <class T>
  const T* view(std::uint64_t offset) const {
    if (data_ == nullptr || offset > size_ || size_ - offset < sizeof(T) || offset % alignof(T) != 0) return nullptr;
    return reinterpret_cast<const T*>(data_ + offset);
  }

  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

std::optional<SymbolAt> function_in_file(const std::string& path, std::uintptr_t address, std::uintptr_t base) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ElfFile>> files;
  std::lock_guard lock(mutex);
  auto& file = files[path];
  if (!file) file = std::make_unique<ElfFile>(path);
  return file->function_at(address, base);
}

}  // namespace telmor::crash
