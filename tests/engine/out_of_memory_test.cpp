// Memory running out while reading or laying out is a failure the caller hears of, not
// an exception that ends the program.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string>
#include <string_view>

#include "failing_allocations.h"
#include "quillo_engine/engine.h"

namespace quillo::engine {
namespace {

constexpr std::size_t kLargeAllocation = std::size_t{1} << 20;

// One paragraph of 1.2 MB: reading it needs a block larger than kLargeAllocation.
std::string longParagraph() {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int i = 0; i < 300000; ++i) rtf += "szo ";
  return rtf + "}";
}

TEST(OutOfMemoryTest, LoadingReportsItInsteadOfThrowing) {
  const std::string rtf = longParagraph();
  {
    const test::FailingLargeAllocations full(kLargeAllocation);
    const LoadedDocument loaded = loadDocument(rtf);
    EXPECT_EQ(loaded.document, nullptr);
    EXPECT_EQ(loaded.error, "out of memory");
  }
  const LoadedDocument loaded = loadDocument(rtf);  // the same text, with memory to spare
  ASSERT_NE(loaded.document, nullptr) << loaded.error;
  EXPECT_GT(loaded.document->pageCount(), 1);
}

TEST(OutOfMemoryTest, ConstructingThrowsBadAllocForTheCallerToCatch) {
  const std::string rtf = longParagraph();
  const test::FailingLargeAllocations full(kLargeAllocation);
  EXPECT_THROW(RenderedDocument{rtf}, std::bad_alloc);
}

// The text's bytes cannot even be read: a refusal by size must not touch them.
TEST(OutOfMemoryTest, ATextOverTheLimitIsRefusedUnread) {
  const std::size_t size = kMaxRtfSize + 1;
  void* bytes = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(bytes, MAP_FAILED);
  const std::string_view rtf(static_cast<const char*>(bytes), size);
  const LoadedDocument loaded = loadDocument(rtf);
  EXPECT_EQ(loaded.document, nullptr);
  EXPECT_EQ(loaded.error, "larger than 256 MiB");
  EXPECT_THROW(RenderedDocument{rtf}, std::length_error);
  ::munmap(bytes, size);
}

}  // namespace
}  // namespace quillo::engine
