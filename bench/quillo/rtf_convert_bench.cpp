// Conversion speed of the RTF document model on generated result lists and tables,
// against a plain scan of the same buffer for CR LF (the floor any line reader pays).
//
//   quillo_rtf_bench --benchmark_filter='Body|Scan'     paragraphs: 1, 10, 100 MB
//   quillo_rtf_bench --benchmark_filter=Table            tables: 1,000 to 100,000 rows
//   quillo_rtf_bench --benchmark_filter='Body/1$|Hostile'    hostile markup against 1 MB of text
//   /usr/bin/time -v quillo_rtf_bench --benchmark_filter='ConvertBody/100$'   peak memory
//
// Bound for the hostile bodies of 1 MB (1024 KB): each must convert within 3 times
// BM_ConvertBody/1 and be checked within 3 times BM_CheckBody/1. They are one line of a
// command without its "]" ("[TAB", "[FS", "[LC", or "[TD" as a table row), whose every
// argument runs to the end of the line, and a table whose "[TABLE" argument, half the
// body, gives the borders of every cell. Work that reads such an argument again for
// every command, row or cell grows with the square of the body: a minute for 1 MB.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "quillo/markup/check_markup.h"
#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_document.h"

namespace {

constexpr size_t kMB = 1024 * 1024;
constexpr const char* kPageSetup =
    R"({\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1\fnil\fcharset2 Wingdings;}{\f2\fmodern Courier New;}})";

// One page of a result list in Windows-1250: title, events, competitors on tab stops,
// bold runs, font changes, list paragraphs, keep blocks and a page break.
std::string ResultPage(size_t page) {
  std::string out;
  out += "[FTArial][FS12][AC][B]Orsz\xE1gos Bajnoks\xE1g \x96 Eredm\xE9nylista " + std::to_string(page) +
         "[/B]\r\n";
  out += "[AL][FS9]\r\n";
  for (int event = 0; event < 4; ++event) {
    out += "[KEEP][B]F\xE9rfi " + std::to_string(100 * (event + 1)) + " m, d\xF6nt\xF5[/B]\r\n";
    for (int place = 1; place <= 12; ++place) {
      out += "[TABR10]" + std::to_string(place) +
             ".[TAB15]Kov\xE1"
             "cs P\xE9ter " +
             std::to_string(place) +
             "[TAB80]Budapesti Honv\xE9"
             "d SE[TABRD170][B]" +
             std::to_string(10 + place) + ",4" + std::to_string(place % 10) + "[/B]\r\n";
    }
    out += "[/KEEP][LI5][FTCourier New]sz\xE9l: +1,2 m/s[FTArial][LI0]\r\n";
  }
  out +=
      "[LCl]\xDAj orsz\xE1gos cs\xFA"
      "cs\r\n[-]\xDCgyeletes b\xEDr\xF3: Sz\xFB"
      "cs Istv\xE1n[/-]\r\n";
  out += "[FF]\r\n";
  return out;
}

std::string ResultList(size_t bytes) {
  std::string body;
  body.reserve(bytes + 4096);
  for (size_t page = 1; body.size() < bytes; ++page) body += ResultPage(page);
  return body;
}

std::string ResultTable(size_t rows) {
  std::string body = "[AC][B]Csapatverseny[/B]\r\n[AL][TABLE 1 A]\r\n";
  for (size_t row = 1; row <= rows; ++row) {
    body += "[TR][TD12]" + std::to_string(row) +
            ".[/TD][TD60]Szab\xF3 \xC1"
            "d\xE1m[/TD][TD50]Gy\xF5ri ETO[/TD]";
    body += row % 100 == 1 ? "[TD20]" : "[TD]";
    body += "2:0" + std::to_string(row % 10) + "[/TD][TD30][B]" + std::to_string(row % 1000) +
            "[/B][/TD][/TR]\r\n";
  }
  body += "[/TABLE]\r\nV\xE9ge\r\n";
  return body;
}

std::string Repeated(std::string_view piece, size_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

std::string HostileBody(std::string_view kind, size_t bytes) {
  if (kind == "[TD") return "[TABLE]\r\n[TR]" + Repeated(kind, bytes) + "[/TR]\r\n[/TABLE]\r\n";
  if (kind == "[TABLE")
    return "[TABLE" + std::string(bytes / 2, ' ') + "rb]\r\n" +
           Repeated("[TR][TD10]x[/TD][TD]y[/TD][/TR]\r\n", bytes / 2) + "[/TABLE]\r\n";
  return Repeated(kind, bytes);
}

const std::string& CachedHostile(std::string_view kind, size_t kilobytes) {
  static std::map<std::pair<std::string, size_t>, std::string> bodies;
  auto [it, added] = bodies.try_emplace({std::string(kind), kilobytes});
  if (added) it->second = HostileBody(kind, kilobytes * 1024);
  return it->second;
}

const std::string& CachedBody(size_t megabytes) {
  static std::map<size_t, std::string> bodies;
  auto [it, added] = bodies.try_emplace(megabytes);
  if (added) it->second = ResultList(megabytes * kMB);
  return it->second;
}

const std::string& CachedTable(size_t rows) {
  static std::map<size_t, std::string> tables;
  auto [it, added] = tables.try_emplace(rows);
  if (added) it->second = ResultTable(rows);
  return it->second;
}

void Convert(benchmark::State& state, const std::string& markup) {
  quillo::RTFDocument document;
  document.CreateFontTable(kPageSetup);
  for (auto _ : state) {
    quillo::ResetFormatting();
    document.DocumentText(markup);
    benchmark::DoNotOptimize(document.DocumentRTFText().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markup.size()));
  state.counters["out/in"] =
      static_cast<double>(document.DocumentRTFText().size()) / static_cast<double>(markup.size());
}

void BM_ConvertBody(benchmark::State& state) {
  Convert(state, CachedBody(static_cast<size_t>(state.range(0))));
}

void BM_ScanCRLF(benchmark::State& state) {
  const std::string& body = CachedBody(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    size_t lines = 0;
    const std::string_view text = body;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_ConvertTable(benchmark::State& state) {
  Convert(state, CachedTable(static_cast<size_t>(state.range(0))));
}

void Check(benchmark::State& state, const std::string& markup) {
  for (auto _ : state) {
    const quillo::MarkupCheckResult result = quillo::CheckMarkupText(markup);
    benchmark::DoNotOptimize(result.log.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markup.size()));
}

void BM_CheckBody(benchmark::State& state) { Check(state, CachedBody(static_cast<size_t>(state.range(0)))); }

// Range: kilobytes of the body.
void BM_ConvertHostile(benchmark::State& state, std::string_view kind) {
  Convert(state, CachedHostile(kind, static_cast<size_t>(state.range(0))));
}

void BM_CheckHostile(benchmark::State& state, std::string_view kind) {
  Check(state, CachedHostile(kind, static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_ConvertBody)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBody)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertHostile, Tab, "[TAB")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertHostile, FontSize, "[FS")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertHostile, LeadingChar, "[LC")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertHostile, CellInTable, "[TD")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertHostile, TableArgument, "[TABLE")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHostile, Tab, "[TAB")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHostile, FontSize, "[FS")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHostile, LeadingChar, "[LC")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHostile, CellInTable, "[TD")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHostile, TableArgument, "[TABLE")->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanCRLF)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
