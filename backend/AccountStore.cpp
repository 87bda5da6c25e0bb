#include "backend/AccountStore.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "backend/InputRules.h"
#include "backend/Secrets.h"
#include "engine/save/AtomicFile.h"

namespace lumenhall::backend {
namespace {

constexpr const char* kOwner = "accounts";

std::string fileNameOf(const std::string& accountKey) {
    return accountKey + ".json";
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

ServiceError storageError(const std::string& what) {
    return {500, "StorageError", "The service could not " + what + "; try again later"};
}

}  // namespace

AccountStore::AccountStore(std::filesystem::path dir, std::string titleId)
    : dir_(std::move(dir)), titleId_(std::move(titleId)) {}

std::unique_ptr<AccountStore> AccountStore::open(const std::filesystem::path& dataDir,
                                                 std::string titleId, std::string& error) {
    const std::filesystem::path dir = dataDir / "accounts";
    if (!engine::AtomicFile::prepareDirectory(dir, error)) return nullptr;
    return std::unique_ptr<AccountStore>(new AccountStore(dir, std::move(titleId)));
}

std::optional<AccountStore::Account> AccountStore::read(const std::string& accountKey,
                                                        ServiceError& error) const {
    const engine::AtomicFile file(dir_, fileNameOf(accountKey));
    nlohmann::json document;
    if (!file.readObject(document, kOwner)) {
        error = storageError("read the account");
        return std::nullopt;
    }
    Account account;
    try {
        account.playerId = document.at("PlayerId").get<std::string>();
        account.created = document.value("Created", "");
        for (const auto& [key, value] : document.at("Data").items()) {
            account.data[key] = value.get<std::string>();
        }
    } catch (const nlohmann::json::exception&) {
        error = storageError("read the account");
        return std::nullopt;
    }
    return account;
}

bool AccountStore::write(const std::string& accountKey, const Account& account,
                         ServiceError& error) const {
    nlohmann::json document = {
        {"PlayerId", account.playerId}, {"Created", account.created}, {"Data", account.data}};
    std::string why;
    if (!engine::AtomicFile(dir_, fileNameOf(accountKey)).write(document.dump(2), why)) {
        error = storageError("save the account");
        return false;
    }
    return true;
}

std::optional<AccountStore::Login> AccountStore::login(std::string_view customId, bool create,
                                                       ServiceError& error) {
    Login result;
    result.accountKey = sha256Hex(titleId_ + "\n" + std::string(customId));
    std::lock_guard lock(mutex_);
    if (engine::AtomicFile(dir_, fileNameOf(result.accountKey)).exists()) {
        std::optional<Account> account = read(result.accountKey, error);
        if (!account) return std::nullopt;
        result.playerId = account->playerId;
        return result;
    }
    if (!create) {
        error = {404, "AccountNotFound", "User not found"};
        return std::nullopt;
    }
    Account account;
    account.playerId = randomHex(8);
    account.created = utcNow();
    if (!write(result.accountKey, account, error)) return std::nullopt;
    result.playerId = account.playerId;
    result.newlyCreated = true;
    return result;
}

bool AccountStore::update(const std::string& accountKey, const UserData& set,
                          const std::vector<std::string>& remove, ServiceError& error) {
    std::lock_guard lock(mutex_);
    std::optional<Account> account = read(accountKey, error);
    if (!account) return false;
    for (const auto& [key, value] : set) account->data[key] = value;
    for (const std::string& key : remove) account->data.erase(key);
    if (account->data.size() > InputRules::kMaxKeysPerAccount) {
        error = ServiceError::invalid("An account holds at most " +
                                      std::to_string(InputRules::kMaxKeysPerAccount) + " keys");
        return false;
    }
    return write(accountKey, *account, error);
}

std::optional<AccountStore::UserData> AccountStore::data(const std::string& accountKey,
                                                         ServiceError& error) {
    std::lock_guard lock(mutex_);
    std::optional<Account> account = read(accountKey, error);
    if (!account) return std::nullopt;
    return account->data;
}

}  // namespace lumenhall::backend
