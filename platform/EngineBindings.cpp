/*
 * Registers the interface classes together with the fields and summaries the console shows. Each
 * binding struct has a static Bind that fills a Binder for its class, and AddWith joins the two.
 * RectTransform is added without a binding struct.
 */
#include "platform/EngineBindings.h"

#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

struct TextBinding {
  static void Bind(Binder<Text>& b) {
    b.Field("text", &Text::text);
    b.Summary([](const Text& t) { return t.text; });
  }
};

struct ImageBinding {
  static void Bind(Binder<Image>& b) {
    b.Field("fillAmount", &Image::fillAmount);
    b.Field("sprite", &Image::sprite);
    b.Summary([](const Image& i, Json& out) {
      WriteMember(out, "fill", i.fillAmount);
      WriteMember(out, "sprite", i.sprite);
      WriteMember(out, "enabled", i.enabled());
      WriteMember(out, "active", i.gameObject()->activeSelf());
    });
  }
};

struct ButtonBinding {
  static void Bind(Binder<Button>& b) {
    // The class's own bindings go in first, then the summary is added on the same binder.
    Button::Bind(b);
    b.Summary([](const Button& x, Json& out) {
      WriteMember(out, "interactable", x.interactable);
      WriteMember(out, "active", x.gameObject()->activeSelf());
      WriteMember(out, "visible", x.gameObject()->activeInHierarchy());
    });
  }
};

template <class C, class B>
void AddWith() {
  // Add comes first because Find looks up the entry it makes. The const_cast is needed since Find
  // returns a pointer to const while Binder writes into the entry.
  Registry::Instance().Add<C>();
  // Re-run with the binding struct: the engine classes keep registry code out of their headers.
  auto* tb = const_cast<TypeBinding*>(Registry::Instance().Find(TypeName<C>()));
  Binder<C> binder(*tb);
  B::Bind(binder);
}

}  // namespace

void RegisterEngineBindings() {
  AddWith<Text, TextBinding>();
  AddWith<Image, ImageBinding>();
  AddWith<Button, ButtonBinding>();
  Registry::Instance().Add<RectTransform>();
}
