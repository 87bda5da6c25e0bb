#pragma once
// A refused or failed request: the HTTP status, a short machine name for the kind of error and
// a sentence a person reads. Messages never repeat a credential the client sent.

#include <string>

namespace lumenhall::backend {

struct ServiceError {
    int httpStatus = 400;
    std::string error;    // "InvalidParams", "AccountNotFound", ...
    std::string message;  // "User not found"

    static ServiceError invalid(std::string message) {
        return {400, "InvalidParams", std::move(message)};
    }
};

}  // namespace lumenhall::backend
