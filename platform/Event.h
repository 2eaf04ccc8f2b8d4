#pragma once
// A multicast delegate: callbacks run in subscription order. Callbacks added while the event is
// being raised wait for the next raise, and a Clear during a raise takes effect when it ends, so
// dispatch never walks a vector that changes under it.

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) {
    (depth_ > 0 ? added_ : handlers_).push_back(std::move(handler));
  }
  Event& operator+=(Handler handler) {
    Subscribe(std::move(handler));
    return *this;
  }
  void Clear() {
    if (depth_ > 0) {
      clearRequested_ = true;
      added_.clear();
    } else {
      handlers_.clear();
    }
  }
  size_t Count() const { return handlers_.size() + added_.size(); }

  void Invoke(Args... args) {
    ++depth_;
    for (size_t i = 0; i < handlers_.size() && !clearRequested_; ++i) handlers_[i](args...);
    if (--depth_ == 0) {
      if (clearRequested_) handlers_.clear();
      clearRequested_ = false;
      for (auto& h : added_) handlers_.push_back(std::move(h));
      added_.clear();
    }
  }

 private:
  std::vector<Handler> handlers_;
  std::vector<Handler> added_;
  int depth_ = 0;
  bool clearRequested_ = false;
};
