/*
 * Plays clips on numbered tracks and turns the result into bone maps and drawable parts. Time is
 * lazy: without listeners Update only adds it to pendingSeconds_, and a later read goes through
 * CatchUp, which advances the tracks silently, and Posed, which rebuilds a stale pose. With
 * listeners the tracks advance within Update, so events come in their own frame. Pose starts from
 * the setup pose, applies the tracks, lets updateLocal handlers adjust the bones and then computes
 * the maps CollectParts draws from. While dispatchDepth_ is above zero, catching up and posing are
 * held off and replaced entries are kept.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonDrawer.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/ui/Canvas.h"

namespace {

const std::string kEmpty;

// A pass-heavy frame (a huge dt on a tiny looping clip) stops raising after this many passes.
constexpr int kMaxPassesPerFrame = 256;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class Key, class Get>
float Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1;
  return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

// Loads the figure when `skeleton` has changed. If the name is empty or unknown, the previous
// figure stays in use, so the result is null only when none was ever loaded.
const SkeletonData* SkeletonAnimation::data() {
  if (skeleton.empty() || (data_ && data_->name == skeleton)) return data_.get();
  // A missing figure is looked up again only after the library has loaded something new.
  SkeletonLibrary& library = SkeletonLibrary::Shared();
  if (skeleton == missing_ && missingGeneration_ == library.generation()) return data_.get();
  auto found = library.Find(skeleton);
  if (!found) {
    missing_ = skeleton;
    missingGeneration_ = library.generation();
    SkeletonLibrary::WarnOnce("figure:" + skeleton,
                              "animation: no figure \"" + skeleton + "\" in the loaded animations; it is not drawn");
    return data_.get();
  }
  // A new figure: the old clips refer to the old bones.
  ClearTracks();
  data_ = std::move(found);
  // Bones point into the figure's BoneData, so they are rebuilt with it; a Bone pointer from
  // FindBone does not outlive this change.
  bones_.clear();
  bones_.reserve(data_->bones.size());
  for (const BoneData& b : data_->bones) bones_.emplace_back(b);
  skin_ = nullptr;
  skinName_ = "default";
  SetToSetupPose();
  return data_.get();
}

void SkeletonAnimation::Awake() {
  SkeletonDrawer::EnsureRegistered();
  data();
}

// ---- Tracks ----

bool SkeletonAnimation::Resolve(const std::string& name, const AnimationData*& clip) {
  const SkeletonData* figure = data();
  clip = figure ? figure->FindAnimation(name) : nullptr;
  if (!clip && figure)
    SkeletonLibrary::WarnOnce("clip:" + skeleton + "/" + name, "animation: figure \"" + skeleton +
                                                                   "\" has no clip \"" + name + "\"; the track keeps its clip");
  return clip != nullptr;
}

// Entries are recycled: workers change clips on every trip, and a new entry each time would
// allocate in the steady state of a running restaurant.
std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, const AnimationData& clip, bool loop) {
  if (spare_.empty()) return std::make_unique<TrackEntry>(track, data_, clip, loop);
  std::unique_ptr<TrackEntry> entry = std::move(spare_.back());
  spare_.pop_back();
  entry->Reset(track, data_, clip, loop);
  return entry;
}

// Grows the list on demand but does not catch a negative index, so callers run ValidTrack first.
SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
  return tracks_[track];
}

// Only an event dispatch can still hold a replaced entry; outside one it goes at once.
void SkeletonAnimation::Retire(std::unique_ptr<TrackEntry> entry) {
  if (!entry) return;
  if (dispatchDepth_ > 0)
    retired_.push_back(std::move(entry));
  else if (spare_.size() < kMaxSpareEntries)
    spare_.push_back(std::move(entry));
}

bool SkeletonAnimation::ValidTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  SkeletonLibrary::WarnOnce("track:" + std::to_string(track),
                            "animation: track " + std::to_string(track) + " is outside 0 to " +
                                std::to_string(kMaxTracks - 1) + "; nothing plays there");
  return false;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  // Time already passed belongs to the old clip, so it is played before the track changes.
  CatchUp();
  const AnimationData* clip = nullptr;
  if (!ValidTrack(track) || !Resolve(name, clip)) return nullptr;
  Track& t = TrackAt(track);
  // Reached only once the clip is known to exist, so a wrong name leaves the track as it was. The
  // queue is dropped along with the current entry.
  ClearTrack(track);
  t.current = MakeEntry(track, *clip, loop);
  poseStale_ = true;
  return t.current.get();
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  CatchUp();
  const AnimationData* clip = nullptr;
  if (!ValidTrack(track) || !Resolve(name, clip)) return nullptr;
  Track& t = TrackAt(track);
  auto entry = MakeEntry(track, *clip, loop);
  TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  if (!last) {
    // Nothing to wait for: a positive delay holds the clip back from now.
    entry->trackTime = -std::max(delay, 0.f);
    t.current = std::move(entry);
    poseStale_ = true;
    return t.current.get();
  }
  // The delay counts from the start of the entry before. Zero or less counts from that entry's end
  // instead: an end of 2 and a delay of -0.5 give 1.5.
  entry->delay = delay <= 0 ? std::max(last->AnimationEnd() + delay, 0.f) : delay;
  t.queue.push_back(std::move(entry));
  return t.queue.back().get();
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  CatchUp();
  poseStale_ = true;
  Track& t = tracks_[track];
  Retire(std::move(t.current));
  while (!t.queue.empty()) {
    Retire(std::move(t.queue.front()));
    t.queue.pop_front();
  }
}

void SkeletonAnimation::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

// Use the pointer only while the entry is on its track: a replaced entry may be recycled and then
// describe another clip.
TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  CatchUp();
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track].current.get();
}

const std::string& SkeletonAnimation::CurrentAnimation(int track) const {
  TrackEntry* e = GetCurrent(track);
  return e ? e->animationName : kEmpty;
}

bool SkeletonAnimation::IsCurrent(int track, const TrackEntry* entry) const {
  // Reads tracks_ directly: it runs inside a dispatch, where catching up would recurse.
  return track < static_cast<int>(tracks_.size()) && tracks_[track].current.get() == entry;
}

// ---- Time ----

void SkeletonAnimation::Update(float dt) {
  // The loaded figure without comparing names every frame; a renamed `skeleton` is loaded at
  // the next clip change or query.
  if (!data_ && !data()) return;
  // Listeners need their events in the frame they fall due, so the time cannot be left to gather.
  if (HasTimeListeners()) return UpdateHeard(dt);
  // The same product Step forms, summed; the tracks play it when the figure is next read.
  pendingSeconds_ += static_cast<double>(dt) * timeScale;
  poseStale_ = true;
}

void SkeletonAnimation::UpdateHeard(float dt) {
  // Time gathered before the first listener came is played silently, so old events are not raised
  // late.
  CatchUp();
  Advance(static_cast<double>(dt) * timeScale);
  if (updateLocal.Count() > 0)
    Pose();  // its handlers turn bones by hand every frame, as game code expects
  else
    poseStale_ = true;
}

void SkeletonAnimation::Step(float dt) {
  if (!data()) return;
  CatchUp();
  Advance(static_cast<double>(dt) * timeScale);
  Pose();
}

void SkeletonAnimation::Advance(double seconds) {
  // Only outside a dispatch can no handler still be holding a replaced entry, so this is where the
  // retired ones become spare.
  if (dispatchDepth_ == 0) {
    for (auto& entry : retired_)
      if (spare_.size() < kMaxSpareEntries) spare_.push_back(std::move(entry));
    retired_.clear();
  }
  ++dispatchDepth_;
  // Handlers may add tracks, so the count is read on every turn.
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) AdvanceTrack(i, seconds);
  --dispatchDepth_;
}

void SkeletonAnimation::CatchUp() const {
  // AdvanceTrack reads the track through GetCurrent, which calls back here; the depth check ends
  // that recursion.
  if (pendingSeconds_ == 0 || dispatchDepth_ > 0) return;
  auto* self = const_cast<SkeletonAnimation*>(this);  // components are never const objects
  double seconds = pendingSeconds_;
  self->pendingSeconds_ = 0;
  // Silence holds back only the handlers. Track times, started flags and completed passes move on
  // as usual, so a listener added later finds them right.
  self->silent_ = true;
  self->Advance(seconds);
  self->silent_ = false;
  self->poseStale_ = true;
}

void SkeletonAnimation::Posed() const {
  CatchUp();
  // During a dispatch the tracks may be only partly advanced, so readers get the last finished
  // pose.
  if (!poseStale_ || !data_ || dispatchDepth_ > 0) return;
  const_cast<SkeletonAnimation*>(this)->Pose();
}

void SkeletonAnimation::AdvanceTrack(int track, double seconds) {
  // Each turn plays one entry; the time past a queued entry's start carries over to it.
  for (int guard = 0; guard < 64 && seconds >= 0; ++guard) {
    TrackEntry* e = GetCurrent(track);
    if (!e) return;
    double t0 = e->trackTime;
    double t1 = t0 + seconds * e->timeScale;
    e->trackTime = t1;
    // False means a handler replaced the entry, so `e` is no longer current and the rest of the
    // time is not given to its successor.
    if (!DispatchPasses(track, e, t0, t1)) return;
    // The queue is looked at after the handlers ran, so an entry one of them has just added
    // counts.
    Track& t = tracks_[track];
    if (t.queue.empty() || t1 < t.queue.front()->delay) return;
    // Converts the overshoot back to unscaled seconds: a delay of 2 passed at 2.3 with timeScale 2
    // leaves 0.15 s, which the next entry then scales by its own factor.
    seconds = e->timeScale > 0 ? (t1 - t.queue.front()->delay) / e->timeScale : 0;
    Retire(std::move(t.current));
    t.current = std::move(t.queue.front());
    t.queue.pop_front();
  }
}

// Raises the events and completions met in (t0, t1] (from 0 on, inclusive, when the entry or a
// pass starts); false once a handler replaced the entry.
bool SkeletonAnimation::DispatchPasses(int track, TrackEntry* e, double t0, double t1) {
  // The entry is still held back by its delay. started_ must stay false, or an event at time 0
  // would be missed when the clip begins.
  if (t1 < 0) return true;
  bool fromStart = !e->started_;
  e->started_ = true;
  t0 = std::max(t0, 0.0);
  const double d = e->AnimationEnd();
  // A loop without length is treated as a single pass, which also keeps d out of the divisions
  // below.
  if (!e->loop || d <= 0) {
    // A clip that plays once completes once, though its trackTime keeps growing while the end pose
    // is held.
    if (e->completedPasses_ > 0) return true;
    bool ends = t1 >= d;
    if (!FireEvents(track, e, t0, ends ? d : t1, fromStart)) return false;
    return !ends || FireComplete(track, e);
  }
  // With d = 1, going from 0.8 to 2.3 plays pass 0 from 0.8 to 1, pass 1 whole and pass 2 up to
  // 0.3, with two completions. Each completion is raised before the events of the next pass.
  long long first = static_cast<long long>(std::floor(t0 / d));
  long long last = static_cast<long long>(std::floor(t1 / d));
  for (long long pass = first; pass <= last && pass - first < kMaxPassesPerFrame; ++pass) {
    double from = pass == first ? t0 - pass * d : 0;
    double to = pass == last ? t1 - pass * d : d;
    if (!FireEvents(track, e, from, to, pass > first || fromStart)) return false;
    if (pass < last && !FireComplete(track, e)) return false;
  }
  return true;
}

bool SkeletonAnimation::FireEvents(int track, TrackEntry* e, double from, double to, bool includeFrom) {
  for (const EventKey& key : e->animation().events) {
    bool inside = (includeFrom ? key.time >= from : key.time > from) && key.time <= to;
    if (!inside || silent_) continue;
    onEvent.Invoke(e, key.name);
    // Checked after every handler, because going on with a replaced entry would raise events of a
    // clip that no longer plays.
    if (!IsCurrent(track, e)) return false;
  }
  return true;
}

bool SkeletonAnimation::FireComplete(int track, TrackEntry* e) {
  ++e->completedPasses_;
  if (!silent_) complete.Invoke(e);
  return IsCurrent(track, e);
}

// ---- Pose ----

void SkeletonAnimation::SetToSetupPose() {
  if (!data_) return;
  CatchUp();
  // Must follow CatchUp, which may mark the pose stale; cleared here, the setup pose stays visible
  // until time passes or a clip changes.
  poseStale_ = false;
  for (Bone& b : bones_) b.SetToSetupPose();
  // Entries point at names inside the figure data, and null means the slot shows nothing.
  slotAttachments_.assign(data_->slots.size(), nullptr);
  for (size_t i = 0; i < data_->slots.size(); ++i)
    if (!data_->slots[i].attachment.empty()) slotAttachments_[i] = &data_->slots[i].attachment;
  partLooks_.assign(data_->slots.size(), PartLook{});
  ComputeFigureSpace();
}

void SkeletonAnimation::Pose() {
  // Cleared first, so an updateLocal handler that calls FindBone gets the bones as they are
  // instead of starting Pose again.
  poseStale_ = false;
  // Without this reset, a bone the current clips do not move would keep values from an earlier
  // clip.
  for (Bone& b : bones_) b.SetToSetupPose();
  for (size_t i = 0; i < data_->slots.size(); ++i)
    slotAttachments_[i] = data_->slots[i].attachment.empty() ? nullptr : &data_->slots[i].attachment;
  // Tracks apply in rising order without blending, so a higher track overrides what a lower one
  // set on the same bone or slot. Entries still held back are skipped.
  for (const Track& t : tracks_)
    if (t.current && t.current->trackTime >= 0) ApplyClip(*t.current);
  // Runs after the clips and before the maps are computed, so changes to bones are neither
  // overwritten nor a frame late.
  updateLocal.Invoke(this);
  ComputeFigureSpace();
}

void SkeletonAnimation::ApplyClip(const TrackEntry& entry) {
  const AnimationData& clip = entry.animation();
  float time = entry.AnimationTime();
  // Past its end, a clip that does not loop is sampled at exactly its duration, which holds the
  // last pose.
  if (!entry.loop && entry.trackTime >= clip.duration) time = clip.duration;
  for (const BoneTimeline& tl : clip.bones) {
    Bone& bone = bones_[tl.bone];
    const BoneData& setup = bone.data();
    // Keys are relative to the setup pose: rotation and translation add to it, while scale
    // multiplies, so setup 2 with key 1.5 gives 3.
    if (!tl.rotate.empty()) bone.rotation = setup.rotation + Sample(tl.rotate, time, [](auto& k) { return k.angle; });
    if (!tl.translate.empty()) {
      bone.x = setup.x + Sample(tl.translate, time, [](auto& k) { return k.x; });
      bone.y = setup.y + Sample(tl.translate, time, [](auto& k) { return k.y; });
    }
    if (!tl.scale.empty()) {
      bone.scaleX = setup.scaleX * Sample(tl.scale, time, [](auto& k) { return k.x; });
      bone.scaleY = setup.scaleY * Sample(tl.scale, time, [](auto& k) { return k.y; });
    }
  }
  for (const SlotTimeline& tl : clip.slots) {
    const AttachmentKey* shown = nullptr;
    // Attachments switch in steps: the last key at or before `time` wins. Before the first key the
    // slot keeps what the setup pose or a lower track gave it.
    for (const AttachmentKey& k : tl.keys)
      if (k.time <= time) shown = &k;
    if (shown) slotAttachments_[tl.slot] = shown->attachment.empty() ? nullptr : &shown->attachment;
  }
}

void SkeletonAnimation::ComputeFigureSpace() {
  // A single pass is enough only if parents stand before their children in bones_; a child placed
  // earlier would use its parent's map from the previous pose.
  for (Bone& b : bones_)
    b.world_ = b.parent() >= 0 ? bones_[b.parent()].world_ * b.LocalMatrix() : b.LocalMatrix();
}

Bone* SkeletonAnimation::FindBone(const std::string& name) {
  if (!data()) return nullptr;
  Posed();
  for (Bone& b : bones_)
    if (b.name() == name) return &b;
  return nullptr;
}

const std::string& SkeletonAnimation::SlotAttachment(const std::string& slot) const {
  if (!data_) return kEmpty;
  Posed();
  int i = data_->FindSlot(slot);
  return i >= 0 && slotAttachments_[i] ? *slotAttachments_[i] : kEmpty;
}

void SkeletonAnimation::SetSkin(const std::string& name) {
  const SkeletonData* figure = data();
  if (!figure) return;
  const SkinData* skin = figure->FindSkin(name);
  if (!skin) {
    SkeletonLibrary::WarnOnce("skin:" + skeleton + "/" + name, "animation: figure \"" + skeleton +
                                                                   "\" has no skin \"" + name + "\"; it keeps its look");
    return;
  }
  // The pose needs no rebuild: CollectParts compares skin_ with the one each cached look was found
  // under and searches again when it differs.
  skin_ = skin;
  skinName_ = name;
}

// ---- Drawing ----

Affine2 SkeletonAnimation::ObjectMatrix() const {
  const Transform* t = transform();
  if (!t) return Affine2::Make(0, 0, 0, flipX ? -scale.x : scale.x, scale.y);
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  return Affine2::Make(p.x, p.y, t->rotation(), s.x * scale.x * (flipX ? -1.f : 1.f), s.y * scale.y);
}

const AttachmentData* SkeletonAnimation::FindAttachment(int slot, const std::string& name) const {
  // A skin needs to hold only what it changes; the rest comes from the figure's first skin, which
  // must exist.
  const AttachmentData* a = skin_ ? skin_->Find(slot, name) : nullptr;
  return a ? a : data_->skins.front().Find(slot, name);
}

// Appends to `out` in slot order without clearing it, and widens reach_ for the MayBeOnScreen
// test.
void SkeletonAnimation::CollectParts(std::vector<DrawPart>& out) const {
  if (!data_) return;
  Posed();
  // One walk up the parents gives what ObjectMatrix's three reads give, to the same bits.
  const Transform* t = transform();
  const Transform::Pose pose = t ? t->WorldPose() : Transform::Pose{};
  const Affine2 object = t ? Affine2::Make(pose.position.x, pose.position.y, pose.rotation,
                                           pose.scale.x * scale.x * (flipX ? -1.f : 1.f), pose.scale.y * scale.y)
                           : ObjectMatrix();
  const float z = pose.position.z;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    if (!slotAttachments_[i]) continue;
    const SlotData& slot = data_->slots[i];
    const AttachmentData* a = nullptr;
    if (partLooks_.size() == slotAttachments_.size()) {
      // What a slot shows changes with the clips, far less often than it is drawn.
      PartLook& look = partLooks_[i];
      // Names are compared by address, which is cheap and enough because they live in the figure
      // data; at worst an equal name elsewhere costs one more lookup.
      if (look.name != slotAttachments_[i] || look.skin != skin_ || look.data != data_.get())
        look = {slotAttachments_[i], skin_, data_.get(), FindAttachment(static_cast<int>(i), *slotAttachments_[i])};
      a = look.found;
    } else {
      a = FindAttachment(static_cast<int>(i), *slotAttachments_[i]);
    }
    if (!a) continue;
    // Read from right to left: a unit square becomes the picture, then moves with its bone, then
    // with the object.
    Affine2 m = object * bones_[slot.bone].world() * Affine2::Make(a->x, a->y, a->rotation, a->width, a->height);
    // A mirrored map is drawn as a flipped picture turned by the angle of its mirrored x axis.
    bool mirrored = m.a * m.d - m.b * m.c < 0;
    // An unrotated picture of width 2 under flipX has m.a = -2; negating gives an x axis of 2 and
    // angle 0, and the flip alone does the mirroring.
    float ax = mirrored ? -m.a : m.a, ay = mirrored ? -m.c : m.c;
    DrawPart& part = out.emplace_back();
    part.sprite = a->sprite;
    part.position = {m.x0, m.y0, z};
    part.rotation = std::atan2(ay, ax) * Mathf::Rad2Deg;
    part.size = {std::hypot(m.a, m.c), std::hypot(m.b, m.d)};
    part.pivot = {0.5f, 0.5f};
    part.flipX = mirrored;
    part.color = Multiply(Multiply(color, slot.color), a->color);
    // Distance to the part's centre plus half its diagonal: a centre at (3, 4) from the origin and
    // size 6 by 8 give 5 + 5 = 10.
    float fromOrigin = std::hypot(m.x0 - object.x0, m.y0 - object.y0) + std::hypot(part.size.x, part.size.y) / 2;
    reach_ = std::max(reach_, fromOrigin);
  }
}

bool SkeletonAnimation::MayBeOnScreen() const {
  const Camera* camera = Camera::main();
  if (!camera) return true;
  return MayBeOnScreen(camera->transform()->position(), camera->pixelsPerUnit());
}

bool SkeletonAnimation::MayBeOnScreen(Vector3 cameraPosition, float pixelsPerUnit) const {
  // Before the first drawing the reach is unknown, and answering false could keep the figure from
  // ever being drawn and measured.
  if (reach_ <= 0 || !transform()) return true;
  // Half again the reach: a clip may stretch the figure beyond what was last drawn.
  float r = reach_ * 1.5f * pixelsPerUnit;
  Vector3 p = transform()->position();
  // Camera::WorldToScreen's arithmetic.
  Vector2 at{Canvas::kScreenWidth / 2 + (p.x - cameraPosition.x) * pixelsPerUnit,
             Canvas::kScreenHeight / 2 - (p.y - cameraPosition.y) * pixelsPerUnit};
  // Tests the square around the circle of radius r, so a figure just off a corner may still count
  // as visible.
  return at.x + r >= 0 && at.x - r <= Canvas::kScreenWidth && at.y + r >= 0 && at.y - r <= Canvas::kScreenHeight;
}
