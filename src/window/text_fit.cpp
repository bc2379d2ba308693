#include "window/text_fit.h"

#include <algorithm>

namespace homerig {

namespace {

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string fit_line(std::string_view line, float width, const TextMeasure& measure) {
  if (measure(line) <= width) return std::string(line);
  // Character boundaries, shortest start first; the widths grow with the start, so the longest
  // that fits is found by halving.
  std::vector<std::size_t> ends;
  for (std::size_t i = 1; i < line.size(); ++i)
    if (!continues_character(line[i])) ends.push_back(i);
  auto with_ellipsis = [&](std::size_t end) {
    std::string out(line.substr(0, end));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += kEllipsis;
    return out;
  };
  std::size_t low = 0, high = ends.size();  // ends[0, low) fit; ends[high, ...) do not
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (measure(with_ellipsis(ends[mid])) <= width)
      low = mid + 1;
    else
      high = mid;
  }
  return low == 0 ? std::string(kEllipsis) : with_ellipsis(ends[low - 1]);
}

void fit_lines(std::vector<std::string>& lines, std::size_t max_lines, float width,
               const TextMeasure& measure) {
  max_lines = std::max<std::size_t>(max_lines, 1);
  if (lines.size() <= max_lines) return;
  lines.resize(max_lines);
  std::string& last = lines.back();
  // The "…" must show even when the last line kept fills the width already.
  last = fit_line(last + std::string(kEllipsis), width, measure);
  if (!last.ends_with(kEllipsis)) last += kEllipsis;
}

}  // namespace homerig
