// Helpers of the preview and PDF tests: small documents, an engine window loaded the way
// Preview loads it, and scoped changes of the process's state.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace quillo {
class frmPreview;
}

namespace quillo::test {

// Three A4 pages, "One", "Two" and "Three", one word each.
inline constexpr const char* kThreePages =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838 \\f0\\fs24 "
    "One\\page Two\\page Three\\par}";
inline constexpr const char* kOnePage =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838 \\f0\\fs24 Alone\\par}";

// The text in the preview's engine window (PreviewTerArgs), closed again at the end.
class PreviewDocument {
 public:
  explicit PreviewDocument(const std::string& rtf);
  ~PreviewDocument();
  PreviewDocument(const PreviewDocument&) = delete;
  PreviewDocument& operator=(const PreviewDocument&) = delete;
  int32_t Window() const { return m_Window; }

 private:
  int32_t m_Window;
};

// Shows the window in normal state with this client-area ("inner") size and lets it lay
// itself out.
void ShowAtInnerSize(frmPreview& window, QSize inner);

// Lets every pending event run, the deferred ones included.
void SettleEvents();

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder);
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace quillo::test

// Readable failures for the Qt values the tests compare.
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
