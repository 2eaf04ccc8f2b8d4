#pragma once
// Reads the figures and legacy clips of assets/animations.json into their records. Every check
// that fails names the field by its path ("figures.chef.bones[2].parent") and what is wrong, so
// an artist can fix the file; nothing throws.
//
// File shape:
//   { "figures": { NAME: { "bones": [ {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"} ],
//                          "slots": [ {"name", "bone", "attachment", "color"} ],
//                          "skins": { SKIN: { SLOT: { ATTACHMENT: {"sprite", "x", "y", "rotation",
//                                                                  "width", "height", "color"} } } },
//                          "animations": { CLIP: { "duration",
//                                                  "bones": { BONE: { "rotate": [[t, deg]],
//                                                                     "translate": [[t, x, y]],
//                                                                     "scale": [[t, x, y]] } },
//                                                  "slots": { SLOT: [[t, ATTACHMENT or null]] },
//                                                  "events": [[t, NAME]] } } } },
//     "legacy": { CLIP: { "length", "loop", "keys": [ {"time", "scale", "alpha", "x", "y"} ] } } }

#include <string>

#include "platform/Json.h"
#include "platform/anim/SkeletonData.h"

class SkeletonParser {
 public:
  // False with `error` set; `out` is then incomplete and must not be used.
  static bool ParseFigure(const Json& json, const std::string& path, SkeletonData& out, std::string& error);
  static bool ParseLegacyClip(const Json& json, const std::string& path, LegacyClipData& out, std::string& error);

 private:
  static bool ParseBones(const Json& json, const std::string& path, SkeletonData& out, std::string& error);
  static bool ParseSlots(const Json& json, const std::string& path, SkeletonData& out, std::string& error);
  static bool ParseSkins(const Json& json, const std::string& path, SkeletonData& out, std::string& error);
  static bool ParseAttachment(const Json& json, const std::string& path, AttachmentData& out, std::string& error);
  static bool ParseAnimation(const Json& json, const std::string& path, const SkeletonData& figure,
                             AnimationData& out, std::string& error);
  static bool ParseBoneTimeline(const Json& json, const std::string& path, float duration, BoneTimeline& out,
                                std::string& error);
  static bool ParseSlotTimeline(const Json& json, const std::string& path, float duration, SlotTimeline& out,
                                std::string& error);
  static bool ParseEvents(const Json& json, const std::string& path, float duration, AnimationData& out,
                          std::string& error);
};
