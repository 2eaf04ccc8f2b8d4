/*
 * Turns the JSON of one figure or one legacy clip into records, replacing the names of bones and
 * slots with indices. A figure is read in the order bones, slots, skins, clips, because each stage
 * looks up what the earlier ones stored in the same output. A method returns false at the first
 * fault, with the field's path and the reason in `error`, and its callers pass that straight up.
 * The output may then be half filled, so it is usable only after a result of true. Key times go
 * through one shared check, which keeps each list ordered and within its clip.
 */
#include "platform/anim/SkeletonParser.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

void Fail(std::string& error, const std::string& path, const std::string& what) { error = path + ": " + what; }

// Gives list elements their place in an error path: "figures.chef.bones" with 2 becomes
// "figures.chef.bones[2]".
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// A stream prints 1.5 as "1.5", where std::to_string would give "1.500000" in the error text.
std::string Text(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

bool IsFiniteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// An optional number member: absent keeps `out`; present must be a finite number.
bool OptionalNumber(const Json& obj, const char* key, const std::string& path, float& out, std::string& error) {
  // A null member counts as present and is refused; only a missing one keeps the default already
  // in `out`.
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!IsFiniteNumber(*it)) {
    Fail(error, path + "." + key, "must be a number");
    return false;
  }
  out = it->get<float>();
  return true;
}

// An absent member, one of another type and an empty text all give the same error, so a caller
// that gets true holds a name it can look up.
bool RequiredString(const Json& obj, const char* key, const std::string& path, std::string& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    Fail(error, path + "." + key, "must be a non-empty text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool OptionalColor(const Json& obj, const std::string& path, Color& out, std::string& error) {
  auto it = obj.find("color");
  if (it == obj.end()) return true;
  // A value that is not a text becomes an empty one here, which the length test below then
  // refuses.
  const std::string text = it->is_string() ? it->get<std::string>() : std::string();
  unsigned value = 0;
  int used = 0;
  // %n stores how many characters %x consumed, so the whole text must be hex digits. For "#12345G"
  // the scan stops after 5, and 5 + 1 is not 7, so the colour is refused.
  bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            std::sscanf(text.c_str() + 1, "%x%n", &value, &used) == 1 && used + 1 == static_cast<int>(text.size());
  if (!ok) {
    Fail(error, path + ".color", "must be a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return false;
  }
  // Six digits carry no alpha, so they move up one byte and get an opaque FF: "#FF8000" becomes
  // 0xFF8000FF. Eight digits are already in that layout.
  out = Color::FromHex(text.size() == 7 ? (value << 8) | 0xFF : value);
  return true;
}

// Keys must be ordered in time and lie within the clip.
bool CheckKeyTime(const Json& time, const std::string& path, float duration, float previous, float& out,
                  std::string& error) {
  // `path` is used as given, so the caller includes the key's index in it.
  if (!IsFiniteNumber(time)) {
    Fail(error, path, "the time must be a number");
    return false;
  }
  out = time.get<float>();
  // The small margin lets through a last key that rounding put just past the end: with a duration
  // of 1, a time of 1.00005 passes and is stored unchanged, so a key may lie slightly beyond the
  // duration.
  if (out < 0 || out > duration + 1e-4f) {
    Fail(error, path, "time " + Text(out) + " is outside the clip (0 to " + Text(duration) + ")");
    return false;
  }
  // Equal times are allowed, so two keys can share a moment and keep their order in the list.
  if (out < previous) {
    Fail(error, path, "time " + Text(out) + " comes before the previous key");
    return false;
  }
  return true;
}

// [[t, v...], ...] with `values` numbers after the time.
bool NumberKeys(const Json& json, const std::string& path, float duration, size_t values,
                std::vector<std::vector<float>>& out, std::string& error) {
  if (!json.is_array()) {
    Fail(error, path, "must be a list of keys");
    return false;
  }
  // Times below 0 are refused, so starting from 0 puts no extra limit on the first key.
  float previous = 0;
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& key = json[i];
    std::string at = Index(path, i);
    // The size counts the time too: a rotate key such as [0.5, 30] has 2 items for `values` = 1,
    // and a translate key such as [0.5, 1, 2] has 3 for `values` = 2.
    if (!key.is_array() || key.size() != values + 1) {
      Fail(error, at, "must be [time" + std::string(values == 1 ? ", value]" : ", x, y]"));
      return false;
    }
    // Item 0 of the row is the time and the values follow from index 1, the same layout as in the
    // JSON.
    std::vector<float> row(values + 1);
    if (!CheckKeyTime(key[0], at, duration, previous, row[0], error)) return false;
    for (size_t v = 1; v <= values; ++v) {
      if (!IsFiniteNumber(key[v])) {
        Fail(error, at, "values must be numbers");
        return false;
      }
      row[v] = key[v].get<float>();
    }
    previous = row[0];
    out.push_back(std::move(row));
  }
  return true;
}

}  // namespace

// Expects an `out` without bones, slots or skins, since the stages append to it and look names up
// in it. The caller sets the figure's name.
bool SkeletonParser::ParseFigure(const Json& json, const std::string& path, SkeletonData& out, std::string& error) {
  if (!json.is_object()) {
    Fail(error, path, "must be an object");
    return false;
  }
  // The order matters: slots name bones, skins are sized by the number of slots, and clips refer
  // to both. The || stops at the first stage that fails, so `error` keeps that stage's message.
  if (!ParseBones(json, path, out, error) || !ParseSlots(json, path, out, error) ||
      !ParseSkins(json, path, out, error))
    return false;
  auto it = json.find("animations");
  // A figure without clips is valid and simply has an empty list.
  if (it == json.end()) return true;
  if (!it->is_object()) {
    Fail(error, path + ".animations", "must be an object of clips by name");
    return false;
  }
  for (const auto& [name, clip] : it->items()) {
    AnimationData animation;
    animation.name = name;
    if (!ParseAnimation(clip, path + ".animations." + name, out, animation, error)) return false;
    out.animations.push_back(std::move(animation));
  }
  return true;
}

// Each bone is appended only after its own checks, so a name lookup sees just the bones before it.
// That gives the order the records promise, parents before children, and rules out cycles: a bone
// that names itself or a later one as parent is refused.
bool SkeletonParser::ParseBones(const Json& json, const std::string& path, SkeletonData& out, std::string& error) {
  auto it = json.find("bones");
  if (it == json.end() || !it->is_array() || it->empty()) {
    Fail(error, path + ".bones", "must be a non-empty list of bones");
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& b = (*it)[i];
    std::string at = Index(path + ".bones", i);
    BoneData bone;
    if (!b.is_object()) {
      Fail(error, at, "must be an object");
      return false;
    }
    if (!RequiredString(b, "name", at, bone.name, error)) return false;
    if (out.FindBone(bone.name) >= 0) {
      Fail(error, at + ".name", "\"" + bone.name + "\" is used by an earlier bone");
      return false;
    }
    if (auto p = b.find("parent"); p != b.end()) {
      // A parent that is not a text gets the same -1 as an unknown name, so one test covers both.
      // The first bone fails here if it names a parent, because no bone is stored yet.
      bone.parent = p->is_string() ? out.FindBone(p->get<std::string>()) : -1;
      if (bone.parent < 0) {
        Fail(error, at + ".parent", "must name an earlier bone");
        return false;
      }
    } else if (i > 0) {
      Fail(error, at + ".parent", "is missing; only the first bone is the root");
      return false;
    }
    // Absent numbers keep the defaults of BoneData: position and rotation 0, scale 1.
    if (!OptionalNumber(b, "x", at, bone.x, error) || !OptionalNumber(b, "y", at, bone.y, error) ||
        !OptionalNumber(b, "rotation", at, bone.rotation, error) ||
        !OptionalNumber(b, "scaleX", at, bone.scaleX, error) || !OptionalNumber(b, "scaleY", at, bone.scaleY, error))
      return false;
    out.bones.push_back(std::move(bone));
  }
  return true;
}

// Slots are stored in list order, which is also the draw order from back to front, so moving an
// entry in the JSON changes what covers what. A figure without slots is valid.
bool SkeletonParser::ParseSlots(const Json& json, const std::string& path, SkeletonData& out, std::string& error) {
  auto it = json.find("slots");
  if (it == json.end()) return true;
  if (!it->is_array()) {
    Fail(error, path + ".slots", "must be a list of slots");
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& s = (*it)[i];
    std::string at = Index(path + ".slots", i);
    SlotData slot;
    std::string bone;
    if (!s.is_object()) {
      Fail(error, at, "must be an object");
      return false;
    }
    if (!RequiredString(s, "name", at, slot.name, error) || !RequiredString(s, "bone", at, bone, error)) return false;
    if (out.FindSlot(slot.name) >= 0) {
      Fail(error, at + ".name", "\"" + slot.name + "\" is used by an earlier slot");
      return false;
    }
    // Needs the bones to be parsed already. The record keeps the index, not the name, so it fits
    // only this figure's bone list.
    slot.bone = out.FindBone(bone);
    if (slot.bone < 0) {
      Fail(error, at + ".bone", "\"" + bone + "\" is not a bone of this figure");
      return false;
    }
    // Null means the same as leaving the member out: the slot shows nothing in the setup pose.
    if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
      if (!a->is_string()) {
        Fail(error, at + ".attachment", "must be a text or null");
        return false;
      }
      slot.attachment = a->get<std::string>();
    }
    if (!OptionalColor(s, at, slot.color, error)) return false;
    out.slots.push_back(std::move(slot));
  }
  return true;
}

// Runs after the slots, since every skin gets one attachment list per slot, empty where the skin
// has no picture for it.
bool SkeletonParser::ParseSkins(const Json& json, const std::string& path, SkeletonData& out, std::string& error) {
  SkinData fallback;
  fallback.name = "default";
  fallback.bySlot.resize(out.slots.size());
  // Added before the JSON is looked at, so skins[0] exists and is "default" even for a figure that
  // lists no skins.
  out.skins.push_back(std::move(fallback));
  auto it = json.find("skins");
  if (it == json.end()) return true;
  if (!it->is_object()) {
    Fail(error, path + ".skins", "must be an object of skins by name");
    return false;
  }
  for (const auto& [skinName, skinJson] : it->items()) {
    std::string skinPath = path + ".skins." + skinName;
    if (!skinJson.is_object()) {
      Fail(error, skinPath, "must be an object of slots");
      return false;
    }
    // A "default" in the JSON fills the entry made above instead of adding a second one, wherever
    // it stands among the skins. The pointer is taken anew for each skin because emplace_back may
    // move the list's elements; nothing is appended while it is in use.
    SkinData* skin = skinName == "default" ? &out.skins[0] : &out.skins.emplace_back();
    skin->name = skinName;
    skin->bySlot.resize(out.slots.size());
    for (const auto& [slotName, attachments] : skinJson.items()) {
      std::string slotPath = skinPath + "." + slotName;
      int slot = out.FindSlot(slotName);
      // One test for two faults; the message below is chosen by which of them occurred. Past it,
      // `slot` is a valid index into bySlot, which was sized to the slot count.
      if (slot < 0 || !attachments.is_object()) {
        Fail(error, slotPath, slot < 0 ? "is not a slot of this figure" : "must be an object of attachments");
        return false;
      }
      for (const auto& [attachmentName, a] : attachments.items()) {
        AttachmentData data;
        if (!ParseAttachment(a, slotPath + "." + attachmentName, data, error)) return false;
        skin->bySlot[slot].emplace_back(attachmentName, std::move(data));
      }
    }
  }
  return true;
}

// Only the sprite is required. Without the other members the picture is 1 by 1, centred on the
// bone, unturned and white.
bool SkeletonParser::ParseAttachment(const Json& a, const std::string& at, AttachmentData& out, std::string& error) {
  if (!a.is_object()) {
    Fail(error, at, "must be an object");
    return false;
  }
  if (!RequiredString(a, "sprite", at, out.sprite, error) || !OptionalNumber(a, "x", at, out.x, error) ||
      !OptionalNumber(a, "y", at, out.y, error) || !OptionalNumber(a, "rotation", at, out.rotation, error) ||
      !OptionalNumber(a, "width", at, out.width, error) || !OptionalNumber(a, "height", at, out.height, error) ||
      !OptionalColor(a, at, out.color, error))
    return false;
  // Checked after the defaults are in place, so only a size written in the JSON can fail. When
  // both are wrong, the width is reported.
  if (out.width <= 0 || out.height <= 0) {
    Fail(error, at + (out.width <= 0 ? ".width" : ".height"), "must be above 0");
    return false;
  }
  return true;
}

// Reads `figure` only to turn bone and slot names into indices, so its bones and slots must be
// complete. The caller has set the clip's name.
bool SkeletonParser::ParseAnimation(const Json& json, const std::string& path, const SkeletonData& figure,
                                    AnimationData& out, std::string& error) {
  if (!json.is_object()) {
    Fail(error, path, "must be an object");
    return false;
  }
  // The duration comes first because the times of all keys and events below are checked against
  // it. With a duration of 0, only keys at 0, give or take the small margin, are accepted.
  auto d = json.find("duration");
  if (d == json.end() || !IsFiniteNumber(*d) || d->get<double>() < 0) {
    Fail(error, path + ".duration", "must be a number of seconds, 0 or more");
    return false;
  }
  out.duration = d->get<float>();
  if (auto bones = json.find("bones"); bones != json.end()) {
    if (!bones->is_object()) {
      Fail(error, path + ".bones", "must be an object of bones");
      return false;
    }
    for (const auto& [boneName, timeline] : bones->items()) {
      BoneTimeline t;
      // A timeline for an unknown bone rejects the clip, so the stored index is never -1.
      t.bone = figure.FindBone(boneName);
      if (t.bone < 0) {
        Fail(error, path + ".bones." + boneName, "is not a bone of this figure");
        return false;
      }
      if (!ParseBoneTimeline(timeline, path + ".bones." + boneName, out.duration, t, error)) return false;
      out.bones.push_back(std::move(t));
    }
  }
  if (auto slots = json.find("slots"); slots != json.end()) {
    if (!slots->is_object()) {
      Fail(error, path + ".slots", "must be an object of slots");
      return false;
    }
    for (const auto& [slotName, keys] : slots->items()) {
      SlotTimeline t;
      t.slot = figure.FindSlot(slotName);
      if (t.slot < 0) {
        Fail(error, path + ".slots." + slotName, "is not a slot of this figure");
        return false;
      }
      if (!ParseSlotTimeline(keys, path + ".slots." + slotName, out.duration, t, error)) return false;
      out.slots.push_back(std::move(t));
    }
  }
  // Events are the last part, so their result is the result of the whole clip.
  return ParseEvents(json, path, out.duration, out, error);
}

// Each kind of key has its own list and its own time order, so rotate and scale keys need not
// share times. A kind that is left out keeps an empty list.
bool SkeletonParser::ParseBoneTimeline(const Json& json, const std::string& path, float duration, BoneTimeline& out,
                                       std::string& error) {
  if (!json.is_object()) {
    Fail(error, path, "must be an object with rotate, translate or scale keys");
    return false;
  }
  for (const auto& [kind, keys] : json.items()) {
    bool rotate = kind == "rotate";
    // An unknown kind is an error instead of being skipped, so a misspelt "rotation" is reported
    // and does not silently lose its keys.
    if (!rotate && kind != "translate" && kind != "scale") {
      Fail(error, path + "." + kind, "is not rotate, translate or scale");
      return false;
    }
    std::vector<std::vector<float>> rows;
    if (!NumberKeys(keys, path + "." + kind, duration, rotate ? 1 : 2, rows, error)) return false;
    // The rows have the length NumberKeys checked: [0.5, 30] under rotate becomes time 0.5 and
    // angle 30, while [0.5, 2, 1] under scale becomes time 0.5, x 2 and y 1.
    for (const auto& r : rows) {
      if (rotate)
        out.rotate.push_back({r[0], r[1]});
      else
        (kind == "translate" ? out.translate : out.scale).push_back({r[0], r[1], r[2]});
    }
  }
  return true;
}

// Cannot share NumberKeys, as the value here is a text or null, but it keeps the same rules for
// order and range through CheckKeyTime.
bool SkeletonParser::ParseSlotTimeline(const Json& json, const std::string& path, float duration, SlotTimeline& out,
                                       std::string& error) {
  if (!json.is_array()) {
    Fail(error, path, "must be a list of [time, attachment or null]");
    return false;
  }
  float previous = 0;
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& key = json[i];
    std::string at = Index(path, i);
    AttachmentKey k;
    if (!key.is_array() || key.size() != 2 || !(key[1].is_string() || key[1].is_null())) {
      Fail(error, at, "must be [time, attachment or null]");
      return false;
    }
    if (!CheckKeyTime(key[0], at, duration, previous, k.time, error)) return false;
    // For null the attachment stays empty, which is how a key hides the slot.
    if (key[1].is_string()) k.attachment = key[1].get<std::string>();
    previous = k.time;
    out.keys.push_back(std::move(k));
  }
  return true;
}

// Events must be listed in time order; they are not sorted here. Several at the same time keep
// their order in the list.
bool SkeletonParser::ParseEvents(const Json& json, const std::string& path, float duration, AnimationData& out,
                                 std::string& error) {
  auto it = json.find("events");
  if (it == json.end()) return true;
  if (!it->is_array()) {
    Fail(error, path + ".events", "must be a list of [time, name]");
    return false;
  }
  float previous = 0;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& key = (*it)[i];
    std::string at = Index(path + ".events", i);
    EventKey e;
    // The && and || run left to right, so key[1] is touched only once the key is known to be a
    // list of two.
    if (!key.is_array() || key.size() != 2 || !key[1].is_string() || key[1].get_ref<const std::string&>().empty()) {
      Fail(error, at, "must be [time, name]");
      return false;
    }
    if (!CheckKeyTime(key[0], at, duration, previous, e.time, error)) return false;
    e.name = key[1].get<std::string>();
    previous = e.time;
    out.events.push_back(std::move(e));
  }
  return true;
}

// Stands apart from the figures: it needs no bones or slots. Only the length is required; without
// "loop" the clip plays once, and without "keys" its list is empty.
bool SkeletonParser::ParseLegacyClip(const Json& json, const std::string& path, LegacyClipData& out,
                                     std::string& error) {
  if (!json.is_object()) {
    Fail(error, path, "must be an object");
    return false;
  }
  auto len = json.find("length");
  if (len == json.end() || !IsFiniteNumber(*len) || len->get<double>() < 0) {
    Fail(error, path + ".length", "must be a number of seconds, 0 or more");
    return false;
  }
  out.length = len->get<float>();
  if (auto loop = json.find("loop"); loop != json.end()) {
    if (!loop->is_boolean()) {
      Fail(error, path + ".loop", "must be true or false");
      return false;
    }
    out.loop = loop->get<bool>();
  }
  auto keys = json.find("keys");
  if (keys == json.end()) return true;
  if (!keys->is_array()) {
    Fail(error, path + ".keys", "must be a list of keys");
    return false;
  }
  float previous = 0;
  for (size_t i = 0; i < keys->size(); ++i) {
    const Json& k = (*keys)[i];
    std::string at = Index(path + ".keys", i);
    LegacyKey key;
    // The check for "time" must come before k["time"] below, because indexing a const object with
    // a missing key is undefined in nlohmann::json.
    if (!k.is_object() || !k.contains("time")) {
      Fail(error, at, "must be an object with a time");
      return false;
    }
    // Members left out take the defaults of LegacyKey, not the previous key's values: after a key
    // with alpha 0.5, one that gives only a time has alpha 1 again.
    if (!CheckKeyTime(k["time"], at + ".time", out.length, previous, key.time, error) ||
        !OptionalNumber(k, "scale", at, key.scale, error) || !OptionalNumber(k, "alpha", at, key.alpha, error) ||
        !OptionalNumber(k, "x", at, key.x, error) || !OptionalNumber(k, "y", at, key.y, error))
      return false;
    previous = key.time;
    out.keys.push_back(key);
  }
  return true;
}
