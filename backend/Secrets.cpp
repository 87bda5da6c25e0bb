/*
 * Produces lower-case hex text from the kernel's random bytes or from a SHA-256 digest, and throws
 * when either source fails, so a caller never receives a partial result.
 */
#include "backend/Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lumenhall::backend {
namespace {

std::string toHex(const unsigned char* data, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xaf becomes "af".
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // getrandom may be interrupted by a signal or return fewer bytes than asked for, so the
        // loop carries on from what is already filled.
        const ssize_t got = ::getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return toHex(buffer.data(), buffer.size());
}

std::string sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    // Only the length bytes that EVP_Digest reported are converted; the buffer has room for larger
    // digests.
    return toHex(digest, length);
}

}  // namespace lumenhall::backend
