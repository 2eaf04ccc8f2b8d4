/*
 * Registers three game classes by type, then two GameUtilities helpers whose static functions are
 * bound one by one.
 */
#include "core/CoreBindings.h"

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void RegisterCoreBindings() {
  Registry& registry = Registry::Instance();
  registry.Add<GameManager>();
  registry.Add<DataManager>();
  registry.Add<GameProcess>();

  // Callers look these up by the quoted names, so renaming a string changes what buttons and the
  // console must ask for.
  Binder<GameUtilities::Currencies> currencies(registry.AddStatic("GameUtilities.Currencies"));
  currencies.Static("Convert", &GameUtilities::Currencies::Convert);
  Binder<GameUtilities::DateTime> dateTime(registry.AddStatic("GameUtilities.DateTime"));
  dateTime.Static("Convert", &GameUtilities::DateTime::Convert);
  dateTime.Static("Offline", &GameUtilities::DateTime::Offline);
  dateTime.Static("Now", &GameUtilities::DateTime::Now);
}
