// Throughput of MD5 and base64 on 1, 16 and 256 MiB. With --data-dir=DIR the data comes
// from DIR/data-<n>M.bin and DIR/data-<n>M.b64 (the files run-md5-base64.sh also hands to
// md5sum and base64), and the file rows read and write real files as the uploader does.
// Without it the data is generated in memory and only the memory rows run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "uploader/util/md5.h"
#include "uploader/util/utils.h"

namespace {

constexpr int kSizesMiB[] = {1, 16, 256};

std::string dataDir;

std::string PseudoRandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (std::size_t i = 0; i < size; i += 8) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    std::memcpy(&bytes[i], &state, std::min<std::size_t>(8, size - i));
  }
  return bytes;
}

std::string BinaryPath(int mib) { return dataDir + "/data-" + std::to_string(mib) + "M.bin"; }
std::string Base64Path(int mib) { return dataDir + "/data-" + std::to_string(mib) + "M.b64"; }
// The uploader writes only regular files (a device under the name is refused), so the output
// is a real file, replaced on every round as the uploader replaces its files.
std::string OutputPath() { return dataDir + "/bench-output.tmp"; }

// Plain data of each size, loaded once and shared by all rows.
const std::string& Plain(int mib) {
  static std::map<int, std::string> cache;
  auto& data = cache[mib];
  if (data.empty())
    data = dataDir.empty() ? PseudoRandomBytes(std::size_t(mib) << 20)
                           : uploader::ReadFileContent(BinaryPath(mib), false);
  return data;
}

const std::string& Encoded(int mib) {
  static std::map<int, std::string> cache;
  auto& data = cache[mib];
  if (data.empty()) data = uploader::Base64Encode(Plain(mib));
  return data;
}

// Every row counts the plain size, so encode and decode speeds compare directly.
void CountPlainBytes(benchmark::State& state, int mib) {
  state.SetBytesProcessed(state.iterations() * (std::int64_t(mib) << 20));
}

void Md5Memory(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  const std::string& data = Plain(mib);
  for (auto _ : state) benchmark::DoNotOptimize(uploader::MD5().DigestStrToHexStr(data));
  CountPlainBytes(state, mib);
}

void Base64EncodeMemory(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  const std::string& data = Plain(mib);
  for (auto _ : state) benchmark::DoNotOptimize(uploader::Base64Encode(data));
  CountPlainBytes(state, mib);
}

void Base64DecodeMemory(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  const std::string& data = Encoded(mib);
  for (auto _ : state) benchmark::DoNotOptimize(uploader::Base64Decode(data));
  CountPlainBytes(state, mib);
}

void Md5File(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(uploader::MD5().DigestFileToHexStr(BinaryPath(mib)));
  CountPlainBytes(state, mib);
}

// File to file, the output flushed and renamed into place as the uploader writes it.
void Base64EncodeFile(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::string text = uploader::ReadFileContent(BinaryPath(mib), false);
    uploader::WriteFileContent(OutputPath(), uploader::Base64Encode(text), false);
  }
  CountPlainBytes(state, mib);
}

void Base64DecodeFile(benchmark::State& state) {
  const int mib = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::string text = uploader::ReadFileContent(Base64Path(mib), false);
    uploader::WriteFileContent(OutputPath(), uploader::Base64Decode(text), false);
  }
  CountPlainBytes(state, mib);
}

void Register(const char* name, void (*function)(benchmark::State&)) {
  auto* bench = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
  for (const int mib : kSizesMiB) bench->Arg(mib);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--data-dir=", 11) == 0) dataDir = argv[i] + 11;
  Register("md5/memory", Md5Memory);
  Register("base64-encode/memory", Base64EncodeMemory);
  Register("base64-decode/memory", Base64DecodeMemory);
  if (!dataDir.empty()) {
    Register("md5/file", Md5File);
    Register("base64-encode/file", Base64EncodeFile);
    Register("base64-decode/file", Base64DecodeFile);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
