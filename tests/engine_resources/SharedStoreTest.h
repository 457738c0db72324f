// A test fixture whose tests share one resource store, so the ground textures are built once
// per suite instead of once per test.
#pragma once

#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {

/// Fixture with one ResourceStore for all tests of a suite.
class SharedStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { store_ = std::make_unique<ResourceStore>(); }
  static void TearDownTestSuite() { store_.reset(); }
  /// The suite's store.
  static ResourceStore& store() { return *store_; }

 private:
  static inline std::unique_ptr<ResourceStore> store_;
};

}  // namespace engine
