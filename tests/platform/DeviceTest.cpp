/*
 * Checks the form of the device identifier and where it comes from. Each test gets its own
 * temporary directory, where it can open a preference store and make it current; without a store,
 * the identifier only has to repeat within the process.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// 8-4-4-4-12 lowercase hex, version 4, RFC 4122 variant.
bool IsIdForm(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    bool hex = (id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f');
    if (dash ? id[i] != '-' : !hex) return false;
  }
  // Index 14 starts the third group and holds the version; index 19 starts the fourth and holds
  // the variant.
  return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "device-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in pattern, so dir is taken from it
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The test body owned the store and has already destroyed it, so the current pointer must be
    // cleared.
    PreferenceStore::SetCurrent(nullptr);
    fs::remove_all(dir);
  }
  std::unique_ptr<PreferenceStore> Open(const char* name) {
    std::string error;
    auto store = PreferenceStore::Open((dir / name).string(), &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  fs::path dir;
};

TEST_F(DeviceTest, WithoutAStoreTheIdLastsForTheProcess) {
  std::string id = Device::UniqueIdentifier();
  EXPECT_TRUE(IsIdForm(id)) << id;
  EXPECT_EQ(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, TheIdIsKeptInTheStoreAcrossLaunches) {
  std::string first;
  {
    auto store = Open("a.db");
    PreferenceStore::SetCurrent(store.get());
    first = Device::UniqueIdentifier();
    EXPECT_EQ(store->GetString(Device::StoreKey), first);
  }
  auto store = Open("a.db");
  PreferenceStore::SetCurrent(store.get());
  EXPECT_EQ(Device::UniqueIdentifier(), first);
}

TEST_F(DeviceTest, AStoredIdWins) {
  auto store = Open("b.db");
  store->SetString(Device::StoreKey, "0f0e0d0c-0b0a-4908-8706-050403020100");
  PreferenceStore::SetCurrent(store.get());
  EXPECT_EQ(Device::UniqueIdentifier(), "0f0e0d0c-0b0a-4908-8706-050403020100");
}

}  // namespace
