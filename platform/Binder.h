#pragma once
// Fills a TypeBinding for class C from member pointers. Included by Registry.h.

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/Scene.h"
#include "platform/Singleton.h"

template <class T>
Resolved ToResolved(const T& v);

template <class T>
struct IsComponentPointerVector : std::false_type {};
template <class T, class A>
struct IsComponentPointerVector<std::vector<T*, A>> : std::is_base_of<Component, std::remove_cv_t<T>> {};

template <class C>
class Binder {
 public:
  explicit Binder(TypeBinding& b) : b_(b) {}

  // Binding a name again with another number of arguments adds an overload; with the same
  // number it replaces the earlier binding.
  template <class R, class... A>
  Binder& Method(const std::string& name, R (C::*fn)(A...)) {
    return AddMethod(name, sizeof...(A), [fn](void* self, std::span<const Json> args, std::string& error) {
      return Apply<R, A...>([&](auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }, args, error);
    });
  }
  template <class R, class... A>
  Binder& Method(const std::string& name, R (C::*fn)(A...) const) {
    return AddMethod(name, sizeof...(A), [fn](void* self, std::span<const Json> args, std::string& error) {
      return Apply<R, A...>([&](auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }, args, error);
    });
  }
  template <class R, class... A>
  Binder& Static(const std::string& name, R (*fn)(A...)) {
    return AddMethod(name, sizeof...(A), [fn](void*, std::span<const Json> args, std::string& error) {
      return Apply<R, A...>([&](auto&&... a) { return fn(a...); }, args, error);
    });
  }

  // Operations are refused with `reason` while ready(const C&) is false: a class whose state is
  // wired at start-up (its saved record bound on the first frame) says so, so that a call made
  // too early answers an error instead of ok with nothing done.
  template <class F>
  Binder& ReadyWhen(F ready, std::string reason) {
    b_.notReady = [ready, reason](void* self) { return ready(*static_cast<const C*>(self)) ? std::string() : reason; };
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
    if (last_)
      last_->hiddenPanel = [panel](void* self) -> std::string {
        const GameObject* object = PanelObject(static_cast<C*>(self)->*panel);
        if (object && object->activeInHierarchy()) return {};
        return object ? object->name : std::string("its panel");
      };
    return *this;
  }
  template <class F>
  Binder& Field(const std::string& name, F C::*member) {
    b_.fields[name] = [member](void* self) { return ToResolved(static_cast<C*>(self)->*member); };
    return *this;
  }
  // A computed field: getter(const C&) returns the value shown.
  template <class G>
  Binder& Property(const std::string& name, G getter) {
    b_.fields[name] = [getter](void* self) { return ToResolved(getter(*static_cast<C*>(self))); };
    return *this;
  }

  // The short JSON shown when a path ends at the object.
  template <class F>
  Binder& Summary(F describe) {
    b_.describe = [describe](void* self) { return Json(describe(*static_cast<C*>(self))); };
    return *this;
  }

  // Instance lookup for components; nothing for plain classes.
  static void Setup(TypeBinding& b) {
    if constexpr (std::is_base_of_v<Component, C>) {
      b.instances = [](Scene& scene) {
        std::vector<void*> out;
        for (C* c : scene.FindObjectsOfType<C>(true)) out.push_back(c);
        return out;
      };
      b.fromComponent = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
      if constexpr (std::is_base_of_v<Singleton<C>, C>) {
        // Only found: a console read of an object the scene lacks must not create it.
        b.single = [](Scene&) -> void* { return Singleton<C>::FindInstance(); };
      } else {
        b.single = [](Scene& scene) -> void* {
          if (C* c = scene.FindObjectOfType<C>()) return c;
          return scene.FindObjectOfType<C>(true);
        };
      }
    }
  }

 private:
  template <class R, class... A, class Call>
  static Json Apply(Call&& call, std::span<const Json> args, std::string& error) {
    if (args.size() != sizeof...(A)) {
      error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
      return nullptr;
    }
    return ApplyIndexed<R, A...>(std::forward<Call>(call), args, error, std::index_sequence_for<A...>{});
  }
  template <class R, class... A, class Call, size_t... I>
  static Json ApplyIndexed(Call&& call, std::span<const Json> args, std::string& error,
                           std::index_sequence<I...>) {
    std::tuple<std::optional<std::remove_cvref_t<A>>...> values;
    bool ok = true;
    (void)args;
    auto convert = [&](auto& slot, const Json& j, size_t index) {
      if (!ok) return;
      std::string e;
      slot = FromJsonValue<std::remove_cvref_t<decltype(*slot)>>(j, e);
      if (!slot) {
        ok = false;
        error = "argument " + std::to_string(index + 1) + ": " + e;
      }
    };
    (convert(std::get<I>(values), args[I], I), ...);
    (void)convert;
    if (!ok) return nullptr;
    if constexpr (std::is_void_v<R>) {
      call(*std::get<I>(values)...);
      return nullptr;
    } else {
      return Registry::ToJson(ToResolved(call(*std::get<I>(values)...)));
    }
  }

  Binder& AddMethod(const std::string& name, size_t arity, TypeBinding::MethodFn invoke) {
    std::vector<TypeBinding::MethodInfo>& overloads = b_.methods[name];
    auto same = std::find_if(overloads.begin(), overloads.end(), [&](const auto& m) { return m.arity == arity; });
    if (same == overloads.end()) same = overloads.insert(overloads.end(), TypeBinding::MethodInfo{});
    *same = {arity, std::move(invoke)};
    last_ = &*same;
    return *this;
  }
  static const GameObject* PanelObject(const GameObject* object) { return object; }
  static const GameObject* PanelObject(const Component* component) {
    return component ? component->gameObject() : nullptr;
  }

  TypeBinding& b_;
  TypeBinding::MethodInfo* last_ = nullptr;  // valid until the next overload of the same name
};

template <class T>
Resolved ToResolved(const T& v) {
  using U = std::remove_cvref_t<T>;
  Resolved r;
  if constexpr (std::is_pointer_v<U> &&
                std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<U>>>) {
    if (!v) {
      r.value = nullptr;
      return r;
    }
    r.target = TargetOfComponent(const_cast<Component*>(static_cast<const Component*>(v)));
    if (!r.target.type) r.value = DescribeGameObject(v->gameObject());
  } else if constexpr (IsComponentPointerVector<U>::value) {
    r.isList = true;
    for (auto* e : v) r.list.push_back(TargetOfComponent(const_cast<Component*>(static_cast<const Component*>(e))));
  } else {
    r.value = ToJsonValue(v);
  }
  return r;
}
