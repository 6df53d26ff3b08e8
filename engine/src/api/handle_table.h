// The numbers the C surface hands out instead of pointers: one table for every kind of
// object, numbers from 1 upwards and never reused, so that a stale or forged number can
// only miss.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace quillo::engine {

template <typename... Kinds>
class HandleTable {
 public:
  // Stores the object; 0 when the numbers have run out.
  template <typename T>
  int32_t add(std::shared_ptr<T> object) {
    std::lock_guard lock(mutex_);
    if (next_ == INT32_MAX) return 0;
    const int32_t number = next_++;
    entries_.emplace(number, Entry(std::move(object)));
    return number;
  }

  // The object of that number and kind, or null.
  template <typename T>
  std::shared_ptr<T> find(int32_t number) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(number);
    if (it == entries_.end()) return nullptr;
    const auto* object = std::get_if<std::shared_ptr<T>>(&it->second);
    return object != nullptr ? *object : nullptr;
  }

  // Removes the object of that number and kind and hands it back, or null.
  template <typename T>
  std::shared_ptr<T> take(int32_t number) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(number);
    if (it == entries_.end()) return nullptr;
    auto* object = std::get_if<std::shared_ptr<T>>(&it->second);
    if (object == nullptr) return nullptr;
    std::shared_ptr<T> taken = std::move(*object);
    entries_.erase(it);
    return taken;
  }

 private:
  using Entry = std::variant<std::shared_ptr<Kinds>...>;
  mutable std::mutex mutex_;
  std::map<int32_t, Entry> entries_;
  int32_t next_ = 1;
};

}  // namespace quillo::engine
