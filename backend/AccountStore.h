#pragma once
// The player accounts of one title, one JSON file each in "<data dir>/accounts", every change
// written atomically (engine::AtomicFile: temporary file, flush, rename).
//
// A custom id is the player's credential, so it is stored only as its SHA-256 digest (salted
// with the title id), which is also the account's file name: no id a client sends ever becomes
// part of a path, and a copied data directory does not give the ids away.
//
// Safe to call from the server's threads at once.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ServiceError.h"

namespace lumenhall::backend {

class AccountStore {
public:
    using UserData = std::map<std::string, std::string>;

    struct Login {
        std::string accountKey;  // the digest naming the account; what sessions remember
        std::string playerId;    // the account's public id
        bool newlyCreated = false;
    };

    // Creates "<dataDir>/accounts" if needed. None, with `error` set, when it cannot be used.
    static std::unique_ptr<AccountStore> open(const std::filesystem::path& dataDir,
                                              std::string titleId, std::string& error);

    // Finds the account of `customId`, creating it when `create` is set and none exists.
    // Refused with "AccountNotFound" when none exists and `create` is off.
    std::optional<Login> login(std::string_view customId, bool create, ServiceError& error);

    // Sets and removes keys in one write. Refused when the account would hold more than
    // InputRules::kMaxKeysPerAccount keys; nothing changes then.
    bool update(const std::string& accountKey, const UserData& set,
                const std::vector<std::string>& remove, ServiceError& error);

    std::optional<UserData> data(const std::string& accountKey, ServiceError& error);

private:
    struct Account {
        std::string playerId;
        std::string created;
        UserData data;
    };

    AccountStore(std::filesystem::path dir, std::string titleId);
    std::optional<Account> read(const std::string& accountKey, ServiceError& error) const;
    bool write(const std::string& accountKey, const Account& account, ServiceError& error) const;

    std::filesystem::path dir_;
    std::string titleId_;
    std::mutex mutex_;
};

}  // namespace lumenhall::backend
