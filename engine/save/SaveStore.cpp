#include "engine/save/SaveStore.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"

namespace engine {
namespace {

constexpr std::string_view owner = "SaveStore";

// The address form the game uses, for error lines: "save00?tag=timeStamp", or "myItem" for the
// whole value under the empty tag.
std::string addressText(std::string_view file, std::string_view tag) {
    std::string text(file);
    if (!tag.empty()) text += "?tag=" + std::string(tag);
    return text;
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::open(const std::filesystem::path& dir, std::string& error) {
    if (!AtomicFile::prepareDirectory(dir, error)) return nullptr;
    return std::unique_ptr<SaveStore>(new SaveStore(dir));
}

SaveAddress SaveStore::parseAddress(std::string_view address) {
    constexpr std::string_view tagQuery = "?tag=";
    SaveAddress result;
    std::size_t query = address.find('?');
    result.file = std::string(address.substr(0, query));
    if (query != std::string_view::npos) {
        if (address.substr(query, tagQuery.size()) != tagQuery) {
            throw std::invalid_argument("invalid save address \"" + std::string(address) +
                                        "\": expected <file>?tag=<name>");
        }
        result.tag = std::string(address.substr(query + tagQuery.size()));
    }
    AtomicFile::checkName(result.file);
    return result;
}

bool SaveStore::exists(std::string_view file) {
    return document(file) != nullptr;
}

bool SaveStore::exists(std::string_view file, std::string_view tag) {
    const nlohmann::json* doc = document(file);
    return doc != nullptr && doc->contains(tag);
}

bool SaveStore::deleteFile(std::string_view file) {
    AtomicFile target(dir_, file);
    std::string error;
    if (!target.remove(error)) {
        Log::error(std::string(owner) + ": cannot delete " + std::string(file) + ": " + error);
        cache_.erase(std::string(file));  // partly deleted: read it again from the disk
        return false;
    }
    cache_.insert_or_assign(std::string(file), std::nullopt);
    return true;
}

const nlohmann::json* SaveStore::document(std::string_view file) {
    AtomicFile source(dir_, file);
    auto cached = cache_.find(file);
    if (cached == cache_.end()) {
        nlohmann::json doc;
        std::optional<nlohmann::json> entry;
        if (source.readObject(doc, owner)) entry = std::move(doc);
        cached = cache_.emplace(std::string(file), std::move(entry)).first;
    }
    return cached->second ? &*cached->second : nullptr;
}

const nlohmann::json* SaveStore::findValue(std::string_view file, std::string_view tag,
                                           const std::string& typeName) {
    const nlohmann::json* doc = document(file);
    if (doc == nullptr) return nullptr;
    auto entry = doc->find(tag);
    if (entry == doc->end()) return nullptr;
    auto type = entry->find("type");
    if (!entry->is_object() || type == entry->end() || !type->is_string() ||
        !entry->contains("value")) {
        Log::error(std::string(owner) + ": " + addressText(file, tag) + " is not a typed value");
        return nullptr;
    }
    if (*type != typeName) {
        Log::error(std::string(owner) + ": " + addressText(file, tag) + " was saved as " +
                   type->get<std::string>() + ", not as " + typeName);
        return nullptr;
    }
    return &(*entry)["value"];
}

bool SaveStore::writeEntry(std::string_view file, std::string_view tag, const std::string& typeName,
                           nlohmann::json value) {
    AtomicFile target(dir_, file);
    const nlohmann::json* current = document(file);
    // Changed on a copy: when the write fails the cache must still match the disk.
    nlohmann::json doc = current ? *current : nlohmann::json::object();
    doc[std::string(tag)] = {{"type", typeName}, {"value", std::move(value)}};
    std::string error;
    try {
        if (target.write(doc.dump(1), error)) {
            cache_.insert_or_assign(std::string(file), std::move(doc));
            return true;
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();  // a string that is not UTF-8
    }
    Log::error(std::string(owner) + ": cannot save " + addressText(file, tag) + ": " + error);
    return false;
}

bool SaveStore::refuseNonFinite(std::string_view file, std::string_view tag) {
    AtomicFile::checkName(file);
    Log::error(std::string(owner) + ": cannot save " + addressText(file, tag) +
               ": NaN and infinity cannot be saved");
    return false;
}

void SaveStore::reportUnreadable(std::string_view file, std::string_view tag,
                                 const std::string& typeName, const char* why) {
    Log::error(std::string(owner) + ": " + addressText(file, tag) + " cannot be read as " +
               typeName + ": " + why);
}

}  // namespace engine
