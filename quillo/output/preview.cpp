// The print preview of an RTF text.
#include <exception>
#include <string_view>

#include "quillo/job/error.h"
#include "quillo/job/messages.h"
#include "quillo/output/frm_preview.h"
#include "quillo/output/preview_host.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"
#include "quillo/output/window_display.h"

namespace quillo {

namespace {

constexpr std::string_view kPreviewError = "Hiba a Preview f\xFCggv\xE9nyben: ";
constexpr const char* kNoDisplayDescription = "No display: the preview window cannot be shown";
constexpr int32_t kTrue = -1;

// Loads the text, shows the window until it is closed and closes the engine window;
// returns the error the window's handlers passed on.
std::exception_ptr ShowPreview(std::string& buffer) {
  PreviewHost& host = CurrentPreviewHost();
  if (!host.CanShow()) throw Error(kNoDisplayError, kNoDisplayDescription);
  const int32_t window = LoadPreviewDocument(buffer);
  std::exception_ptr passedOn;
  {
    frmPreview form(window);
    form.buffer = buffer;
    host.ShowModal(form);
    passedOn = form.PassedOnError();
  }
  ter::CloseTer(window, kTrue);
  return passedOn;
}

}  // namespace

TerArgs& PreviewTerArgs() {
  static TerArgs args{};
  return args;
}

int32_t LoadPreviewDocument(const std::string& text) {
  TerArgs& args = PreviewTerArgs();
  args = MakeTerArgs(ter::StrToHandle(text), ter::TextLength(text));
  ter::CreateTerWindow(args);
  return args.Window;
}

void Preview(std::string& buffer) {
  std::exception_ptr passedOn;
  try {
    passedOn = ShowPreview(buffer);
  } catch (const std::exception& error) {
    std::string text(kPreviewError);
    text += error.what();
    ShowMessage(text);
  }
  // What printing or the PDF export raised from the window is not the preview's to handle.
  if (passedOn) std::rethrow_exception(passedOn);
}

}  // namespace quillo
