#pragma once
// Fills a TypeBinding for class C from member pointers. Included by Registry.h.
//
// Every binding is stored as a plain function and its member pointer. The function is chosen by
// the member's type, not by the binding, so all of a class's `void ()` operations share one, and
// argument and result conversions live once in RegistryConvert.cpp and Registry.cpp: a class with
// fifty bindings costs the compiler a handful of small functions, not fifty.

#include <optional>
#include <tuple>
#include <utility>

#include "platform/Scene.h"
#include "platform/Singleton.h"

// The non-template halves of the binder, in Registry.cpp. They fill a Resolved that starts empty.
Json& ValueOf(Resolved& out);
void WriteComponent(Resolved& out, const Component* component);
void BeginList(Resolved& out);
void AddToList(Resolved& out, const Component* component);
// False, with the error set, when `given` is not `expected`.
bool ArgumentCountIs(size_t expected, size_t given, std::string& error);
const GameObject* PanelObjectOf(const Component* component);
std::string HiddenPanelName(const GameObject* panel);

// One argument's conversion: fills the std::optional at `out`, or says why it cannot.
struct ArgumentSlot {
  bool (*convert)(const Json& j, void* out, std::string& error);
  void* out;
};
// Converts args into the slots in order; the first that fails stops and names itself.
bool ConvertArguments(std::span<const Json> args, std::span<const ArgumentSlot> slots, std::string& error);

template <class T>
bool ConvertArgument(const Json& j, void* out, std::string& error) {
  auto& slot = *static_cast<std::optional<T>*>(out);
  slot = FromJsonValue<T>(j, error);
  return slot.has_value();
}

// Scene lookups by a cast that answers null for components of other classes.
using ComponentCast = void* (*)(Component*);
std::vector<void*> InstancesByCast(const InlineFunction<std::vector<void*>(Scene&)>& cast, Scene& scene);
void* FirstByCast(const InlineFunction<void*(Scene&)>& cast, Scene& scene);

template <class T>
struct IsComponentPointerVector : std::false_type {};
template <class T, class A>
struct IsComponentPointerVector<std::vector<T*, A>> : std::is_base_of<Component, std::remove_cv_t<T>> {};

// Fills the empty `out` with what v names: a bound component, a list of them, or a JSON value.
template <class T>
void WriteResolved(Resolved& out, const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_pointer_v<U> &&
                std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<U>>>) {
    WriteComponent(out, v);
  } else if constexpr (IsComponentPointerVector<U>::value) {
    BeginList(out);
    for (auto* e : v) AddToList(out, e);
  } else {
    WriteJsonValue(ValueOf(out), v);
  }
}

template <class C>
class Binder {
 public:
  explicit Binder(TypeBinding& b) : b_(b) {}

  // Binding a name again with another number of arguments adds an overload; with the same
  // number it replaces the earlier binding.
  template <class R, class... A>
  Binder& Method(std::string_view name, R (C::*fn)(A...)) {
    return AddMethod(name, sizeof...(A), {&CallMember<R (C::*)(A...), R, A...>, fn});
  }
  template <class R, class... A>
  Binder& Method(std::string_view name, R (C::*fn)(A...) const) {
    return AddMethod(name, sizeof...(A), {&CallMember<R (C::*)(A...) const, R, A...>, fn});
  }
  template <class R, class... A>
  Binder& Static(std::string_view name, R (*fn)(A...)) {
    return AddMethod(name, sizeof...(A), {&CallStatic<R, A...>, fn});
  }

  // Operations are refused with `reason` while ready(const C&) is false: a class whose state is
  // wired at start-up (its saved record bound on the first frame) says so, so that a call made
  // too early answers an error instead of ok with nothing done.
  template <class F>
  Binder& ReadyWhen(F ready, std::string reason) {
    b_.ready = {&IsReady<F>, ready};
    b_.notReadyReason = std::move(reason);
    return *this;
  }

  // The operation bound last is a start-up step: refused once the scene has run a frame.
  Binder& StartUpOnly() {
    if (last_) last_->startUpOnly = true;
    return *this;
  }
  // The operation bound last acts on the panel in field `panel` and is refused while it is hidden.
  template <class P>
  Binder& WhileShown(P* C::*panel) {
    if (last_) last_->hiddenPanel = {&HiddenPanel<P>, panel};
    return *this;
  }
  template <class F>
  Binder& Field(std::string_view name, F C::*member) {
    b_.SetField(name, {&ReadField<F>, member});
    return *this;
  }
  // A computed field: getter(const C&) returns the value shown.
  template <class G>
  Binder& Property(std::string_view name, G getter) {
    b_.SetField(name, {&ReadProperty<G>, getter});
    return *this;
  }

  // The short JSON shown when a path ends at the object: describe(const C&) returns it, or
  // describe(const C&, Json& out) fills it with WriteMember, which needs no JSON library.
  template <class F>
  Binder& Summary(F describe) {
    b_.describe = {&Describe<F>, describe};
    return *this;
  }

  // Instance lookup for components; nothing for plain classes.
  static void Setup(TypeBinding& b) {
    if constexpr (std::is_base_of_v<Component, C>) {
      b.instances = {&InstancesByCast, &Cast};
      b.fromComponent = {&FromComponent, &Cast};
      if constexpr (std::is_base_of_v<Singleton<C>, C>)
        b.single = decltype(b.single)(&SingleInstance);  // found only, never created
      else
        b.single = {&FirstByCast, &Cast};
    }
  }

 private:
  using MethodFn = TypeBinding::MethodFn;
  using FieldFn = TypeBinding::FieldFn;

  template <class M, class R, class... A>
  static void CallMember(const MethodFn& f, void* self, std::span<const Json> args, Resolved& out,
                         std::string& error) {
    M fn = f.template Data<M>();
    Apply<R, A...>([&](auto&&... a) -> R { return (static_cast<C*>(self)->*fn)(a...); }, args, out, error);
  }
  template <class R, class... A>
  static void CallStatic(const MethodFn& f, void*, std::span<const Json> args, Resolved& out, std::string& error) {
    auto fn = f.template Data<R (*)(A...)>();
    Apply<R, A...>([&](auto&&... a) -> R { return fn(a...); }, args, out, error);
  }

  template <class R, class... A, class Call>
  static void Apply(Call&& call, std::span<const Json> args, Resolved& out, std::string& error) {
    if (!ArgumentCountIs(sizeof...(A), args.size(), error)) return;
    ApplyIndexed<R, A...>(std::forward<Call>(call), args, out, error, std::index_sequence_for<A...>{});
  }
  template <class R, class... A, class Call, size_t... I>
  static void ApplyIndexed(Call&& call, [[maybe_unused]] std::span<const Json> args, Resolved& out,
                           std::string& error, std::index_sequence<I...>) {
    std::tuple<std::optional<std::remove_cvref_t<A>>...> values;
    if constexpr (sizeof...(A) > 0) {
      const ArgumentSlot slots[] = {{&ConvertArgument<std::remove_cvref_t<A>>, &std::get<I>(values)}...};
      if (!ConvertArguments(args, slots, error)) return;
    }
    if constexpr (std::is_void_v<R>)
      call(*std::get<I>(values)...);
    else
      WriteResolved(out, call(*std::get<I>(values)...));
  }

  template <class F>
  static void ReadField(const FieldFn& f, void* self, Resolved& out) {
    WriteResolved(out, static_cast<C*>(self)->*(f.template Data<F C::*>()));
  }
  template <class G>
  static void ReadProperty(const FieldFn& f, void* self, Resolved& out) {
    WriteResolved(out, f.template Data<G>()(*static_cast<C*>(self)));
  }
  template <class F>
  static void Describe(const InlineFunction<void(void*, Json&)>& f, void* self, Json& out) {
    if constexpr (std::is_invocable_v<const F&, C&, Json&>)
      f.template Data<F>()(*static_cast<C*>(self), out);
    else
      WriteJsonValue(out, f.template Data<F>()(*static_cast<C*>(self)));
  }
  template <class F>
  static bool IsReady(const InlineFunction<bool(const void*)>& f, const void* self) {
    return f.template Data<F>()(*static_cast<const C*>(self));
  }
  template <class P>
  static std::string HiddenPanel(const InlineFunction<std::string(void*)>& f, void* self) {
    return HiddenPanelName(PanelObject(static_cast<C*>(self)->*(f.template Data<P* C::*>())));
  }

  static void* Cast(Component* c) { return dynamic_cast<C*>(c); }
  static void* FromComponent(const InlineFunction<void*(Component*)>& f, Component* c) {
    return f.template Data<ComponentCast>()(c);
  }
  static void* SingleInstance(const InlineFunction<void*(Scene&)>&, Scene&) { return Singleton<C>::FindInstance(); }

  Binder& AddMethod(std::string_view name, size_t arity, MethodFn invoke) {
    last_ = &b_.AddMethod(name, arity, invoke);
    return *this;
  }
  static const GameObject* PanelObject(const GameObject* object) { return object; }
  static const GameObject* PanelObject(const Component* component) { return PanelObjectOf(component); }

  TypeBinding& b_;
  TypeBinding::MethodInfo* last_ = nullptr;  // valid until the next overload of the same name
};
