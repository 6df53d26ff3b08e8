#include "quillo_engine/document.h"

namespace quillo::engine {

const FontEntry* Document::font(int number) const {
  for (const FontEntry& entry : fonts)
    if (entry.number == number) return &entry;
  return nullptr;
}

}  // namespace quillo::engine
