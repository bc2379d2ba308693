/*
 * Loads the files of one folder into memory and finds them by name. Loading keeps each file that
 * passes the checks, together with its content type and a tag made from its bytes; lookups then
 * use that map alone, so a change on disk doesn't show until the folder is loaded again. A default
 * folder is worked out from where the running program lies.
 */
#include "console/console_files.h"

#include <openssl/sha.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace homerig {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargestFile = 4u << 20;

std::string content_type_of(const std::string& name) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  for (const auto& [ending, type] : kTypes) {
    if (name.ends_with(ending)) return std::string(type);
  }
  return "application/octet-stream";
}

// Refusing a leading dot and every slash rules out hidden files, ".." and paths.
bool plain_name(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string etag_of(const std::string& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  std::string tag = "\"";
  // Twelve bytes of the digest give 24 hex digits; the quotes around them are part of an ETag's
  // syntax.
  for (std::size_t i = 0; i < 12; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    tag += pair;
  }
  return tag + "\"";
}

}  // namespace

ConsoleFiles ConsoleFiles::load(const std::string& dir, std::string& error) {
  ConsoleFiles files;
  files.dir_ = dir;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    error = "cannot read the console's folder " + dir + ": " + ec.message();
    return files;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // The status is that of the entry itself, so a symbolic link is skipped even when it leads to
    // a regular file.
    const auto status = fs::symlink_status(it->path(), ec);
    if (ec || !fs::is_regular_file(status) || !plain_name(name)) continue;
    // A file above 4 MiB is left out without an error.
    if (fs::file_size(it->path(), ec) > kLargestFile || ec) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) continue;
    files.files_.emplace(name, ConsoleFile{bytes, content_type_of(name), etag_of(bytes)});
  }
  if (!files.find("index.html")) {
    error = "the console's folder " + dir + " has no index.html";
    // A failed load leaves no files behind, just the error text.
    files.files_.clear();
  }
  return files;
}

const ConsoleFile* ConsoleFiles::find(std::string_view name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

std::string default_console_dir() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path beside = executable.parent_path() / "console";
  // A folder beside the program wins if it has an index.html; the installed path is returned
  // without such a test.
  if (fs::is_regular_file(beside / "index.html", ec)) return beside.string();
  // HOMERIG_INSTALLED_CONSOLE: the install's folder relative to its bin folder.
  return (executable.parent_path() / HOMERIG_INSTALLED_CONSOLE).lexically_normal().string();
}

}  // namespace homerig
