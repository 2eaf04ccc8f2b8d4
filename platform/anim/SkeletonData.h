#pragma once
// The read-only records of a figure as loaded from assets/animations.json: bones with their setup
// pose, slots in draw order, skins that hold the pictures, and clips with their keyframes and
// named events. Lengths are world units of the figure before scaling, times are seconds, angles
// degrees counter-clockwise. A figure faces right in its setup pose.

#include <string>
#include <utility>
#include <vector>

#include "platform/Color.h"

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for the root
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
};

// A picture placed on its slot's bone; (x, y) is the centre of the picture in bone space.
struct AttachmentData {
  std::string sprite;  // SVG asset name, relative to assets/art without the extension
  float x = 0, y = 0;
  float rotation = 0;
  float width = 1, height = 1;
  Color color = Color::White();  // multiplies the picture (white parts take the colour)
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty: nothing
  Color color = Color::White();
};

// Pictures by slot and attachment name. A figure's first skin is "default": the fallback for any
// picture that the selected skin does not replace.
struct SkinData {
  std::string name;
  std::vector<std::vector<std::pair<std::string, AttachmentData>>> bySlot;

  const AttachmentData* Find(int slot, const std::string& attachment) const {
    if (slot < 0 || slot >= static_cast<int>(bySlot.size())) return nullptr;
    for (const auto& [name_, data] : bySlot[slot])
      if (name_ == attachment) return &data;
    return nullptr;
  }
};

struct RotateKey {
  float time = 0;
  float angle = 0;  // added to the setup rotation
};

struct VectorKey {
  float time = 0;
  float x = 0, y = 0;  // translation: added to the setup position; scale: multiplies it
};

struct BoneTimeline {
  int bone = 0;
  std::vector<RotateKey> rotate;
  std::vector<VectorKey> translate;
  std::vector<VectorKey> scale;
};

struct AttachmentKey {
  float time = 0;
  std::string attachment;  // empty hides the slot
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct EventKey {
  float time = 0;
  std::string name;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // ordered by time
};

struct SkeletonData {
  std::string name;
  std::vector<BoneData> bones;  // parents come before their children
  std::vector<SlotData> slots;  // draw order, back to front
  std::vector<SkinData> skins;  // skins[0] is "default"
  std::vector<AnimationData> animations;

  template <class T>
  static int IndexOf(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].name == name) return static_cast<int>(i);
    return -1;
  }
  int FindBone(const std::string& n) const { return IndexOf(bones, n); }
  int FindSlot(const std::string& n) const { return IndexOf(slots, n); }
  const SkinData* FindSkin(const std::string& n) const {
    int i = IndexOf(skins, n);
    return i < 0 ? nullptr : &skins[i];
  }
  const AnimationData* FindAnimation(const std::string& n) const {
    int i = IndexOf(animations, n);
    return i < 0 ? nullptr : &animations[i];
  }
};

// A clip of the legacy animation component: a curve of uniform scale, alpha and offset.
struct LegacyKey {
  float time = 0;
  float scale = 1;
  float alpha = 1;
  float x = 0, y = 0;  // offset from the object's resting position, world units
};

struct LegacyClipData {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<LegacyKey> keys;  // ordered by time
};
