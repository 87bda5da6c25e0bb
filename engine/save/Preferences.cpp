/*
 * Loads a JSON object of strings into a sorted map once, at construction, and answers lookups from
 * that map alone. Edits change the map and raise unsaved_; save() writes the whole map back and
 * lowers the flag only on success, so the destructor retries a failed save.
 */
#include "engine/save/Preferences.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view owner = "Preferences";

}  // namespace

std::unique_ptr<Preferences> Preferences::open(const std::filesystem::path& dataDir,
                                               std::string& error) {
    if (!AtomicFile::prepareDirectory(dataDir, error)) return nullptr;
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<Preferences>(new Preferences(dataDir));
}

Preferences::Preferences(const std::filesystem::path& dataDir) : file_(dataDir, fileName) {
    nlohmann::json doc;
    // With nothing read the map stays empty and the store still opens, so getString gives its
    // defaults.
    if (!file_.readObject(doc, owner)) return;
    for (auto& [key, value] : doc.items()) {
        // A skipped entry never enters the map, so the next successful save drops it from the
        // file.
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            // Only this store writes the file, and it writes strings: the entry was edited by hand.
            Log::error(std::string(owner) + ": " + key + " in " + std::string(fileName) +
                       " is not a string and is ignored");
        }
    }
}

Preferences::~Preferences() {
    if (unsaved_) save();
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.contains(key);
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    auto found = values_.find(key);
    return found != values_.end() ? found->second : std::string(defaultValue);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    unsaved_ = true;
}

void Preferences::deleteKey(std::string_view key) {
    auto found = values_.find(key);
    // Deleting a missing key leaves unsaved_ alone and causes no write.
    if (found == values_.end()) return;
    values_.erase(found);
    unsaved_ = true;
}

bool Preferences::save() {
    std::string error;
    try {
        nlohmann::json doc(values_);
        // dump() throws before write() is called, so a bad string leaves the file untouched.
        if (file_.write(doc.dump(1), error)) {
            unsaved_ = false;
            return true;
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();  // a string that is not UTF-8
    }
    Log::error(std::string(owner) + ": cannot save " + std::string(fileName) + ": " + error);
    return false;
}

}  // namespace engine
