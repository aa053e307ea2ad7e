#pragma once
// Per-user settings: sections of keys with text values. The Qt side uses QSettings
// (organisation and application "Votlinarji"); MemorySettingsStore serves tests and in-memory stores.

#include <map>
#include <string>
#include <vector>

namespace vl {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value of section/key, or `defaultValue` when the key is missing.
    virtual std::string Get(const std::string& section, const std::string& key,
                            const std::string& defaultValue = {}) const = 0;
    virtual void Set(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Deletes a whole section; a section that does not exist is skipped.
    virtual void DeleteSection(const std::string& section) = 0;
    virtual bool HasSection(const std::string& section) const = 0;
    // Writes what is pending to the store's medium; false when it could not be written.
    virtual bool Flush() { return true; }
};

class MemorySettingsStore : public SettingsStore {
public:
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue = {}) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSection(const std::string& section) override;
    bool HasSection(const std::string& section) const override;

private:
    std::map<std::string, std::map<std::string, std::string>> data_;
};

} // namespace vl
