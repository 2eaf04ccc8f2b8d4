/*
 * Lets text paths reach bound C++ objects and call their operations with Json arguments. Bindings
 * are found by name for paths and by type for components. ResolveTarget parses a path, picks a
 * binding and an object, then walks fields and indices; Call resolves everything before the last
 * dot and gives the rest to Invoke, which runs its checks, calls the operation and converts the
 * result with ToJson. Failures travel in the error string, which must be empty on entry because
 * Call takes any text in it as a failure.
 */
#include "platform/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "platform/Excerpt.h"
#include "platform/GameObject.h"
#include "platform/Resolved.h"
#include "platform/Scene.h"

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

// Registering a name again updates the existing binding. Bindings are held by unique_ptr, so the
// pointers in byType_ stay valid as the map grows. Static bindings all share typeid(void), so they
// are left out of byType_ and can be found by name only.
TypeBinding& Registry::Insert(const std::string& name, std::type_index type) {
  auto& slot = byName_[name];
  if (!slot) slot = std::make_unique<TypeBinding>();
  slot->name = name;
  slot->type = type;
  if (type != typeid(void)) byType_[type] = slot.get();
  return *slot;
}

TypeBinding& Registry::AddStatic(const std::string& name) { return Insert(name, typeid(void)); }

const TypeBinding* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeBinding* Registry::FindType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The lookup is by exact type: a binding for a base class is not tried, and the result is then an
// empty Target.
Target Registry::TargetOf(Component* component) const {
  if (!component) return {};
  const TypeBinding* b = FindType(typeid(*component));
  if (!b || !b->fromComponent) return {};
  return {b, b->fromComponent(component)};
}

Target TargetOfComponent(Component* component) { return Registry::Instance().TargetOf(component); }

Json DescribeGameObject(const GameObject* object) {
  if (!object) return nullptr;
  return Json{{"active", object->activeSelf()}, {"visible", object->activeInHierarchy()}};
}

// Overloads differ by argument count alone, so adding the same count again replaces the earlier
// method and returns its other settings to their defaults. The returned reference points into a
// vector: finish using it before adding another overload under the same name.
TypeBinding::MethodInfo& TypeBinding::AddMethod(std::string_view methodName, size_t arity, MethodFn invoke) {
  auto named = methods.find(methodName);
  if (named == methods.end()) named = methods.emplace(std::string(methodName), std::vector<MethodInfo>{}).first;
  std::vector<MethodInfo>& overloads = named->second;
  auto same = std::find_if(overloads.begin(), overloads.end(), [&](const auto& m) { return m.arity == arity; });
  if (same == overloads.end()) same = overloads.insert(overloads.end(), MethodInfo{});
  *same = {arity, invoke};
  return *same;
}

void TypeBinding::SetField(std::string_view fieldName, FieldFn read) { fields[std::string(fieldName)] = read; }

// The function passed in must have been built around a ComponentCast, since its stored data is
// read as one. Components the cast turns into null are skipped, and the order of the scene's walk
// decides which object Name[0] means.
std::vector<void*> InstancesByCast(const InlineFunction<std::vector<void*>(Scene&)>& cast, Scene& scene) {
  std::vector<void*> out;
  scene.ForEachComponent([&](Component* c) {
    if (void* p = cast.Data<ComponentCast>()(c)) out.push_back(p);
  });
  return out;
}

// An active one first, as a tap would find it; else an inactive one.
void* FirstByCast(const InlineFunction<void*(Scene&)>& cast, Scene& scene) {
  void* active = nullptr;
  void* inactive = nullptr;
  scene.ForEachComponent([&](Component* c) {
    // The walk has no early exit here, so once an active object is found the remaining calls do
    // nothing.
    if (active) return;
    void* p = cast.Data<ComponentCast>()(c);
    if (!p) return;
    if (c->gameObject()->activeInHierarchy()) active = p;
    else if (!inactive) inactive = p;
  });
  return active ? active : inactive;
}

bool ArgumentCountIs(size_t expected, size_t given, std::string& error) {
  if (given == expected) return true;
  error = "takes " + std::to_string(expected) + " argument(s), got " + std::to_string(given);
  return false;
}

// Reads one argument per slot without checking the count, so ArgumentCountIs has to pass first. It
// stops at the first failure, with earlier slots already written. Messages count from one: a
// failure at i = 1 reads "argument 2".
bool ConvertArguments(std::span<const Json> args, std::span<const ArgumentSlot> slots, std::string& error) {
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string e;
    if (!slots[i].convert(args[i], slots[i].out, e)) {
      error = "argument " + std::to_string(i + 1) + ": " + e;
      return false;
    }
  }
  return true;
}

Json& ValueOf(Resolved& out) { return out.value; }

// A component without a binding is reported by its object's active and visible flags instead. Null
// leaves the result untouched.
void WriteComponent(Resolved& out, const Component* component) {
  if (!component) return;
  out.target = TargetOfComponent(const_cast<Component*>(component));
  if (!out.target.type) out.value = DescribeGameObject(component->gameObject());
}

void BeginList(Resolved& out) { out.isList = true; }

// A null or unbound component still adds an empty Target, so positions in the list match those in
// the source.
void AddToList(Resolved& out, const Component* component) {
  out.list.push_back(TargetOfComponent(const_cast<Component*>(component)));
}


const GameObject* PanelObjectOf(const Component* component) { return component ? component->gameObject() : nullptr; }

// An empty result means the panel is showing, which is how Invoke reads it.
std::string HiddenPanelName(const GameObject* panel) {
  if (panel && panel->activeInHierarchy()) return {};
  return panel ? panel->name : std::string("its panel");
}

namespace {

// The name is a view into the path being parsed, so a segment must not outlive that text.
struct Segment {
  std::string_view name;
  std::vector<long> indices;
};

// Splits at dots, then peels off indices: "A.B[2][0]" becomes A with no indices and B with 2 and
// 0. The loop also runs when i equals the size, so an empty path or a trailing dot yields one
// empty part and is refused as an empty name.
bool ParsePath(std::string_view path, std::vector<Segment>& out, std::string& error) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t dot = path.find('.', i);
    std::string_view part = path.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
    Segment s;
    size_t bracket = part.find('[');
    s.name = part.substr(0, bracket);
    while (bracket != std::string_view::npos) {
      size_t close = part.find(']', bracket);
      long index = -1;
      // Without a closing bracket the digits are empty, which from_chars rejects, so the check
      // below covers that case too.
      auto digits = part.substr(bracket + 1, close == std::string_view::npos ? 0 : close - bracket - 1);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // The whole text must be used, which refuses "1x", and the sign is tested because from_chars
      // accepts "-1".
      if (close == std::string_view::npos || ec != std::errc() || p != digits.data() + digits.size() ||
          index < 0) {
        error = "bad index in '" + Excerpt(part) + "' (write Name[0])";
        return false;
      }
      s.indices.push_back(index);
      bracket = close + 1 < part.size() ? close + 1 : std::string_view::npos;
      if (bracket != std::string_view::npos && part[bracket] != '[') {
        error = "unexpected text after ']' in '" + Excerpt(part) + "'";
        return false;
      }
    }
    if (s.name.empty()) {
      error = "empty name in '" + Excerpt(path) + "'";
      return false;
    }
    out.push_back(s);
    if (dot == std::string_view::npos) break;
    i = dot + 1;
  }
  return true;
}

std::string FieldNames(const TypeBinding& b) {
  std::string names;
  for (const auto& [n, f] : b.fields) names += (names.empty() ? "" : ", ") + n;
  return names.empty() ? "none" : names;
}

}  // namespace

Resolved Registry::ResolveTarget(Scene& scene, std::string_view path, std::string& error) const {
  std::vector<Segment> segs;
  if (!ParsePath(path, segs, error)) return {};
  // The longest dotted prefix that names a binding ("GameUtilities.Currencies").
  const TypeBinding* b = nullptr;
  size_t used = 0;
  std::string name;
  // The search goes on past names that are not bound: with A and A.B.C registered, "A.B.C" picks
  // A.B.C although A.B is unknown. An index ends the search, since what follows it is a field of
  // the chosen element. Afterwards used is the number of segments the name took up.
  for (size_t k = 0; k < segs.size(); ++k) {
    if (k > 0 && !segs[k - 1].indices.empty()) break;
    name += (k ? "." : "") + std::string(segs[k].name);
    if (const TypeBinding* found = Find(name)) {
      b = found;
      used = k + 1;
    }
  }
  if (!b) {
    error = "unknown target '" + Excerpt(segs[0].name) + "'";
    return {};
  }
  Resolved cur;
  const Segment& head = segs[used - 1];
  // A binding without an instances function has no object, so its target pointer stays null.
  if (!b->instances) {
    cur.target = {b, nullptr};
  } else if (!head.indices.empty()) {
    auto all = b->instances(scene);
    long i = head.indices[0];
    if (i >= static_cast<long>(all.size())) {
      error = b->name + "[" + std::to_string(i) + "] does not exist (there are " + std::to_string(all.size()) + ")";
      return {};
    }
    cur.target = {b, all[i]};
  } else {
    // Without an index the binding's own choice of a single object is used, which need not be the
    // one at [0].
    void* one = b->single ? b->single(scene) : nullptr;
    if (!one) {
      error = "there is no " + b->name + " in the scene";
      return {};
    }
    cur.target = {b, one};
  }
  // Applies indices one after another, each to the result of the one before, so [1][0] takes the
  // second element and then its first. The range is checked each time, and false means error has
  // been set.
  auto applyIndices = [&](const std::vector<long>& indices, size_t from, std::string_view label) {
    for (size_t n = from; n < indices.size(); ++n) {
      long i = indices[n];
      if (cur.isList) {
        if (i >= static_cast<long>(cur.list.size())) {
          error = std::string(label) + "[" + std::to_string(i) + "] is out of range (size " + std::to_string(cur.list.size()) + ")";
          return false;
        }
        // Copied first, because replacing cur destroys the list it came from. An element with no
        // binding becomes a Json null.
        Target t = cur.list[i];
        cur = Resolved{};
        cur.target = t;
        if (!t.type) cur.value = nullptr;
      } else if (!cur.isObject() && cur.value.is_array()) {
        if (i >= static_cast<long>(cur.value.size())) {
          error = std::string(label) + "[" + std::to_string(i) + "] is out of range (size " + std::to_string(cur.value.size()) + ")";
          return false;
        }
        // The element lives inside cur.value, so it is copied out before its container is
        // overwritten.
        Json e = cur.value[i];
        cur.value = std::move(e);
      } else {
        error = std::string(label) + " is not a list";
        return false;
      }
    }
    return true;
  };
  // Starts at 1 because the first index has already chosen the instance.
  if (!applyIndices(head.indices, 1, head.name)) return {};
  for (size_t k = used; k < segs.size(); ++k) {
    const Segment& s = segs[k];
    if (cur.isList) {
      error = "'" + std::string(segs[k - 1].name) + "' is a list; pick an element with [index]";
      return {};
    }
    if (cur.isObject()) {
      const TypeBinding& tb = *cur.target.type;
      auto it = tb.fields.find(s.name);
      if (it == tb.fields.end()) {
        error = tb.name + " has no field '" + Excerpt(s.name) + "' (fields: " + FieldNames(tb) + ")";
        return {};
      }
      // The field is read into a fresh result, so nothing of the previous step, such as an old
      // value or list, remains in cur.
      Resolved next;
      it->second(cur.target.object, next);
      cur = std::move(next);
    } else if (cur.value.is_object() && cur.value.contains(s.name)) {
      Json e = cur.value[std::string(s.name)];
      cur.value = std::move(e);
    } else {
      error = "'" + Excerpt(s.name) + "' is not a member of " + Excerpt(segs[k - 1].name);
      return {};
    }
    if (!applyIndices(s.indices, 0, s.name)) return {};
  }
  return cur;
}

Resolved Registry::Get(Scene& scene, std::string_view path, std::string& error) const {
  return ResolveTarget(scene, path, error);
}

// Splits at the last dot: "A.B[0].Run" resolves "A.B[0]" and invokes Run on it. Paths with nothing
// before or after that dot are refused.
Json Registry::Call(Scene& scene, std::string_view path, std::span<const Json> args, std::string& error) const {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) {
    error = "call needs Target.Operation, got '" + Excerpt(path) + "'";
    return nullptr;
  }
  Resolved target = ResolveTarget(scene, path.substr(0, dot), error);
  if (!error.empty()) return nullptr;
  if (!target.isObject()) {
    error = "'" + Excerpt(path.substr(0, dot)) + "' is not an object with operations";
    return nullptr;
  }
  return Invoke(target.target, path.substr(dot + 1), args, error);
}

namespace {

// Counts 0, 1 and 2 read as "0, 1 or 2", and a single count stands alone.
std::string ArityText(const std::vector<TypeBinding::MethodInfo>& overloads) {
  std::string text;
  for (size_t i = 0; i < overloads.size(); ++i)
    text += (i == 0 ? "" : i + 1 == overloads.size() ? " or " : ", ") + std::to_string(overloads[i].arity);
  return text;
}

}  // namespace

// The checks run from the general to the particular: binding, operation, argument count, then
// whether the object can take the call now. Nothing is invoked until all have passed, and a
// refusal returns null with its reason in error.
Json Registry::Invoke(Target target, std::string_view operation, std::span<const Json> args,
                      std::string& error) const {
  if (!target.type) {
    error = "the target is not bound in the registry";
    return nullptr;
  }
  const TypeBinding& type = *target.type;
  auto it = type.methods.find(operation);
  if (it == type.methods.end()) {
    std::string names;
    for (const auto& [n, m] : type.methods) names += (names.empty() ? "" : ", ") + n;
    error = type.name + " has no operation '" + Excerpt(operation) + "' (operations: " +
            (names.empty() ? "none" : names) + ")";
    return nullptr;
  }
  std::string name = type.name + "." + std::string(operation);
  const std::vector<TypeBinding::MethodInfo>& overloads = it->second;
  auto chosen = std::find_if(overloads.begin(), overloads.end(), [&](const auto& m) { return m.arity == args.size(); });
  if (chosen == overloads.end()) {
    error = name + ": takes " + ArityText(overloads) + " argument(s), got " + std::to_string(args.size());
    return nullptr;
  }
  // Refusals that keep a call from doing nothing and answering ok, or from pulling records away
  // from the objects that use them.
  const Scene* scene = Scene::Current();
  // Start-up steps are allowed while there is no current scene or its frame count is still 0.
  if (chosen->startUpOnly && scene && scene->frameCount() > 0) {
    error = name + " is a start-up step and cannot run once the scene has started";
    return nullptr;
  }
  if (target.object && type.ready && !chosen->startUpOnly &&  // start-up steps are what make it ready
      !type.ready(target.object) && !type.notReadyReason.empty()) {
    error = type.name + " is not ready: " + type.notReadyReason;
    return nullptr;
  }
  // Static targets have no object, so neither this check nor the readiness check applies to them.
  if (target.object && chosen->hiddenPanel) {
    if (std::string panel = chosen->hiddenPanel(target.object); !panel.empty()) {
      error = name + " is not ready: its panel '" + panel + "' is hidden (open it first)";
      return nullptr;
    }
  }
  std::string e;
  Resolved result;
  chosen->invoke(target.object, args, result, e);
  // An operation reports failure only through this text, and any result it also wrote is then
  // dropped.
  if (!e.empty()) {
    error = name + ": " + e;
    return nullptr;
  }
  return ToJson(result);
}

namespace {

// The short form of a bound object: its summary, else its binding's name.
Json Describe(const Target& t) {
  // An empty target gives the string "null", not a Json null.
  if (!t.type) return "null";
  if (!t.type->describe) return t.type->name;
  Json j;
  t.type->describe(t.object, j);
  return j;
}

// Bound objects appear only in their short form here and their fields are not followed, so objects
// that refer to each other cannot make ToJson loop.
Json Shallow(const Resolved& r) {
  if (r.isList) {
    Json a = Json::array();
    for (const Target& t : r.list) a.push_back(Describe(t));
    return a;
  }
  if (r.isObject()) return Describe(r.target);
  return r.value;
}

}  // namespace

// An object whose binding has no describe function becomes a Json object with one entry per field,
// each in its short form. Everything else goes straight to Shallow. The isObject test comes first,
// because only then may the target's type be used.
Json Registry::ToJson(const Resolved& r) {
  if (r.isObject() && !r.target.type->describe) {
    // An object without a short form shows its fields one level deep.
    Json o = Json::object();
    for (const auto& [name, field] : r.target.type->fields) {
      Resolved value;
      field(r.target.object, value);
      o[name] = Shallow(value);
    }
    return o;
  }
  return Shallow(r);
}
