#pragma once
// The registry of operations and fields by name. Buttons are bound through it and the headless
// console calls and reads through it, so what a tap can do, the console can do.
//
// A class lists what it exposes in a static Bind:
//   static void Bind(Binder<KitchenController>& b) {
//     b.Method("StartWorking", &KitchenController::StartWorking);
//     b.Field("kitchenData", &KitchenController::kitchenData);
//   }
// and is added once at start-up with Registry::Instance().Add<KitchenController>().
// Only .cpp files include this header; a header that declares a Bind needs just
// `template <class C> class Binder;`. It declares JSON values without the whole JSON library
// (a unit that reads or builds them includes <nlohmann/json.hpp>; platform/Resolved.h has what a
// path names).
//
// Paths: "KitchenController[0].kitchenData.level": a registered name, an optional instance index
// (creation order in the current scene; none means the single instance), then fields, list
// indices and record members.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/InlineFunction.h"
#include "platform/Json.h"
#include "platform/RegistryConvert.h"
#include "platform/TypeName.h"

class Scene;
class Component;
class TypeBinding;
struct Resolved;

// A bound object: its binding and a pointer of the binding's class (nullptr for static helpers).
struct Target {
  const TypeBinding* type = nullptr;
  void* object = nullptr;
};

class TypeBinding {
 public:
  // Bound code fills `out`, which starts empty (a JSON null), instead of returning a value, so the
  // units that bind never compile JSON or Resolved copies and destructors.
  using MethodFn = InlineFunction<void(void* self, std::span<const Json> args, Resolved& out, std::string& error)>;
  using FieldFn = InlineFunction<void(void* self, Resolved& out)>;
  struct MethodInfo {
    size_t arity = 0;
    MethodFn invoke;
    // Start-up operations replace records that live objects point at; once the scene has run a
    // frame they are refused.
    bool startUpOnly = false;
    // When set, the operation acts on a panel and is refused while the panel is hidden, as no tap
    // could reach it; returns the hidden panel's name, or empty when it is shown.
    InlineFunction<std::string(void*)> hiddenPanel;
  };
  std::string name;
  std::type_index type = typeid(void);
  // Instances in the scene, creation order; empty for static helpers.
  InlineFunction<std::vector<void*>(Scene&)> instances;
  // The single instance, found and never created; may be empty.
  InlineFunction<void*(Scene&)> single;
  // From a component of this class (dynamic type) to the pointer the binding expects.
  InlineFunction<void*(Component*)> fromComponent;
  // Short JSON shown when a path ends at the object (text of a text element, …).
  InlineFunction<void(void*, Json& out)> describe;
  // When set and false, calls are refused with notReadyReason ("has not run its first frame").
  InlineFunction<bool(const void*)> ready;
  std::string notReadyReason;
  // Overloads of one name differ in their number of arguments.
  std::map<std::string, std::vector<MethodInfo>, std::less<>> methods;
  std::map<std::string, FieldFn, std::less<>> fields;

  // Binding a name again with another number of arguments adds an overload; with the same
  // number it replaces the earlier binding. The reference is valid until the next overload of
  // the same name is added.
  MethodInfo& AddMethod(std::string_view methodName, size_t arity, MethodFn invoke);
  void SetField(std::string_view fieldName, FieldFn read);
};

class Registry {
 public:
  static Registry& Instance();

  template <class C>
  void Add(std::string name = TypeName<C>());
  // A binding without an object, for static helpers ("GameUtilities.Currencies").
  TypeBinding& AddStatic(const std::string& name);

  const TypeBinding* Find(std::string_view name) const;
  const TypeBinding* FindType(std::type_index type) const;
  // The binding and pointer for a component by its dynamic type (null type when unbound).
  Target TargetOf(Component* component) const;

  // Console reads and calls. On failure the error says what was wrong and the result is null.
  Resolved Get(Scene& scene, std::string_view path, std::string& error) const;
  Json Call(Scene& scene, std::string_view path, std::span<const Json> args, std::string& error) const;
  // A bound operation on a given object, for buttons.
  Json Invoke(Target target, std::string_view operation, std::span<const Json> args,
              std::string& error) const;
  // JSON of a resolved value, objects described.
  static Json ToJson(const Resolved& r);

 private:
  std::map<std::string, std::unique_ptr<TypeBinding>, std::less<>> byName_;
  std::map<std::type_index, TypeBinding*> byType_;
  TypeBinding& Insert(const std::string& name, std::type_index type);
  Resolved ResolveTarget(Scene& scene, std::string_view path, std::string& error) const;
};

#include "platform/Binder.h"

template <class C>
void Registry::Add(std::string name) {
  TypeBinding& b = Insert(name, typeid(C));
  Binder<C>::Setup(b);
  Binder<C> binder(b);
  if constexpr (requires(Binder<C>& x) { C::Bind(x); }) C::Bind(binder);
}
