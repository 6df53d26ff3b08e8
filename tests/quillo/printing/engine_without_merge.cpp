// An engine library that lacks TerMergePrintVB: every other function of the real engine,
// forwarded to it. The real library is opened privately, so that looking the missing
// function up in this one cannot find it there.
#include <dlfcn.h>

#include <cstdlib>

#include "quillo_engine/ter32.h"

namespace {

void* Real(const char* name) {
  static void* library = dlopen(QUILLO_REAL_ENGINE, RTLD_NOW | RTLD_LOCAL);
  void* function = library != nullptr ? dlsym(library, name) : nullptr;
  if (function == nullptr) std::abort();
  return function;
}

}  // namespace

#define FORWARD(name, ...) reinterpret_cast<decltype(&::name)>(Real(#name))(__VA_ARGS__)

extern "C" {

int32_t StrToHandle(const char* text, int32_t length) { return FORWARD(StrToHandle, text, length); }
int32_t CreateTerWindow(uint8_t* args) { return FORWARD(CreateTerWindow, args); }
int32_t CloseTer(int32_t window, int32_t repaint) { return FORWARD(CloseTer, window, repaint); }
int32_t TerSetPrintPreview(int32_t window, int32_t on) { return FORWARD(TerSetPrintPreview, window, on); }
int32_t TerGetPageCount(int32_t window, int32_t* pages, int32_t* scratch) {
  return FORWARD(TerGetPageCount, window, pages, scratch);
}
int32_t TerPrintPreview(int32_t window, int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t page, int32_t scale) {
  return FORWARD(TerPrintPreview, window, dc, left, top, right, bottom, page, scale);
}
int32_t TerPdfStart(const char* file, int32_t* job, const char* a, const char* b, const char* c,
                    const char* d, const char* e, const char* f, const char* g) {
  return FORWARD(TerPdfStart, file, job, a, b, c, d, e, f, g);
}
int32_t TerPdfPrintPage(int32_t window, int32_t job, int32_t all) {
  return FORWARD(TerPdfPrintPage, window, job, all);
}
int32_t TerPdfEnd(int32_t started, int32_t job) { return FORWARD(TerPdfEnd, started, job); }
int32_t TerAttachPainter(void* painter, void* device) { return FORWARD(TerAttachPainter, painter, device); }
int32_t TerAttachPdfOutput(TerTakePdf take, void* user) { return FORWARD(TerAttachPdfOutput, take, user); }
int32_t TerDetachPainter(int32_t dc) { return FORWARD(TerDetachPainter, dc); }

}  // extern "C"
