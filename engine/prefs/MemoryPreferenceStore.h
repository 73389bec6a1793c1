#pragma once

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// Preferences that last only as long as the run: for tests, and the holder's store until the
// persistent one is installed.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    MemoryPreferenceStore() = default;

  protected:
    const PreferenceValue* find(std::string_view key) const override;
    void store(std::string_view key, PreferenceValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;

  private:
    PreferenceMap values_;
};

}  // namespace engine
