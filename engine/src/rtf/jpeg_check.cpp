#include "rtf/jpeg_check.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace quillo::engine {
namespace {

struct Checker {
  jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
  std::jmp_buf failed;
  bool endedEarly = false;
};

[[noreturn]] void onError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Checker*>(info->err)->failed, 1);
}

// Warnings are counted, not printed; only data ending early fails the check.
void onMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<Checker*>(info->err)->endedEarly = true;
}

// Everything here that needs freeing is libjpeg's, freed by jpeg_destroy_decompress on
// either way out, so the jump back from onError leaves nothing behind.
bool decodes(jpeg_decompress_struct& info, Checker& checker, std::string_view bytes, std::vector<JSAMPLE>& row) {
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  info.scale_num = 1;
  info.scale_denom = 8;
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  jpeg_calc_output_dimensions(&info);
  if (std::size_t{info.output_width} * static_cast<unsigned>(info.output_components) > row.size()) return false;
  jpeg_start_decompress(&info);
  JSAMPROW rows[] = {row.data()};
  while (info.output_scanline < info.output_height && !checker.endedEarly) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
  return !checker.endedEarly;
}

}  // namespace

bool jpegDecodes(std::string_view bytes) {
  // An eighth of the widest JPEG (65535 pixels), four components.
  std::vector<JSAMPLE> row((65535 / 8 + 1) * 4);
  jpeg_decompress_struct info{};
  Checker checker;
  info.err = jpeg_std_error(&checker.manager);
  checker.manager.error_exit = onError;
  checker.manager.emit_message = onMessage;
  jpeg_create_decompress(&info);
  bool ok = false;
  if (setjmp(checker.failed) == 0) ok = decodes(info, checker, bytes, row);
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace quillo::engine
