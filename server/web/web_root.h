#pragma once
// The static site of the game port (the browser game): GET and HEAD of the files under one
// folder, with their media types, caching headers and precompressed twins. Nothing outside the
// folder is ever read: targets are checked by site_path(), and the file found is resolved again
// with its symbolic links and must still lie inside the folder. No directory is listed.
//
// Read-only once opened, so I/O threads may share it. Files are read from disk on each request
// (the site is a handful of files that a browser keeps; a changed file is served at once).

#include <filesystem>
#include <optional>
#include <string>

#include "service/http_exchange.h"

namespace homerig {

class WebRoot {
 public:
  // nullopt with the reason in `error` when `folder` is not a readable directory.
  static std::optional<WebRoot> open(const std::string& folder, std::string& error);

  // The answer to a request the game's endpoints do not take: 200 with the file, 304 when the
  // browser's copy is current, 404 for no such file, 400 for a malformed target, 405 for a
  // method other than GET and HEAD. A HEAD request is answered as the GET would be; the HTTP
  // front leaves the body out.
  HttpOut serve(const HttpIn& request) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  explicit WebRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<std::filesystem::path> inside(const std::filesystem::path& relative) const;

  std::filesystem::path folder_;  // canonical
};

}  // namespace homerig
