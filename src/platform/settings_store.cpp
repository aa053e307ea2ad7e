/*
 * Holds settings in nested maps that live only as long as the object. Set alone creates sections;
 * lookups use find or count and leave the maps unchanged.
 */
#include "platform/settings_store.h"

namespace vl {

std::string MemorySettingsStore::Get(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    auto s = data_.find(section);
    if (s == data_.end()) return defaultValue;
    auto k = s->second.find(key);
    // A key stored with empty text returns that text, not the default.
    return k == s->second.end() ? defaultValue : k->second;
}

void MemorySettingsStore::Set(const std::string& section, const std::string& key, const std::string& value) {
    data_[section][key] = value;
}

void MemorySettingsStore::DeleteSection(const std::string& section) { data_.erase(section); }

bool MemorySettingsStore::HasSection(const std::string& section) const { return data_.count(section) > 0; }

} // namespace vl
