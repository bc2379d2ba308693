#pragma once
// Text that does not fit its place is shortened with "…" rather than drawn past its edge: a
// 64-byte name under a button, over the next column of a table, or out of its panel. The measure
// is handed in (the drawer's font at its size), so the rules run without a window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace homerig {

inline constexpr std::string_view kEllipsis = "…";

// The width a piece of text takes when drawn on one line.
using TextMeasure = std::function<float(std::string_view)>;

// `line` as it is when it fits `width`; else its longest start that fits with "…" after it,
// never cutting a character (nor leaving a blank before the "…"), or "…" alone when nothing does.
std::string fit_line(std::string_view line, float width, const TextMeasure& measure);

// Lines that are drawn one under the other, at most `max_lines` of them (at least one): when
// there are more, the last one kept ends with "…".
void fit_lines(std::vector<std::string>& lines, std::size_t max_lines, float width,
               const TextMeasure& measure);

}  // namespace homerig
