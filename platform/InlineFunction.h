#pragma once
// A callable kept as one plain function pointer and a few bytes of bound data (a member pointer,
// a captureless lambda). Unlike std::function it instantiates no manager per stored type, so the
// units that bind hundreds of operations and fields stay quick to compile. The data must be
// trivially copyable: copies are plain byte copies and nothing is destroyed.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class Sig>
class InlineFunction;

template <class R, class... A>
class InlineFunction<R(A...)> {
 public:
  // The function gets this object back to read its data with Data<D>().
  using Call = R (*)(const InlineFunction&, A...);
  // Room for any pointer to member function (two words in the Itanium C++ ABI).
  static constexpr size_t kCapacity = 2 * sizeof(void*);

  InlineFunction() = default;
  explicit InlineFunction(Call call) : call_(call) {}
  template <class D>
  InlineFunction(Call call, const D& data) : call_(call) {
    static_assert(std::is_trivially_copyable_v<D> && sizeof(D) <= kCapacity &&
                      alignof(D) <= alignof(void*),
                  "bind a member pointer or a lambda that captures at most two plain words");
    ::new (static_cast<void*>(data_)) D(data);
  }

  // A function object F (typically a lambda) called with the arguments as they come.
  template <class F>
  static InlineFunction Of(const F& f) {
    return InlineFunction([](const InlineFunction& self, A... a) -> R {
      return self.Data<F>()(std::forward<A>(a)...);
    }, f);
  }

  // The data given at construction, as the type it was given as.
  template <class D>
  const D& Data() const {
    return *std::launder(reinterpret_cast<const D*>(data_));
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(A... a) const { return call_(*this, std::forward<A>(a)...); }

 private:
  Call call_ = nullptr;
  alignas(void*) unsigned char data_[kCapacity] = {};
};
