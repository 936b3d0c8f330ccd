#pragma once
// Items made on a thread of their own and taken on the calling one, in order, so that making them
// (reading a journal) and taking them (writing an export) go on side by side.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace morvek {

// Items go over in batches of kBatch, a few batches waiting at most.
template <class T, std::size_t kBatch = 64>
class HandOver {
 public:
  // Raised to the making side once the taking side has given up.
  struct Stopped {};

  // The making side.
  void Give(T&& item) {
    batch_.push_back(std::move(item));
    if (batch_.size() == kBatch) Send();
  }
  // Sends what is left; failure, when given, is raised to the taking side after the items before
  // it.
  void Finish(std::exception_ptr failure) {
    try {
      if (!batch_.empty()) Send();
    } catch (const Stopped&) {
    }
    const std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    finished_ = true;
    changed_.notify_all();
  }

  // The taking side: every item until Finish. When take raises, the making side is stopped and
  // what take raised passed on.
  void TakeAll(const std::function<void(T&&)>& take) {
    try {
      std::vector<T> batch;
      while (Receive(batch))
        for (T& item : batch) take(std::move(item));
    } catch (...) {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
      changed_.notify_all();
      throw;
    }
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr std::size_t kWaiting = 4;

  void Send() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || waiting_.size() < kWaiting; });
    if (stopped_) throw Stopped{};
    waiting_.push_back(std::move(batch_));
    batch_.clear();
    changed_.notify_all();
  }
  bool Receive(std::vector<T>& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
    if (waiting_.empty()) return false;
    batch = std::move(waiting_.front());
    waiting_.pop_front();
    changed_.notify_all();
    return true;
  }

  std::vector<T> batch_;  // the making side's own
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<T>> waiting_;
  bool finished_ = false, stopped_ = false;
  std::exception_ptr failure_;
};

// Runs make on a thread of its own, handing each item it gives to take on this one; raises what
// take raised, or else what make did, once make has stopped.
template <class T, std::size_t kBatch = 64>
void MakeAside(const std::function<void(const std::function<void(T&&)>& give)>& make,
               const std::function<void(T&&)>& take) {
  HandOver<T, kBatch> handOver;
  const std::jthread maker([&] {
    std::exception_ptr failure;
    try {
      make([&handOver](T&& item) { handOver.Give(std::move(item)); });
    } catch (const typename HandOver<T, kBatch>::Stopped&) {
    } catch (...) {
      failure = std::current_exception();
    }
    handOver.Finish(failure);
  });
  handOver.TakeAll(take);
}

}  // namespace morvek
