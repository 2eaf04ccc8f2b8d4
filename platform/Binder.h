#pragma once
// Fills a TypeBinding for class C from member pointers. Included by Registry.h.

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

  template <class R, class... A>
  Binder& Method(const std::string& name, R (C::*fn)(A...)) {
    b_.methods[name] = {sizeof...(A), [fn](void* self, std::span<const Json> args, std::string& error) {
                          return Apply<R, A...>(
                              [&](auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }, args, error);
                        }};
    return *this;
  }
  template <class R, class... A>
  Binder& Method(const std::string& name, R (C::*fn)(A...) const) {
    b_.methods[name] = {sizeof...(A), [fn](void* self, std::span<const Json> args, std::string& error) {
                          return Apply<R, A...>(
                              [&](auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }, args, error);
                        }};
    return *this;
  }
  template <class R, class... A>
  Binder& Static(const std::string& name, R (*fn)(A...)) {
    b_.methods[name] = {sizeof...(A), [fn](void*, std::span<const Json> args, std::string& error) {
                          return Apply<R, A...>([&](auto&&... a) { return fn(a...); }, args, error);
                        }};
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
        b.single = [](Scene&) -> void* { return C::Instance(); };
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

  TypeBinding& b_;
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
