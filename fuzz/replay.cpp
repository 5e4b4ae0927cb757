// Feeds stored inputs to the fuzz targets compiled into this program, so that an input once
// found keeps being tried by the ordinary tests:
//
//   corvel-fuzz-replay TARGET PATH...   every file under each PATH (a file or a folder)
//
// A fault shows as a crash or a sanitizer report; the name of the file comes first on stderr.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace corvel_fuzz {
namespace {

std::map<std::string, Body, std::less<>>& targets() {
  static std::map<std::string, Body, std::less<>> all;
  return all;
}

std::vector<std::filesystem::path> files_under(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  } else if (std::filesystem::is_regular_file(path)) {
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int usage() {
  std::fprintf(stderr, "usage: corvel-fuzz-replay TARGET PATH...\ntargets:");
  for (const auto& [name, body] : targets()) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

bool register_target(std::string_view name, Body body) {
  targets().emplace(std::string(name), body);
  return true;
}

}  // namespace corvel_fuzz

int main(int argc, char** argv) {
  using namespace corvel_fuzz;
  if (argc < 3) return usage();
  const auto target = targets().find(std::string_view(argv[1]));
  if (target == targets().end()) return usage();
  std::size_t count = 0;
  for (int i = 2; i < argc; ++i) {
    const std::vector<std::filesystem::path> files = files_under(argv[i]);
    if (files.empty()) {
      std::fprintf(stderr, "no inputs under %s\n", argv[i]);
      return 1;
    }
    for (const std::filesystem::path& file : files) {
      std::fprintf(stderr, "%s\n", file.c_str());
      // An exact-size copy, so that a read past the end is caught as it is under libFuzzer.
      const std::string data = contents(file);
      const std::unique_ptr<char[]> exact(new char[std::max<std::size_t>(data.size(), 1)]);
      std::copy(data.begin(), data.end(), exact.get());
      target->second(std::string_view(exact.get(), data.size()));
      ++count;
    }
  }
  std::printf("%s: %zu inputs replayed\n", argv[1], count);
  return 0;
}
