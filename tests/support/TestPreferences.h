#pragma once
// A fresh preference store in a temporary file named after the running test, made the current
// store; and its removal. Shared by the fixtures that save games.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

namespace test_support {

// Null (with a test failure that says why) when the store cannot be opened. `prefix` keeps the
// files of different fixtures apart.
inline std::unique_ptr<PreferenceStore> OpenTestPreferences(const std::string& prefix, std::filesystem::path& path) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');  // parameterised names carry a slash
  path = std::filesystem::path(::testing::TempDir()) / (prefix + "-" + std::to_string(::getpid()) + "-" + name + ".db");
  std::filesystem::remove(path);
  std::string error;
  auto store = PreferenceStore::Open(path.string(), &error);
  if (!store) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  PreferenceStore::SetCurrent(store.get());
  return store;
}

inline void CloseTestPreferences(std::unique_ptr<PreferenceStore>& store, const std::filesystem::path& path) {
  PreferenceStore::SetCurrent(nullptr);
  store.reset();
  // A connection a save worker still holds leaves SQLite's journal files beside the store.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace test_support
