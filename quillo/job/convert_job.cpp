#include "quillo/job/convert_job.h"

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_document.h"

namespace quillo {

namespace {

std::string ConvertText(RTFDocument& document, std::string_view text) {
  ResetFormatting();
  document.DocumentText(text);
  return document.DocumentRTFText();
}

// Table rows in header and footer get no cell gap.
std::string WithoutCellGap(std::string_view rtf) { return ReplaceAll(rtf, "trgaph60", "trgaph0"); }

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(what); !what.empty() && at != std::string_view::npos;
       at = text.find(what, from)) {
    result.append(text.substr(from, at - from));
    result.append(with);
    from = at + what.size();
  }
  result.append(text.substr(from));
  return result;
}

std::string ConvertJob(const JobTexts& texts, bool international, const CheckFileWriter& writeCheckFile) {
  RTFDocument document;
  document.CreateFontTable(texts.page);

  std::string footer = texts.footer;
  std::string header = texts.header;
  if (!international) {
    footer = ConvertText(document, texts.footer);
    header = ConvertText(document, texts.header);
  }
  header = WithoutCellGap(header);
  footer = WithoutCellGap(footer);

  CheckMarkup(texts.body, writeCheckFile);
  const std::string body = ConvertText(document, texts.body);

  std::string rtf;
  rtf.reserve(texts.page.size() + header.size() + footer.size() + body.size() + 20);
  rtf += texts.page;
  rtf += "{\\header";
  rtf += header;
  rtf += "}{\\footer";
  rtf += footer;
  rtf += "}";
  rtf += body;
  rtf += " }";
  return rtf;
}

}  // namespace quillo
