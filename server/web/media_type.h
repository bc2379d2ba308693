#pragma once
// What the web root says about a file by its name alone: its media type and how long a browser
// may keep it.

#include <string_view>

namespace homerig {

// The Content-Type of a file by its extension; application/octet-stream for one not listed.
std::string_view media_type(std::string_view file_name);

// A name that carries a hash of the content ("game.3f9a0c1b.wasm": a part of 8 or more
// lower-case hex digits between two dots) changes whenever the content does, so a browser may
// keep it for a year; every other file (index.html, the service worker, the manifest) is
// revalidated on every use.
bool names_its_content(std::string_view file_name);

}  // namespace homerig
