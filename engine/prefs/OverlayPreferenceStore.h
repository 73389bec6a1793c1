#pragma once

#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// A store laid over the player's own store that keeps a few keys for this run only: reads of such
// a key see the run's value, writes to it change only the run's value, and the store underneath
// keeps what it had. Every other key goes straight through. A tester's --level is one.
class OverlayPreferenceStore final : public PreferenceStore {
  public:
    explicit OverlayPreferenceStore(std::unique_ptr<PreferenceStore> below);

    void keepForThisRun(std::string_view key, PreferenceValue value);
    PreferenceStore& below() { return *below_; }
    bool cannotSave() const override { return below_->cannotSave(); }
    void retryWrites() override { below_->retryWrites(); }

  protected:
    const PreferenceValue* find(std::string_view key) const override;
    void store(std::string_view key, PreferenceValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;

  private:
    std::unique_ptr<PreferenceStore> below_;
    PreferenceMap thisRun_;
};

}  // namespace engine
