// Checks window screenshots:
//   check_shots nonblank A.png...             every picture has more than one colour
//   check_shots nonblank_rect A.png X Y W H   the rect has more than one colour (something drawn)
//   check_shots differ A.png B.png X Y W H    some pixel in the rect differs
//   check_shots same A.png B.png X Y W H      every pixel in the rect is equal
//   check_shots differ_share A.png B.png S    at least the share S of all pixels differs
// Exits 0 when the check holds, 1 with a message when not, 2 on bad arguments or unreadable files.

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

struct Image {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  std::uint32_t at(int x, int y) const {
    std::uint32_t v;
    // x and y lie inside the picture, a few thousand pixels wide at most.
    std::memcpy(&v, pixels.get() + static_cast<std::size_t>(y * w + x) * 4, 4);
    return v;
  }
};

bool load(const char* path, Image& out) {
  int channels = 0;
  out.pixels.reset(stbi_load(path, &out.w, &out.h, &channels, 4));
  if (!out.pixels) std::fprintf(stderr, "%s: cannot read the picture\n", path);
  return out.pixels != nullptr;
}

bool load_pair(const char* a, const char* b, Image& ia, Image& ib) {
  if (!load(a, ia) || !load(b, ib)) return false;
  if (ia.w != ib.w || ia.h != ib.h) {
    std::fprintf(stderr, "%s and %s differ in size\n", a, b);
    return false;
  }
  return true;
}

// Pixels of the rect (clipped to the picture) that differ between the two.
long count_different(const Image& a, const Image& b, int x0, int y0, int w, int h, long& total) {
  long different = 0;
  total = 0;
  for (int y = std::max(0, y0); y < std::min(a.h, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(a.w, x0 + w); ++x) {
      ++total;
      if (a.at(x, y) != b.at(x, y)) ++different;
    }
  }
  return different;
}

int usage() {
  std::fprintf(stderr,
               "usage: check_shots nonblank A.png... | nonblank_rect A.png X Y W H | "
               "differ|same A.png B.png X Y W H | differ_share A.png B.png SHARE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string check = argv[1];
  if (check == "nonblank") {
    for (int i = 2; i < argc; ++i) {
      Image img;
      if (!load(argv[i], img)) return 2;
      std::set<std::uint32_t> colours;
      for (int y = 0; y < img.h && colours.size() < 2; ++y)
        for (int x = 0; x < img.w && colours.size() < 2; ++x) colours.insert(img.at(x, y));
      if (colours.size() < 2) {
        std::fprintf(stderr, "%s: the picture is one colour\n", argv[i]);
        return 1;
      }
    }
    return 0;
  }
  if (check == "nonblank_rect" && argc == 7) {
    Image img;
    if (!load(argv[2], img)) return 2;
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]);
    const int x1 = std::min(img.w, x0 + std::atoi(argv[5])),
              y1 = std::min(img.h, y0 + std::atoi(argv[6]));
    if (x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1) return usage();
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1 && colours.size() < 2; ++y)
      for (int x = x0; x < x1 && colours.size() < 2; ++x) colours.insert(img.at(x, y));
    if (colours.size() < 2) {
      std::fprintf(stderr, "%s: the rect is one colour\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if ((check == "differ" || check == "same") && argc == 8) {
    Image a, b;
    if (!load_pair(argv[2], argv[3], a, b)) return 2;
    long total = 0;
    const long d = count_different(a, b, std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                                   std::atoi(argv[7]), total);
    if (total == 0) return usage();
    if (check == "differ" && d == 0) {
      std::fprintf(stderr, "%s and %s are equal in the rect\n", argv[2], argv[3]);
      return 1;
    }
    if (check == "same" && d != 0) {
      std::fprintf(stderr, "%s and %s differ in %ld of %ld pixels of the rect\n", argv[2], argv[3],
                   d, total);
      return 1;
    }
    return 0;
  }
  if (check == "differ_share" && argc == 5) {
    Image a, b;
    if (!load_pair(argv[2], argv[3], a, b)) return 2;
    long total = 0;
    const long d = count_different(a, b, 0, 0, a.w, a.h, total);
    const double want = std::atof(argv[4]);
    if (static_cast<double>(d) < want * static_cast<double>(total)) {
      std::fprintf(stderr, "%s and %s differ in only %ld of %ld pixels\n", argv[2], argv[3], d,
                   total);
      return 1;
    }
    return 0;
  }
  return usage();
}
