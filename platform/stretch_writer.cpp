#include "platform/stretch_writer.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/background.h"
#include "platform/memory.h"

namespace {

// The odd stretches' texts on their way from the second thread to the file.
// At most two buffers are out at a time, so the second thread runs at most a
// stretch ahead and the same few buffers go round, paged in once.
class Handover {
 public:
  Handover(std::size_t count, std::size_t stretch_bytes)
      : texts_(count), states_(count, kPending), errors_(count), stretch_bytes_(stretch_bytes) {}

  // Second thread: a buffer to fill, once one is free; false once stopped.
  bool Take(std::string& buffer) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || out_ < 2; });
    if (stopped_) return false;
    ++out_;
    if (!spares_.empty()) {
      buffer = std::move(spares_.back());
      spares_.pop_back();
    }
    lock.unlock();
    // Room for a stretch at once: growing would page the buffer in again and again.
    TryReserve(buffer, stretch_bytes_);
    return true;
  }

  void Hand(std::size_t k, std::string text, bool written, std::exception_ptr error) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_[k] = std::move(text);
      errors_[k] = error;
      states_[k] = error ? kThrew : written ? kWritten : kFailed;
    }
    changed_.notify_all();
  }

  // Calling thread: waits for stretch k. Its text, or false; rethrows.
  bool Receive(std::size_t k, std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this, k] { return states_[k] != kPending; });
    if (states_[k] == kThrew) std::rethrow_exception(errors_[k]);
    if (states_[k] == kFailed) return false;
    text = std::move(texts_[k]);
    return true;
  }

  void GiveBack(std::string buffer) {
    buffer.clear();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      spares_.push_back(std::move(buffer));
      --out_;
    }
    changed_.notify_all();
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  enum State { kPending, kWritten, kFailed, kThrew };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> texts_;
  std::vector<State> states_;
  std::vector<std::exception_ptr> errors_;
  std::vector<std::string> spares_;
  const std::size_t stretch_bytes_;
  int out_ = 0;
  bool stopped_ = false;
};

void WriteOddStretches(Handover& handover, std::size_t count, const WriteStretch& write) {
  for (std::size_t k = 1; k < count; k += 2) {
    std::string buffer;
    if (!handover.Take(buffer)) return;
    bool written = false;
    std::exception_ptr error;
    try {
      std::unique_ptr<TextWriter> memory = MemoryTextWriter(buffer);
      written = write(k, 1, *memory) && memory->Finish(/*sync=*/false);
    } catch (...) {
      error = std::current_exception();
    }
    handover.Hand(k, std::move(buffer), written, error);
    if (!written) return;
  }
}

}  // namespace

bool WriteStretchesInOrder(TextWriter& output, std::size_t count, std::size_t stretch_bytes,
                           const WriteStretch& write, bool thread) {
  Handover handover(count, stretch_bytes);
  const Background<void> second([&] { WriteOddStretches(handover, count, write); },
                                thread && count > 1);
  if (!second.running()) {
    for (std::size_t k = 0; k < count; ++k) {
      if (!write(k, 0, output)) return false;
    }
    return true;
  }
  // However this ends, the second thread stops at its next stretch, and is
  // waited for before the handover goes.
  struct StopOnReturn {
    Handover& handover;
    ~StopOnReturn() { handover.Stop(); }
  } stop_on_return{handover};
  for (std::size_t k = 0; k < count && !output.Failed(); ++k) {
    if (k % 2 == 0) {
      if (!write(k, 0, output)) return false;
      continue;
    }
    std::string text;
    if (!handover.Receive(k, text)) return false;
    output.WriteAsIs(text);
    handover.GiveBack(std::move(text));
  }
  return true;
}
