#pragma once
// Nodes of a node-based map made ahead, so that the map takes new entries in play without
// allocating: a new entry reuses a spare node and the storage its value kept, and an entry let
// go becomes a spare again while there is room (the room reserved is the most kept).

#include <cstddef>
#include <utility>
#include <vector>

template <class Map>
class SpareNodes {
 public:
  using Node = typename Map::node_type;

  void Reserve(size_t most) { nodes_.reserve(most); }
  size_t size() const { return nodes_.size(); }

  // Makes spares until there are `count`; make(i) gives the i-th one's key and value, and keys
  // made together must differ.
  template <class Make>
  void TopUp(size_t count, Make&& make) {
    Map made;
    for (size_t i = nodes_.size(); i < count; ++i) made.emplace(make(i));
    while (!made.empty()) nodes_.push_back(made.extract(made.begin()));
  }

  // A spare, its key and value as they were left for the caller to set; empty when none is left.
  Node Take() {
    if (nodes_.empty()) return {};
    Node node = std::move(nodes_.back());
    nodes_.pop_back();
    return node;
  }

  void Give(Node&& node) {
    if (nodes_.size() < nodes_.capacity()) nodes_.push_back(std::move(node));
  }

 private:
  std::vector<Node> nodes_;
};
