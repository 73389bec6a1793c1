#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

static_assert(sizeof(int) == 4, "stored ints are 32-bit");
static_assert(sizeof(float) == 4, "stored floats are 32-bit");

// The order of the alternatives is the order of PreferenceType.
enum class PreferenceType { Int, Float, String };
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

PreferenceType typeOf(const PreferenceValue& value);

// The player's progress and settings, one typed value per case-sensitive key. A read never fails:
// an absent key, or one that holds another type, gives the default that the read supplies.
// Everything runs on the main thread, so there are no locks.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string def = "") const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // For tests and tools: the game itself never forgets anything the player earned.
    void deleteKey(std::string_view key);
    void deleteAll();

    // True while a store that should keep the values on disk cannot: a read-only or full data
    // folder. The values play on from memory; writes are tried again.
    virtual bool cannotSave() const { return false; }
    // Tries the writes that did not reach the disk once more (called now and then by the game).
    virtual void retryWrites() {}

  protected:
    friend class OverlayPreferenceStore;  // reads and writes the store it lies over
    PreferenceStore() = default;

    // The returned value stays valid until the next write.
    virtual const PreferenceValue* find(std::string_view key) const = 0;
    virtual void store(std::string_view key, PreferenceValue value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void eraseAll() = 0;
};

}  // namespace engine
