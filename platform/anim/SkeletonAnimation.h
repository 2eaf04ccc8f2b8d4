#pragma once
// A figure of the skeletal-animation layer: bones posed by clips on layered tracks, drawn as one
// SVG part per slot. A higher track overrides the bones and slots its clip keys, so an
// upper-body clip on track 1 plays over a walk on track 0.
//
//   auto* chef = object->AddComponent<SkeletonAnimation>();
//   chef->skeleton = "chef";
//   chef->SetSkin("rubio");
//   chef->SetAnimation(0, "Run_01", true);
//
// Each frame: the tracks advance by dt × timeScale × the entry's timeScale, raising `onEvent` for
// named events and `complete` at every pass end; then the bones go back to the setup pose, the
// tracks are applied in order, `extraRotation` is added and `updateLocal` is raised, so hand-made
// turns (aiming) land on top of the clips. Unknown figure, clip or skin names log a warning once
// and change nothing.
//
// A tower holds hundreds of figures that nobody listens to and few are on screen, so the work is
// done when it is seen: a figure without handlers of `complete` or `onEvent` only adds up its
// clock each frame and advances its tracks when something asks (a query, a clip change, the
// drawer), and a figure without an `updateLocal` handler poses its bones only when they are read
// or drawn. What any caller sees is the same as stepping every frame.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/DrawPart.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/anim/Bone.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/TrackEntry.h"

class SkeletonAnimation : public Component {
 public:
  static constexpr int kMaxTracks = 8;
  // The spare entries' room is taken when the figure is made, not at its first clip change.
  SkeletonAnimation() { spare_.reserve(kMaxSpareEntries); }

  std::string skeleton;  // figure name in assets/animations.json
  float timeScale = 1;
  Vector2 scale{1, 1};  // on top of the object's scale
  bool flipX = false;   // mirrors the figure about its origin (it faces left)
  Color color = Color::White();
  int sortingOrder = 0;  // higher draws later

  // End of every pass: once for a non-looping clip, at each loop end for a looping one.
  Event<TrackEntry*> complete;
  // Named events of the clips ("Move Start"), once per pass at their time.
  Event<TrackEntry*, const std::string&> onEvent;
  // After the clips are applied, before world values are computed: turn bones here by hand.
  Event<SkeletonAnimation*> updateLocal;

  // Replaces the track's clip and empties its queue. Null (and a warning) for an unknown name or
  // a track outside 0 to kMaxTracks − 1.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Queues a clip after the last one on the track. A delay of 0 or less starts it that many
  // seconds before the previous clip's end (one pass for a looping clip); above 0, that many
  // seconds after the previous clip's start. On an empty track it starts now.
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track) const;
  // Empty when nothing plays on the track.
  const std::string& CurrentAnimation(int track) const;

  // Pictures come from this skin, else from "default". An unknown name keeps the current skin.
  void SetSkin(const std::string& name);
  const std::string& CurrentSkin() const { return skinName_; }
  // Bones and slots back to the setup pose now; tracks keep playing from the next frame.
  void SetToSetupPose();
  Bone* FindBone(const std::string& name);
  const std::vector<Bone>& bones() const {
    Posed();
    return bones_;
  }
  // The attachment a slot shows now; empty for none or an unknown slot.
  const std::string& SlotAttachment(const std::string& slot) const;
  // The figure's records; null when `skeleton` names no loaded figure.
  const SkeletonData* data();

  void Awake() override;
  void Update(float dt) override;
  // Advances the tracks by dt seconds (before timeScale) and poses the bones at once.
  void Step(float dt);

  // The figure's parts in world space, back to front, from the object's transform and the pose
  // of the last frame. Each part is centred on its position (pivot 0.5, 0.5).
  void CollectParts(std::vector<DrawPart>& out) const;
  // False when the figure is surely off the screen: the circle it reached when last drawn, with
  // room to move, lies outside the main camera's view. True before it was first drawn.
  bool MayBeOnScreen() const;
  // The same, with the main camera's position and pixels per unit read once for every figure.
  bool MayBeOnScreen(Vector3 cameraPosition, float pixelsPerUnit) const;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };

  bool HasTimeListeners() const { return complete.Count() > 0 || onEvent.Count() > 0; }
  // The frame of a figure someone listens to. Apart from Update, so the hundreds of unheard
  // figures run a few instructions a frame and nothing else.
  [[gnu::noinline]] void UpdateHeard(float dt);
  // Plays the time added up while nobody listened; its events had no one to reach.
  void CatchUp() const;
  void Advance(double seconds);
  // The pose of the current track times; const because reading a figure must not look different
  // from reading one that was posed every frame.
  void Posed() const;
  bool ValidTrack(int track) const;
  bool Resolve(const std::string& name, const AnimationData*& clip);
  std::unique_ptr<TrackEntry> MakeEntry(int track, const AnimationData& clip, bool loop);
  Track& TrackAt(int track);
  void Retire(std::unique_ptr<TrackEntry> entry);
  void AdvanceTrack(int track, double seconds);
  bool DispatchPasses(int track, TrackEntry* entry, double t0, double t1);
  bool FireEvents(int track, TrackEntry* entry, double from, double to, bool includeFrom);
  bool FireComplete(int track, TrackEntry* entry);
  bool IsCurrent(int track, const TrackEntry* entry) const;
  void Pose();
  void ApplyClip(const TrackEntry& entry);
  void ComputeFigureSpace();
  Affine2 ObjectMatrix() const;
  const AttachmentData* FindAttachment(int slot, const std::string& name) const;

  std::shared_ptr<const SkeletonData> data_;
  std::string missing_;  // a figure name the library did not have
  uint64_t missingGeneration_ = 0;
  std::vector<Bone> bones_;
  std::vector<const std::string*> slotAttachments_;  // names owned by data_; null shows nothing
  const SkinData* skin_ = nullptr;
  std::string skinName_ = "default";
  std::vector<Track> tracks_;
  // Entries replaced during a frame live until the next frame, so handlers keep valid pointers.
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  std::vector<std::unique_ptr<TrackEntry>> spare_;
  static constexpr size_t kMaxSpareEntries = 4;
  int dispatchDepth_ = 0;
  double pendingSeconds_ = 0;  // figure time not yet played on the tracks
  bool poseStale_ = false;
  bool silent_ = false;  // catching up: events and completions reach nobody
  mutable float reach_ = 0;  // world units from the origin to the farthest part corner drawn
  // The picture each slot showed when last drawn, with what it was found from: the name (owned
  // by data_), the skin and the figure's data.
  struct PartLook {
    const std::string* name = nullptr;
    const SkinData* skin = nullptr;
    const SkeletonData* data = nullptr;
    const AttachmentData* found = nullptr;
  };
  mutable std::vector<PartLook> partLooks_;
};
