#pragma once
// A multicast delegate: callbacks run in subscription order. Subscribe returns a Subscription
// that the subscriber keeps as a member; when it goes (with its owner), the callback is removed,
// so no event reaches a destroyed object. Callbacks added while the event is being raised wait
// for the next raise, and one removed during a raise is skipped from then on, so dispatch never
// walks a vector that changes under it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Subscription;

namespace event_detail {

// The side of an event a Subscription can reach; it outlives the event only as long as a
// Subscription still points at it.
class Subscribers {
 public:
  virtual ~Subscribers() = default;
  virtual void Remove(uint64_t id) = 0;
};

}  // namespace event_detail

// Owns one callback's place in an event. Move-only; Reset or destruction unsubscribes, and an
// event destroyed first leaves it harmlessly empty.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<event_detail::Subscribers> event, uint64_t id) : event_(std::move(event)), id_(id) {}
  Subscription(Subscription&& other) noexcept : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::move(other.event_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto event = event_.lock()) event->Remove(id_);
    event_.reset();
    id_ = 0;
  }
  bool active() const { return id_ != 0 && !event_.expired(); }

 private:
  std::weak_ptr<event_detail::Subscribers> event_;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : list_(std::make_shared<List>()) { list_->live = &live_; }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // A raise under way keeps the list alive past the event; it must not count into freed memory.
  ~Event() { list_->live = nullptr; }

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    uint64_t id = ++list_->lastId;
    (list_->depth > 0 ? list_->added : list_->entries).push_back({id, std::move(handler), false});
    ++live_;
    return Subscription(list_, id);
  }
  void Clear() {
    for (Entry& e : list_->entries) e.removed = true;
    list_->added.clear();
    live_ = 0;
    list_->Compact();
  }
  // Kept in the event itself: hundreds of figures ask every frame whether anyone listens.
  size_t Count() const { return live_; }

  void Invoke(Args... args) {
    std::shared_ptr<List> list = list_;  // a callback may destroy this event's owner
    ++list->depth;
    for (size_t i = 0; i < list->entries.size(); ++i)
      if (!list->entries[i].removed) list->entries[i].handler(args...);
    --list->depth;
    list->Compact();
  }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
    bool removed;  // the handler is kept until Compact: it may be the one running
  };
  struct List : event_detail::Subscribers {
    std::vector<Entry> entries;
    std::vector<Entry> added;  // subscribed during a raise
    int depth = 0;
    uint64_t lastId = 0;
    size_t* live = nullptr;  // the event's count of handlers not removed; null once it is gone

    void Remove(uint64_t id) override {
      size_t gone = 0;
      for (Entry& e : entries)
        if (e.id == id && !e.removed) {
          e.removed = true;
          ++gone;
        }
      gone += std::erase_if(added, [id](const Entry& e) { return e.id == id; });
      if (live) *live -= gone;
      Compact();
    }
    // Only between raises: removed entries go and those added during the raise join.
    void Compact() {
      if (depth > 0) return;
      std::erase_if(entries, [](const Entry& e) { return e.removed; });
      for (Entry& e : added) entries.push_back(std::move(e));
      added.clear();
    }
  };
  std::shared_ptr<List> list_;
  size_t live_ = 0;
};
