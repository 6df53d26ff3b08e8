/*
 * Maps a family name and a bold/italic choice to an installed font file, for six fixed families
 * only. kKnown holds each family's folder and its four file names. Paths joins them into full
 * paths once, on the first call, and keeps them for the rest of the run, so the pointer returned
 * stays valid after the call. Whether the file exists is checked again on every call.
 */
#include "fonts/known_faces.h"

#include <sys/stat.h>

#include <array>
#include <string>

namespace quillo::engine {
namespace {

// One standard family: its name as callers pass it, the folder its files sit in, and the file
// names in style-index order.
struct KnownFamily {
  std::string_view family;
  std::string_view folder;
  // Regular, bold, italic, bold italic.
  std::array<std::string_view, 4> files;
};

constexpr std::string_view kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu/";

constexpr std::array<KnownFamily, 6> kKnown{{
    {"Liberation Sans",
     kLiberation,
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"Liberation Serif",
     kLiberation,
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Liberation Mono",
     kLiberation,
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {"DejaVu Sans",
     kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Serif",
     kDejaVu,
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono",
     kDejaVu,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
}};

// Every path once, NUL-terminated, so that callers may keep the pointer.
struct Paths {
  Paths() {
    for (std::size_t f = 0; f < kKnown.size(); ++f)
      for (std::size_t s = 0; s < 4; ++s) {
        std::string_view folder = kKnown[f].folder, file = kKnown[f].files[s];
        // Each path is the folder followed by the file name. Every folder ends in a slash, so
        // nothing is added between them.
        text[f][s].assign(folder).append(file);
      }
  }
  std::array<std::array<std::string, 4>, kKnown.size()> text;
};

}  // namespace

const char* knownFaceFile(std::string_view family, bool bold, bool italic) {
  // Built on the first call only. Function-local static initialisation is thread-safe in C++11 and
  // later.
  static const Paths paths;
  for (std::size_t f = 0; f < kKnown.size(); ++f) {
    // Family names must match exactly, case included. An unknown family falls through to null.
    if (kKnown[f].family != family) continue;
    // The style index follows the order of files: bold adds 1 and italic adds 2. So bold and
    // italic together give 1 + 2 = 3, the bold italic file.
    const std::string& path = paths.text[f][(bold ? 1 : 0) + (italic ? 2 : 0)];
    struct stat info {};
    // A missing file or a path that is not a regular file gives null. There is no fallback to
    // another style of the same family.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path.c_str() : nullptr;
  }
  return nullptr;
}

}  // namespace quillo::engine
